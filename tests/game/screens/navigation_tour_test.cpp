// The navigation screens drawn with the real assets in a 540 x 960 offscreen window, on a
// host that answers as the desktop does, from launch to the loading screen and the exit
// prompts. Each stop is a moment that shows its screen at its best; with GV_SCREENSHOT_DIR
// set the frames are saved there as PNGs to be looked at.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "app/game_application.h"
#include "app/game_state.h"
#include "common/effects.h"
#include "common/hand_indication.h"
#include "gfx/screenshot.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "platform/host_calls.h"
#include "scene/scene.h"
#include "sched/director.h"
#include "screens/character_selection.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "screens/main_menu.h"
#include "screens/splash.h"
#include "support/headless_gl.h"
#include "support/temp_folder.h"
#include "testing/driver.h"

namespace {

using engine::Director;

class NavigationTour : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(GV_TOUR_ASSETS)) GTEST_SKIP() << "assets not built";
        gl_ = std::make_unique<gvtest::HeadlessGl>(gvtest::headlessGameWindow());
        ASSERT_NE(gl_->window, nullptr);
        ASSERT_NE(gl_->context, nullptr);
        const engine::PixelSize drawable = gl_->window->drawableSize();
        driver_ = std::make_unique<engine::testkit::Driver>(
            engine::Size{float(drawable.width), float(drawable.height)});

        engine::Files::shared().setAssetRoots({GV_TOUR_ASSETS});
        engine::Files::shared().setWritableDir(data_.path());
        engine::Files::shared().clearMissingAssets();
        resetGameState();

        engine::HostCalls::shared().clear();
        installDesktopHost();
        if (const char* dir = std::getenv("GV_SCREENSHOT_DIR")) shotDir_ = dir;
    }

    void TearDown() override {
        Director::shared().reset();
        engine::TextureCache::shared().clear();
        engine::HostCalls::shared().clear();
    }

    // Answers as the desktop host does: an advertisement loaded from the start, offline,
    // no consent asked. It keeps what a phone would show and counts the times the banner
    // and the box were up together.
    void installDesktopHost() {
        auto& calls = engine::HostCalls::shared();
        const std::string activity = AppActivityClassName;
        auto onVoid = [&](const char* method, std::function<void()> effect) {
            calls.registerMethod(activity, method, "()V", [this, effect](const std::vector<std::string>&) {
                if (effect) effect();
                if (banner_ && box_) ++placementBreaches_;
                return engine::HostValue{};
            });
        };
        onVoid("CallShowBannerAd", [this] { banner_ = true; });
        onVoid("HideBanner_Ad", [this] { banner_ = false; });
        onVoid("BoxAD_Call", [this] { box_ = true; });
        onVoid("HideBox_Ad", [this] { box_ = false; });
        for (const char* method : {"LoadAds", "CallAdmobAdsNative", "RewardAdLoad", "CallRewardAdsNative",
                                   "AppOpen_load", "AppOpen_load_1", "Review_Popup"}) {
            onVoid(method, nullptr);
        }
        calls.registerMethod(activity, "isAdLoader", "()Z",
                             [](const std::vector<std::string>&) { return engine::HostValue{true}; });
        calls.registerMethod(activity, "CheckConsent", "()Ljava/lang/String;",
                             [](const std::vector<std::string>&) { return engine::HostValue{std::string()}; });
        calls.registerMethod(kConnectivityClassName, "isConnectedToInternet", "()Z",
                             [](const std::vector<std::string>&) { return engine::HostValue{false}; });
    }

    template <class T>
    T* screen() const {
        engine::Scene* scene = Director::shared().runningScene();
        if (!scene || Director::shared().isInTransition()) return nullptr;
        for (const auto& child : scene->children()) {
            if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
        }
        return nullptr;
    }

    // Draws the frame; saves it when asked to; checks that it shows a picture, not one
    // flat colour (a black frame or a missing background).
    void shoot(const std::string& name) {
        const engine::PixelSize drawable = gl_->window->drawableSize();
        Director::shared().draw(*gl_->context);
        const engine::Image shot = engine::captureScreen(*gl_->context);
        ASSERT_EQ(shot.width, drawable.width) << name;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < shot.height; y += 16) {
            for (int x = 0; x < shot.width; x += 16) {
                const engine::Color4B c = shot.at(x, y);
                colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
            }
        }
        EXPECT_GT(colours.size(), 50u) << name << " looks flat";
        if (!shotDir_.empty()) {
            EXPECT_TRUE(engine::saveScreenshot(*gl_->context, shotDir_ + "/" + name + ".png")) << name;
        }
        gl_->window->swap();
    }

    void advance(double seconds) {
        const double interval = Director::shared().animationInterval();
        for (double done = 0; done + 1e-9 < seconds; done += interval) {
            Director::shared().step(interval);
        }
    }

    std::unique_ptr<gvtest::HeadlessGl> gl_;
    std::unique_ptr<engine::testkit::Driver> driver_;
    bool banner_ = false;
    bool box_ = false;
    int placementBreaches_ = 0;
    gvtest::TempFolder data_;
    std::string shotDir_;
};

