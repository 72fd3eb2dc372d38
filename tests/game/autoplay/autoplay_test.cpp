#include "autoplay/autoplay.h"

#include "app/levels.h"

#include "activities/spa/spa_view.h"
#include "autoplay/gesture_plan.h"
#include "input/events.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "../support/game_test.h"

namespace {

using autoplay::Autoplay;
using autoplay::Event;
using engine::EventDispatcher;

class AutoplayTest : public gvtest::GameTest {
protected:
    AutoplayTest() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        installFullHost();
        isMainScreen = 1;
    }

    // Feeds the autoplay's input as the desktop host's loop does, frame by frame.
    void play(Autoplay& player, double seconds, std::size_t stopAfterReports = 0) {
        std::vector<Event> events;
        for (int frame = 0; frame < seconds * 60 && !player.finished() &&
                            (stopAfterReports == 0 || reports.size() < stopAfterReports);
             ++frame) {
            events.clear();
            player.nextFrame(events);
            for (const Event& e : events) {
                switch (e.type) {
                    case Event::Type::TouchBegan: EventDispatcher::shared().touchBegan(0, e.location); break;
                    case Event::Type::TouchMoved: EventDispatcher::shared().touchMoved(0, e.location); break;
                    case Event::Type::TouchEnded: EventDispatcher::shared().touchEnded(0, e.location); break;
                    case Event::Type::BackKey: EventDispatcher::shared().backKey(); break;
                }
            }
            driver.frames(1);
        }
    }

    std::vector<std::string> reports;
};

// The spa played from the level select to its ending; then on to level 2's loading screen
// when level 2 is built, else out through the exit prompt's Yes to the level select.
TEST_F(AutoplayTest, PlaysTheSpaFromTheLevelSelectToItsEnding) {
    WhichCharacter = 2;
    run(Level_Screen::createScene());
    clearRecords();
    Autoplay player([this](const std::string& line) { reports.push_back(line); });
    play(player, 400, 1);

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "completed level 1");
    EXPECT_EQ(player.exitStatus(), 0) << ::testing::PrintToString(reports);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
    const std::vector<std::string> spa = {
        // the loading screen of level 1, then the spa
        "HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call", "HideBanner_Ad", "HideBox_Ad",
        "CallShowBannerAd", "HideBox_Ad", "LoadAds", "CallAdmobAdsNative"};
    ASSERT_GE(hostCalls.size(), spa.size());
    EXPECT_EQ(std::vector<std::string>(hostCalls.begin(), hostCalls.begin() + spa.size()), spa);
    const std::vector<std::string> after(hostCalls.begin() + spa.size(), hostCalls.end());
    if (findLevel(2)) {
        EXPECT_NE(screen<LoadingScreen>(), nullptr);
        EXPECT_EQ(whichLevel, 2);
        EXPECT_EQ(after, (std::vector<std::string>{"HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call"}));
    } else {
        EXPECT_NE(screen<Level_Screen>(), nullptr);
        EXPECT_EQ(whichLevel, 1);
        // The prompt swapped the banner for the box; Yes swapped them back.
        EXPECT_EQ(std::count(after.begin(), after.end(), "BoxAD_Call"), 1);
        EXPECT_TRUE(host.bannerVisible);
        EXPECT_FALSE(host.boxVisible);
    }
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

}  // namespace
