#include "autoplay/autoplay.h"

#include <functional>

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
    // Stops early once `enough` holds.
    void play(Autoplay& player, double seconds, const std::function<bool()>& enough = {}) {
        std::vector<Event> events;
        for (int frame = 0; frame < seconds * 60 && !player.finished() && !(enough && enough()); ++frame) {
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

TEST_F(AutoplayTest, PlaysTheSpaFromTheLevelSelectToTheLoadingScreenOfLevelTwo) {
    WhichCharacter = 2;
    run(Level_Screen::createScene());
    clearRecords();
    Autoplay player([this](const std::string& line) { reports.push_back(line); });
    // Level 1 counts as completed once the loading screen of level 2 is up; the run would
    // go on with the other built levels.
    play(player, 400, [this] { return !reports.empty(); });

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(player.exitStatus(), 0) << ::testing::PrintToString(reports);
    EXPECT_EQ(reports.front(), "completed level 1");
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
    EXPECT_EQ(whichLevel, 2);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{
                             // the loading screen of level 1, then the spa
                             "HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call", "HideBanner_Ad", "HideBox_Ad",
                             "CallShowBannerAd", "HideBox_Ad", "LoadAds", "CallAdmobAdsNative",
                             // the loading screen of level 2
                             "HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call"}));
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

}  // namespace
