#pragma once
// Stands between the level select (or an activity's next-level step) and an activity:
// the box advertisement instead of the banner, 4.5 s of animation, then the activity
// whichLevel names. It takes no input.
#include <memory>

#include "common/images_ahead.h"
#include "scene/progress_bar.h"
#include "scene/scene.h"

class LoadingScreen : public engine::Layer {
public:
    LoadingScreen();
    static std::unique_ptr<engine::Scene> createScene();

    // Opens the level whichLevel names; a level without a scene leaves this screen up.
    void OpenLevels();
    void GoToMain();

    engine::ProgressBar* bar() const { return bar_; }
    // The level's images being decoded and made into textures ahead of it.
    engine::ImagePrefetch& imagesAhead() { return imagesAhead_.prefetch(); }

private:
    engine::ProgressBar* bar_ = nullptr;
    // The level's images, decoding while the bar fills; what the level did not take as
    // it was built is dropped then.
    ImagesAhead imagesAhead_;
};