TEST_F(NavigationTour, FromLaunchThroughEveryNavigationScreen) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::testkit::Driver& driver = *driver_;

    // The desktop host has its advertisement at the first poll (3 s): fast steps from
    // there, half the bar by 5.45 s.
    advance(5.45);
    First_Screen* splash = screen<First_Screen>();
    ASSERT_NE(splash, nullptr);
    EXPECT_NEAR(splash->progressCount(), 50, 2);
    shoot("1-splash");

    // The menu comes in at 8 s and has finished its entrance 2.5 s later.
    advance(5.0);
    MainScreen* menu = screen<MainScreen>();
    ASSERT_NE(menu, nullptr);
    shoot("2-main-menu");
    driver.back();
    advance(0.3);
    EXPECT_TRUE(menu->exitPromptOpen());
    EXPECT_TRUE(box_);
    shoot("3-main-menu-exit-prompt");
    driver.back();
    advance(0.3);

    driver.tapNode(menu->playButton());
    advance(1.0 + 0.75);
    EXPECT_TRUE(Director::shared().isInTransition());
    shoot("4a-tiles-to-characters");
    advance(0.25 + 1.5);
    CharacterSelection* characters = screen<CharacterSelection>();
    ASSERT_NE(characters, nullptr);
    EXPECT_TRUE(banner_);
    shoot("4b-character-selection");

    driver.tapNode(characters->character(2));
    advance(0.4);
    shoot("5-character-chosen");
    advance(0.6 + 1.0 + 0.6);
    Level_Screen* levels = screen<Level_Screen>();
    ASSERT_NE(levels, nullptr);
    shoot("6-level-select-first");
    for (int page = 1; page <= 8; ++page) {
        driver.tapNode(levels->nextButton());
        advance(page == 4 ? 0.35 : 0.8);
        if (page == 4) {
            shoot("7-level-select-turning");
            advance(0.45);
        }
    }
    EXPECT_EQ(Counter, 8);
    shoot("8-level-select-last");
    for (int page = 7; page >= 0; --page) {
        driver.tapNode(levels->previousButton());
        advance(0.8);
    }

    driver.tapNode(levels->thumbnail(1));
    EXPECT_EQ(whichLevel, 1);
    advance(0.3);
    shoot("9-level-chosen");
    advance(0.7 + 2.25);
    LoadingScreen* loading = screen<LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(box_);
    EXPECT_FALSE(banner_);
    shoot("10-loading");

    // The exit prompt of the first level; over a stand-in activity while that level is
    // not built yet (the overlay lays the prompt out the same over any activity).
    advance(2.25 + 1.5);
    if (screen<LoadingScreen>()) {
        auto scene = engine::Scene::create();
        auto activity = engine::Layer::create();
        createSprite(activity.get(), "Spa_bg.png", {384, 512}, 1, 1, 0);
        createSprite(activity.get(), "menu.png", {74, 950}, 1, 1, 0);
        Hand_Indication* overlay = activity->addChild(Hand_Indication::create(), 500);
        scene->addChild(std::move(activity));
        Director::shared().replaceScene(std::move(scene));
        advance(0.1);
        overlay->ToggleExitPrompt();
    } else {
        EXPECT_TRUE(banner_);
        driver.back();
    }
    advance(0.3);
    EXPECT_TRUE(box_);
    shoot("11-activity-exit-prompt");

    EXPECT_EQ(placementBreaches_, 0);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << "missing: " << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

// The first level's images decoded ahead while the bar fills: the level takes those it is
// built with, and the rest are let go at once, not kept through the cross-fade beside the
// level's own textures.
TEST_F(NavigationTour, ALevelBuiltFromImagesDecodedAheadLeavesNoneWaiting) {
    isMainScreen = 1;
    whichLevel = 1;
    WhichCharacter = 1;
    engine::TextureCache& cache = engine::TextureCache::shared();
    Director::shared().runWithScene(LoadingScreen::createScene());
    advance(0.1);
    for (int i = 0; i < 1000 && cache.prefetchQueued() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(cache.prefetchQueued(), 0u) << "the worker did not finish";
    // The other friends' faces are among the spa's images; the level does not draw them.
    ASSERT_GT(cache.prefetchedBytes(), 0u);

    advance(4.5);
    ASSERT_EQ(screen<LoadingScreen>(), nullptr);
    ASSERT_TRUE(Director::shared().isInTransition()) << "the cross-fade into the level runs";
    EXPECT_EQ(cache.prefetchedBytes(), 0u);
}

}  // namespace
