#pragma once
// The first scene: an animated pumpkin and a progress bar that crawls while the host
// loads its first advertisement and runs fast once one is loaded. Progress holds while
// the player has not answered the consent question and the device is online. At the end
// the main menu fades in.
#include <memory>
#include <optional>

#include "common/images_ahead.h"
#include "scene/label.h"
#include "scene/progress_bar.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class First_Screen : public engine::Layer {
public:
    First_Screen();
    static std::unique_ptr<engine::Scene> createScene();

    void Enter_Effect();
    void progress_done();
    void AdLoad();

    int progressCount() const { return progressCount_; }
    engine::ProgressBar* bar() const { return bar_; }
    engine::Label* percentLabel() const { return percentLabel_; }

private:
    void stopProgress();
    bool consentGateOpen();

    int progressCount_ = 0;
    double nextGateQuestion_ = 0;          // director time
    std::optional<bool> loggedOnline_;     // the connectivity last logged
    engine::Sprite* background_ = nullptr;
    engine::Sprite* pumpkin_ = nullptr;
    engine::Sprite* barFrame_ = nullptr;
    engine::ProgressBar* bar_ = nullptr;
    engine::Label* percentLabel_ = nullptr;
    ImagesAhead menuAhead_;
};
