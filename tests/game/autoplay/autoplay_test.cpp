#include "autoplay/autoplay.h"

#include "activities/spa/spa_view.h"
#include "app/levels.h"
#include "autoplay/gesture_plan.h"
#include "common/activity.h"
#include "input/events.h"
#include "sched/scheduler.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "../support/game_test.h"

namespace {

using autoplay::Autoplay;
using autoplay::Event;
using engine::EventDispatcher;
using engine::Vec2;

// How each fake level was left: "4 yes", "8 next".
std::vector<std::string> levelsLeft;

// A level that reaches its ending a second after it opens: a menu button that opens a
// prompt with a Yes (to the level select), and a next-level button shown at the ending
// (to the next level's loading screen; on the last level, back to the level select).
class FakeLevel : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene() {
        auto scene = engine::Scene::create();
        scene->addChild(std::make_unique<FakeLevel>());
        return scene;
    }

    // The level number is taken once, at construction. The next-level button changes whichLevel
    // before the scene goes, and leave must still report the level that was played.
    FakeLevel() : level_(whichLevel) {
        menu = button({60, 960});
        next = button({708, 960});
        yes = button({284, 300});
        next->setVisible(false);
        yes->setVisible(false);
        // Until this fires the next-level button is hidden and hit ignores it, so a player that
        // does not wait for the ending cannot leave that way.
        engine::Scheduler::shared().scheduleOnce(this, "ending", [this](float) { next->setVisible(true); }, 1);
        engine::addTouchListener(this, {.began = [this](const engine::Touch& t) { return touched(t.location); }});
    }

    engine::Node* menu;
    engine::Node* next;
    engine::Node* yes;

private:
    engine::Node* button(Vec2 at) {
        engine::Node* node = addChild(engine::Node::create());
        // With the anchor in the middle, the button at {60, 960} covers x from 10 to 110 and y
        // from 910 to 1010.
        node->setContentSize({100, 100});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(at);
        return node;
    }
    // A hidden button cannot be pressed, so the Yes works only while the prompt is open.
    bool hit(const engine::Node* node, Vec2 at) const { return node->isVisible() && node->boundingBox().contains(at); }
    void leave(const char* how, std::unique_ptr<engine::Scene> to) {
        levelsLeft.push_back(std::to_string(level_) + " " + how);
        engine::Director::shared().replaceScene(std::move(to));
    }
    bool touched(Vec2 at) {
        // Menu toggles the prompt, so a second tap on it hides the Yes again.
        if (hit(menu, at)) yes->setVisible(!yes->isVisible());
        else if (hit(yes, at)) leave("yes", Level_Screen::createScene());
        else if (hit(next, at) && level_ == kLastLevel) leave("next", Level_Screen::createScene());
        else if (hit(next, at)) {
            // Set before the loading screen is created, so that it opens for the following level
            // and not for this one again.
            whichLevel = level_ + 1;
            leave("next", LoadingScreen::createScene());
        }
        return true;
    }

    int level_;
};

// Null while another screen is running, so callers check it before use.
FakeLevel* fake() { return autoplay::runningLayer<FakeLevel>(); }

void playFake(autoplay::LevelRun& run) {
    run.plan.waitUntil([] { return fake() && fake()->next->isVisible(); }, 120, [&run] { run.fail("no ending"); });
    run.plan.decide([&run] {
        run.reachEnding({
            [] { return fake() ? autoplay::centreOnScreen(fake()->next) : std::nullopt; },
            [] { return fake() ? autoplay::centreOnScreen(fake()->menu) : std::nullopt; },
            [] { return fake() ? autoplay::centreOnScreen(fake()->yes) : std::nullopt; },
        });
    });
}

int noStep() { return -1; }

// The rows differ only in their number: the scene reads its level from whichLevel, so one layer
// serves them all.
constexpr LevelEntry fakeRow(int level) { return {level, "fake", &FakeLevel::createScene, &playFake, &noStep}; }

class AutoplayTest : public gvtest::GameTest {
protected:
    AutoplayTest() {
        installFullHost();
        isMainScreen = 1;
        // The list is shared by the whole file, so what an earlier case left in it has to go.
        levelsLeft.clear();
    }

    // The screens the run went through, each as it came in: "select", "loading 4", "level 4".
    std::vector<std::string> playAndFollow(Autoplay& player, double seconds) {
        std::vector<std::string> screens;
        const engine::Scene* seen = nullptr;
        play(player, seconds, [&] {
            const engine::Scene* now = engine::Director::shared().runningScene();
            // This block runs on each frame, before the early return below, because taps on the
            // camera happen while the scene stays the same.
            if (const Activity* view = screen<Activity>()) {
                picturesTried = std::max(picturesTried, view->camera().picturesTried());
                // An opacity other than 255 is taken as the sign that the next-level button is
                // being pressed. It counts against the run only while no picture has been tried.
                if (view->nextButton() && view->nextButton()->opacity() != 255 && picturesTried == 0)
                    leftBeforeThePicture = true;
            }
            // A screen is noted once, on the first frame its scene is the running one.
            if (now == seen) return;
            seen = now;
            if (screen<Level_Screen>()) screens.push_back("select");
            else if (screen<LoadingScreen>()) screens.push_back("loading " + std::to_string(whichLevel));
            else if (screen<FakeLevel>()) screens.push_back("level " + std::to_string(whichLevel));
            else screens.push_back("other");
        });
        return screens;
    }

