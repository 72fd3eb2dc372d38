// The mini-games against the desktop host itself: the rewarded video that unlocks a game
// locked after launch, and the saved picture copied into the pictures folder.
#include <filesystem>

#include "app/entry_points.h"
#include "desktop_host.h"
#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/colouring/colordraw_view10.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "support/headless_gl.h"
#include "support/temp_folder.h"
#include "minigame_fixture.h"

namespace {

using engine::Vec2;

// Runs mini-game scenes with a real DesktopHost answering the game's host calls, in one GL context
// shared by the suite. A test calls startHost() before it creates its scene, then moves time on
// with play(), which steps host and game together. The host's effects come back as game state,
// such as an unlocked game, or as files in the temporary pictures folder.
class MinigamesWithDesktopHost : public mgtest::MinigameFixture {
protected:
    static void SetUpTestSuite() { gl = std::make_unique<gvtest::HeadlessGl>(gvtest::headlessGameWindow()); }
    static void TearDownTestSuite() {
        // The director is reset while the GL context still exists, so whatever it lets go of can
        // still reach GL.
        engine::Director::shared().reset();
        gl.reset();
    }

    void startHost() {
        engine::HostCalls::shared().clear();
        host::DesktopHost::Config config;
        config.picturesDir = pictures.path();
        // The host reads the director's clock, so its video lasts a span of played frames, not of
        // real time.
        config.now = [] { return engine::Director::shared().time(); };
        config.rewardWatched = [] { Java_org_gloamveil_app_AppActivity_rewardVideoWatched(nullptr, nullptr); };
        desktop = std::make_unique<host::DesktopHost>(host::HostClasses{AppActivityClassName, kConnectivityClassName},
                                                      config);
        desktop->install(engine::HostCalls::shared());
        engine::HostCalls::shared().setObserver(
            [this](const engine::HostCallRecord& call) { hostCalls.push_back(call.method); });
    }
    // Frames with the host's own per-frame work, as the desktop program runs them.
    void play(double seconds) {
        // The host goes first in each step, so a reward it reports is there for that step's frame.
        // play(0.5) makes about 30 steps.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            desktop->update();
            driver.frames(1);
        }
    }

    gvtest::TempFolder pictures;
    std::unique_ptr<host::DesktopHost> desktop;
    inline static std::unique_ptr<gvtest::HeadlessGl> gl;
};

TEST_F(MinigamesWithDesktopHost, AWatchedVideoUnlocksTheGameLockedAfterLaunch) {
    startHost();
    setGameOpen(2, false);
    run(Minigame_MainLevelScreen::createScene());
    play(2.5);
    auto* hub = screen<Minigame_MainLevelScreen>();
    ASSERT_TRUE(hub->videoBadge(2)->isVisible());
    tapLayer({547, 581}, 0.8f);
    play(0.5);
    tapLayer({385, 360}, 0.8f);
    EXPECT_EQ(countHost("CallRewardAdsNative"), 1);
    // The video must outlast this 1 s and end within the next 1.5 s, so its length has to lie
    // between about 1 and 2.5 s.
    play(1);
    EXPECT_FALSE(gameOpen(2)) << "the video is still running";
    play(1.5);  // the host's placeholder video ends and it reports the video watched
    EXPECT_TRUE(gameOpen(2));
    // No further tap: the reward alone must lead into the balloon game.
    play(1);
    EXPECT_NE(screen<Minigame_BallonView>(), nullptr);
}

TEST_F(MinigamesWithDesktopHost, TheSavedPictureIsInTheWritableFolderAndCopiedToThePictures) {
    ASSERT_NE(gl->context, nullptr);
    const engine::PixelSize drawable = gl->window->drawableSize();
    engine::Director::shared().setFrameSize({float(drawable.width), float(drawable.height)});
    startHost();
    run(ColorDraw_View10::createScene());
    play(1.2);
    tapLayer({84 + 80, 26 + 20 + 50}, 0.7f);  // bucket 1
    // driver.drag takes screen points, so the layer points are converted first.
    driver.drag({onScreen({200, 600}, 0.7f), onScreen({500, 620}, 0.7f)}, 6);
    tapLayer({307, 260}, 0.7f);                // camera
    play(0.7);
    const std::string saved = engine::Files::shared().writableDir() + "PhotoShoot_Photo.png";
    EXPECT_TRUE(std::filesystem::exists(saved));
    ASSERT_EQ(desktop->copiedPictures().size(), 1u);
    const std::string copy = desktop->copiedPictures().front();
    // Searching back from position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(copy.rfind(pictures.path() + "/", 0), 0u) << copy;
    EXPECT_EQ(std::filesystem::file_size(copy), std::filesystem::file_size(saved));
}

}  // namespace
