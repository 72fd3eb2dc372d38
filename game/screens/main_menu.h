#pragma once
// The home screen: title, a character and decoration, a play button leading to the
// character selection, a music switch, a rate button and, on the back key, an exit
// prompt whose Yes ends the application. Input is ignored during the 2 s entrance.
#include <memory>

#include "common/exit_prompt.h"
#include "common/images_ahead.h"
#include "common/parental_gate.h"
#include "scene/particle_system.h"
#include "screens/grown_up_corner.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "ui/push_button.h"

class MainScreen : public engine::Layer {
public:
    static constexpr int kYesTag = 1;
    static constexpr int kNoTag = 3;

    MainScreen();
    static std::unique_ptr<engine::Scene> createScene();

    void setTouchRegister();
    void OnButtonClick(engine::PushButton* sender, engine::TouchEventType event);
    void Redirect();

    engine::Sprite* playButton() const { return playButton_; }
    engine::Sprite* soundButton() const { return soundButton_; }
    engine::Sprite* rateButton() const { return rateButton_; }
    engine::Sprite* cornerButton() const { return cornerButton_; }
    // The open grown-ups' gate and the open corner's card, or null.
    ParentalGate* gate() const;
    GrownUpCorner* corner() const;
    engine::Sprite* background() const { return background_; }
    engine::Sprite* title() const { return title_; }
    engine::Sprite* spider() const { return spider_; }
    engine::Node* playParticle() const { return playParticle_; }
    ExitPrompt* exitPrompt() const { return exitPrompt_; }
    bool exitPromptOpen() const { return exitPromptOpen_; }

private:
    void buildDecoration();
    void buildButtons();
    void buildTitle();
    void buildExitPrompt();
    bool touchBegan(engine::Vec2 location);
    void backKey();
    void applySoundSwitch();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* playButton_ = nullptr;
    engine::ParticleSystem* magicParticle_ = nullptr;
    engine::Sprite* soundButton_ = nullptr;
    engine::Sprite* rateButton_ = nullptr;
    engine::Sprite* cornerButton_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Sprite* spider_ = nullptr;
    engine::ParticleSystem* playParticle_ = nullptr;
    ExitPrompt* exitPrompt_ = nullptr;
    bool exitPromptOpen_ = false;
    ImagesAhead charactersAhead_;
};
