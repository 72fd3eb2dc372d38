/*
 * Starts the game and ties its frame loop to the host's background and foreground moments. Launch
 * depends on order: a view exists before its frame size is read, the stored options are loaded
 * before the volumes are applied, and the design resolution, layout globals and settings are in
 * place before the splash scene is created.
 */
#include "app/game_application.h"

#include <memory>

#include "app/bridge.h"
#include "app/game_state.h"
#include "app/player_settings.h"
#include "audio/audio.h"
#include "base/log.h"
#include "platform/settings.h"
#include "sched/director.h"
#include "screens/splash.h"

namespace {

constexpr engine::Size kPortraitDesign{768, 1024};
constexpr engine::Size kLandscapeDesign{1024, 768};
constexpr int kMiniGameCount = 3;

// A missing "isFirst" (or an unreadable store, which reads as empty) runs the first-run
// block; every launch then unlocks the three mini-games.
void writeLaunchSettings(engine::Settings& settings) {
    if (!settings.getBool(kIsFirstKey)) {
        settings.setBool(kIsFirstKey, true);
        settings.flush();
        // These false values last only until the final loop of the function, so a first launch
        // also ends with isLevelOpen1 to isLevelOpen3 true.
        for (int n = 1; n <= kMiniGameCount; ++n) {
            settings.setBool(engine::log::format(kIsLevelOpenKey, n), false);
            settings.flush();
        }
    }
    for (int n = 1; n <= kMiniGameCount; ++n) settings.setBool(engine::log::format(kIsLevelOpenKey, n), true);
}

}  // namespace

engine::AppIdentity GameApplication::identity() const { return {kViewName, kDataFolder}; }

engine::SurfaceAttributes GameApplication::surfaceAttributes() const {
    engine::SurfaceAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisampling = 0;
    return attributes;
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    // A view the host has already installed is kept; one is made here only when there is none.
    if (!director.view()) director.setView(std::make_unique<engine::View>(kViewName));

    loadPlayerOptions(engine::Settings::shared());
    applyPlayerVolumes();
    engine::audio().playMusic(kMusic, true);

    director.setAnimationInterval(kFrameInterval);

    const engine::Size window = director.frameSize();
    // Only a strictly wider window gets the landscape space: 1280 x 720 takes 1024 x 768, while a
    // square 800 x 800 takes the portrait 768 x 1024.
    director.setDesignResolution(window.width > window.height ? kLandscapeDesign : kPortraitDesign);

    isIphone5 = true;
    i5Width = 130;

    writeLaunchSettings(engine::Settings::shared());

    director.runWithScene(First_Screen::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { engine::Director::shared().stopAnimation(); }

void GameApplication::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    if (AppOpen_Show == 0) BridgeClass::AppOpenMethod();
}