    // Feeds the autoplay's input as the desktop host's loop does, frame by frame.
    void play(Autoplay& player, double seconds, const std::function<void()>& afterFrame = {}) {
        std::vector<Event> events;
        // The limit is counted in frames, 60 to a second, so 300 seconds allow 18000 frames. A
        // player that never finishes stops there, and the caller's check of finished() reports it.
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
            // The input goes in before the frame is run, so the engine reacts to it in the same
            // step.
            driver.frames(1);
            if (afterFrame) afterFrame();
        }
    }

    std::vector<std::string> reports;
    // The camera at the real levels' endings: taps that tried a picture, and whether the
    // next-level button was pressed before any.
    int picturesTried = 0;
    bool leftBeforeThePicture = false;
};

TEST_F(AutoplayTest, CompletesEveryBuiltLevelLeavingByTheNextLevelOnlyWhereItIsBuilt) {
    struct Case {
        std::vector<int> built;
        std::vector<std::string> screens;
        std::vector<std::string> left;
    };
    // Levels 1, 4 and 7 have no built neighbour, so each is left by Yes. With 1 and 2 built, level
    // 1 goes straight on to "loading 2" without the level select, and 2 is left by Yes because 3
    // is not there.
    const Case cases[] = {
        {{1, 4, 7},
         {"select", "loading 1", "level 1", "select", "loading 4", "level 4", "select", "loading 7", "level 7", "select"},
         {"1 yes", "4 yes", "7 yes"}},
        {{1, 2}, {"select", "loading 1", "level 1", "loading 2", "level 2", "select"}, {"1 next", "2 yes"}},
        // The last level's next-level button leads back to the level select.
        {{8, 9}, {"select", "loading 8", "level 8", "loading 9", "level 9", "select"}, {"8 next", "9 next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.built));
        std::vector<LevelEntry> table;
        for (int level : c.built) table.push_back(fakeRow(level));
        // Put in place before the level select is created and held until the end of the round, so
        // the screens and the player see the same table.
        const ScopedLevelTable fakes(table);
        levelsLeft.clear();
        run(Level_Screen::createScene());
        Autoplay player([this](const std::string& line) { reports.push_back(line); });
        reports.clear();
        const std::vector<std::string> screens = playAndFollow(player, 300);

        ASSERT_TRUE(player.finished()) << ::testing::PrintToString(reports);
        EXPECT_EQ(player.exitStatus(), 0) << ::testing::PrintToString(reports);
        EXPECT_EQ(screens, c.screens);
        EXPECT_EQ(levelsLeft, c.left);
        std::vector<std::string> expected;
        for (int level : c.built) expected.push_back("completed level " + std::to_string(level));
        expected.push_back("autoplay: all " + std::to_string(c.built.size()) + " built levels completed");
        EXPECT_EQ(reports, expected);
    }
}

// The real spa on the real assets: the autoplay plays it to its ending, then leaves it.
class SpaAutoplayTest : public AutoplayTest {
protected:
    SpaAutoplayTest() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        engine::Files::shared().clearMissingAssets();
    }

    std::vector<std::string> playFromTheLevelSelect() {
        WhichCharacter = 2;
        run(Level_Screen::createScene());
        // Cleared once the level select is up, so the host calls compared later start with those
        // of the loading screen.
        clearRecords();
        Autoplay player([this](const std::string& line) { reports.push_back(line); });
        const std::vector<std::string> screens = playAndFollow(player, 400);
        EXPECT_TRUE(player.finished()) << ::testing::PrintToString(reports);
        EXPECT_EQ(player.exitStatus(), 0) << ::testing::PrintToString(reports);
        // The cheer must sound exactly once, which also shows that the ending was really reached.
        EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
        EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
            << ::testing::PrintToString(engine::Files::shared().missingAssets());
        return screens;
    }
};

TEST_F(SpaAutoplayTest, WithLevelTwoNotBuiltTheSpaIsLeftByTheExitPromptsYes) {
    const LevelEntry table[] = {*findLevel(1)};
    const ScopedLevelTable onlyTheSpa(table);
    const std::vector<std::string> screens = playFromTheLevelSelect();
    EXPECT_EQ(reports, (std::vector<std::string>{"completed level 1", "autoplay: all 1 built levels completed"}));
    EXPECT_EQ(screens, (std::vector<std::string>{"select", "loading 1", "other", "select"}));
    EXPECT_EQ(picturesTried, 1) << "the finished look is photographed before the spa is left";
    // Leaving by Yes must not move on to the next level.
    EXPECT_EQ(whichLevel, 1);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{
                             // the loading screen of level 1, then the spa
                             "HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call", "HideBanner_Ad", "HideBox_Ad",
                             "CallShowBannerAd", "HideBox_Ad", "LoadAds", "CallAdmobAdsNative",
                             // the exit prompt: the box instead of the banner, and back on Yes
                             "HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call", "HideBanner_Ad", "HideBox_Ad",
                             "CallShowBannerAd", "HideBox_Ad"}));
}

TEST_F(SpaAutoplayTest, WithLevelTwoBuiltTheSpaIsLeftByItsNextLevelButton) {
    const LevelEntry table[] = {*findLevel(1), fakeRow(2)};
    const ScopedLevelTable spaAndAFake(table);
    const std::vector<std::string> screens = playFromTheLevelSelect();
    EXPECT_EQ(reports, (std::vector<std::string>{"completed level 1", "completed level 2",
                                                 "autoplay: all 2 built levels completed"}));
    EXPECT_EQ(screens, (std::vector<std::string>{"select", "loading 1", "other", "loading 2", "level 2", "select"}));
    EXPECT_EQ(levelsLeft, std::vector<std::string>{"2 yes"});
    EXPECT_EQ(picturesTried, 1);
    EXPECT_FALSE(leftBeforeThePicture);
}

}  // namespace
