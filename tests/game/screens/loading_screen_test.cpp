/*
 * Follows the loading bar through its 4.5 s and checks where it leads. With isMainScreen at 1 it
 * opens the level in whichLevel by a cross-fade, or stays when that number has no scene; with it
 * at 0 it goes to the main menu. The box advertisement stands while the bar fills and gives way to
 * the banner at the end. The globals are set before the screen is built.
 */
#include "screens/loading_screen.h"

#include <set>

#include "input/events.h"
#include "app/levels.h"
#include "screens/main_menu.h"
#include "../support/game_test.h"

namespace {

using engine::Director;

class LoadingScreenTest : public gvtest::GameTest {
protected:
    LoadingScreen* start() {
        run(LoadingScreen::createScene());
        return screen<LoadingScreen>();
    }
};

TEST_F(LoadingScreenTest, ShowsTheBoxWhileLoadingAndTheBannerAfter) {
    installFullHost();
    host.bannerVisible = true;
    isMainScreen = 1;
    whichLevel = 0;  // no level: the screen stays
    LoadingScreen* loading = start();
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call"}));
    EXPECT_TRUE(host.boxVisible);
    EXPECT_FALSE(host.bannerVisible);
    // Half of the 4.5 s, so the bar stands near 50; the tolerance of 1 allows for the length of a
    // frame.
    driver.advance(2.25);
    EXPECT_NEAR(loading->bar()->percentage(), 50, 1);
    EXPECT_TRUE(host.boxVisible);
    driver.advance(2.25);
    EXPECT_FLOAT_EQ(loading->bar()->percentage(), 100);
    EXPECT_TRUE(host.bannerVisible);
    EXPECT_FALSE(host.boxVisible);
    driver.advance(3);
    EXPECT_EQ(screen<LoadingScreen>(), loading);
}

TEST_F(LoadingScreenTest, ALevelWithoutAnActivityKeepsTheScreen) {
    isMainScreen = 1;
    // Numbers on both sides of the levels 1 to 9 give no scene, which is what keeps the loading
    // screen up.
    for (int level : {-1, 0, 10, 12345}) {
        EXPECT_EQ(createLevelScene(level), nullptr) << level;
    }
    whichLevel = 10;
    start();
    const auto changes = Director::shared().sceneChanges();
    driver.advance(6);
    EXPECT_EQ(Director::shared().sceneChanges(), changes);
}

TEST_F(LoadingScreenTest, EveryBuiltLevelOpensWithACrossFadeAfterTheLoad) {
    std::set<int> seen;
    for (const LevelEntry& entry : levels()) {
        EXPECT_GE(entry.level, 1);
        EXPECT_LE(entry.level, 9);
        EXPECT_TRUE(seen.insert(entry.level).second) << "level " << entry.level << " twice";
        ASSERT_NE(entry.createScene, nullptr);

        isMainScreen = 1;
        whichLevel = entry.level;
        Director::shared().replaceScene(LoadingScreen::createScene());
        driver.frames(1);
        ASSERT_NE(screen<LoadingScreen>(), nullptr);
        // 4.4 s and then 4.55 s: the change must fall between the two.
        driver.advance(4.4);
        EXPECT_NE(screen<LoadingScreen>(), nullptr) << entry.level;
        driver.advance(0.15);
        EXPECT_EQ(screen<LoadingScreen>(), nullptr) << entry.level;
        EXPECT_EQ(Director::shared().transition().kind, engine::Transition::Kind::CrossFade);
        // Lets the cross-fade end before the next level's loading screen replaces this scene.
        driver.advance(1.5);
    }
}

TEST_F(LoadingScreenTest, OutsideTheNormalFlowItGoesHomeWithoutTouchingAds) {
    isMainScreen = 0;
    whichLevel = 1;
    start();
    EXPECT_TRUE(hostCalls.empty());
    driver.advance(4.4);
    EXPECT_EQ(screen<MainScreen>(), nullptr);
    driver.advance(0.15);
    EXPECT_NE(screen<MainScreen>(), nullptr);
    EXPECT_EQ(Director::shared().transition().kind, engine::Transition::Kind::CrossFade);
}

TEST_F(LoadingScreenTest, SwitchesInputBackOnAndIgnoresIt) {
    isMainScreen = 1;
    // As the level pages leave it when a thumbnail is chosen; without the switch back on, the
    // level would open deaf to touch.
    engine::setInputEnabled(false);
    start();
    EXPECT_TRUE(engine::EventDispatcher::shared().isEnabled());
    const auto changes = Director::shared().sceneChanges();
    driver.tap({384, 512});
    driver.back();
    driver.advance(1);
    EXPECT_EQ(Director::shared().sceneChanges(), changes);
}

}  // namespace
