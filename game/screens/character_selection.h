#pragma once
// Three characters to choose from, between the main menu and the level select. The
// choice goes to WhichCharacter, which the spa, make-up and dress-up draw from.
#include <array>
#include <memory>

#include "common/images_ahead.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class CharacterSelection : public engine::Layer {
public:
    CharacterSelection();
    static std::unique_ptr<engine::Scene> createScene();

    engine::Sprite* background() const { return background_; }
    engine::Sprite* homeButton() const { return homeButton_; }
    engine::Sprite* character(int n) const { return characters_[n - 1]; }

private:
    bool touchBegan(engine::Vec2 location);
    void goToMainMenu();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Sprite* homeButton_ = nullptr;
    std::array<engine::Sprite*, 3> characters_{};
    std::array<engine::Sprite*, 3> eyeBlinks_{};
    engine::ParticleSystem* playParticle_ = nullptr;
    ImagesAhead levelsAhead_;
};
