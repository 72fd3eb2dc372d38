#pragma once
// The picture choice of the jigsaw and the colouring game: three pictures of the game in
// WhichMinigame; the one tapped opens that game on it. Back returns to the hub.
#include <array>
#include <memory>

#include "common/images_ahead.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class Minigame_SubLevelScreen : public engine::Layer {
public:
    Minigame_SubLevelScreen();
    static std::unique_ptr<engine::Scene> createScene();

    void viewStart();

    engine::Sprite* background() const { return background_; }
    engine::Sprite* backButton() const { return backButton_; }
    engine::Sprite* panel() const { return panel_; }
    engine::Sprite* pictureThumb(int picture) const { return pictureThumbs_[picture - 1]; }

private:
    bool touchBegan(engine::Vec2 location);
    void goBack();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* backButton_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    std::array<engine::Sprite*, 3> pictureThumbs_{};
    // Any of the three pictures may be tapped: the images of all three.
    ImagesAhead imagesAhead_;
};
