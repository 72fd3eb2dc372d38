#include "autoplay/autoplay.h"

#include "activities/spa/spa_view.h"
#include "app/levels.h"
#include "autoplay/gesture_plan.h"
#include "input/events.h"
#include "platform/settings.h"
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
        // As every launch leaves them: the three mini-games open.
        for (int game = 1; game <= 3; ++game) engine::Settings::shared().setBool(engine::log::format(kIsLevelOpenKey, game), true);
    }

    // Feeds the autoplay's input as the desktop host's loop does, frame by frame.
    void play(Autoplay& player, double seconds) {
        std::vector<Event> events;
        for (int frame = 0; frame < seconds * 60 && !player.finished(); ++frame) {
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

// Every built level, in order, from the level select; the spa's ending leads to the loading
// screen of level 2, or (while level 2 is not built) out through the exit prompt.
TEST_F(AutoplayTest, PlaysEveryBuiltLevelFromTheLevelSelect) {
    WhichCharacter = 2;
    run(Level_Screen::createScene());
    clearRecords();
    Autoplay player([this](const std::string& line) { reports.push_back(line); });
    play(player, 1200);

    ASSERT_TRUE(player.finished()) << ::testing::PrintToString(reports);
    EXPECT_EQ(player.exitStatus(), 0) << ::testing::PrintToString(reports);
    std::vector<std::string> expected;
    for (const LevelEntry& level : levels()) expected.push_back(engine::log::format("completed level %d", level.level));
    expected.push_back(engine::log::format("autoplay: all %zu built levels completed", levels().size()));
    EXPECT_EQ(reports, expected);
    const std::vector<std::string> spaCalls{// the loading screen of level 1, then the spa
                                            "HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call", "HideBanner_Ad",
                                            "HideBox_Ad", "CallShowBannerAd", "HideBox_Ad", "LoadAds",
                                            "CallAdmobAdsNative"};
    ASSERT_GE(hostCalls.size(), spaCalls.size());
    EXPECT_EQ(std::vector<std::string>(hostCalls.begin(), hostCalls.begin() + spaCalls.size()), spaCalls);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

}  // namespace
