/*
 * Tests the monkey, which makes up gestures from a seed, against a small real scene and against a
 * scripted screen. In the first kind, play() carries its events through the touch dispatch,
 * advances the game one frame and reports that frame back, until the monkey has finished. In the
 * second, the frames are reported by hand with made-up times and screen states, so prompts, dead
 * ends and relaunches can be set up exactly. Director and dispatcher are shared by the process, so
 * a test that stops or ends the director sets it right again.
 */
#include "monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "input/events.h"
#include "sched/director.h"
#include "testing/driver.h"

namespace host {
namespace {

using engine::Vec2;

// A screen with a full-window background and two small buttons that count their taps.
class MonkeyTest : public ::testing::Test {
protected:
    // The buttons are anchored at their middle, so their positions are also their centres: the
    // first covers 150 to 250 across and 250 to 350 up. The invisible node is there to be passed
    // over as a target.
    MonkeyTest() {
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        // The layer owns the nodes; the pointers kept here stay good as long as the scene does.
        background = layer->addChild(engine::Node::create());
        background->setContentSize({768, 1024});
        for (int i = 0; i < 2; ++i) {
            engine::Node* button = layer->addChild(engine::Node::create());
            button->setContentSize({100, 100});
            button->setAnchorPoint({0.5f, 0.5f});
            button->setPosition(i == 0 ? Vec2{200, 300} : Vec2{600, 800});
            buttons.push_back(button);
            engine::addTouchListener(button, {.began = [this, button](const engine::Touch& t) {
                                                  // A touch is counted and claimed only inside the
                                                  // button's box, so `hits` tells how many fingers
                                                  // landed on a button, not how many gestures were
                                                  // made.
                                                  const bool hit = button->boundingBox().contains(t.location);
                                                  if (hit) ++hits;
                                                  return hit;
                                              }});
        }
        engine::Node* hidden = layer->addChild(engine::Node::create());
        hidden->setContentSize({50, 50});
        hidden->setPosition({10, 10});
        hidden->setVisible(false);
        scene->addChild(std::move(layer));
        engine::Director::shared().runWithScene(std::move(scene));
        driver.frames(1);
    }

    // Plays the monkey to its end; every event it made, frame by frame.
    std::vector<std::vector<SyntheticEvent>> play(Monkey& monkey, int maxFrames = 100000) {
        std::vector<std::vector<SyntheticEvent>> frames;
        // The frame limit ends the loop even if the monkey never finishes, so callers check its
        // results afterwards.
        for (int i = 0; i < maxFrames && !monkey.finished(); ++i) {
            std::vector<SyntheticEvent> events;
            monkey.nextFrame(events);
            auto& dispatcher = engine::EventDispatcher::shared();
            for (const SyntheticEvent& e : events) {
                switch (e.type) {
                    case SyntheticEvent::Type::TouchBegan: dispatcher.touchBegan(e.touchId, e.location); break;
                    case SyntheticEvent::Type::TouchMoved: dispatcher.touchMoved(e.touchId, e.location); break;
                    case SyntheticEvent::Type::TouchEnded: dispatcher.touchEnded(e.touchId, e.location); break;
                    case SyntheticEvent::Type::TouchCancelled: dispatcher.touchCancelled(e.touchId, e.location); break;
                    case SyntheticEvent::Type::PointerMoved: dispatcher.pointerMoved(e.location); break;
                    case SyntheticEvent::Type::BackKey: dispatcher.backKey(); break;
                    // As the game does: its clock stops in the background.
                    case SyntheticEvent::Type::EnterBackground:
                        ++backgrounds;
                        engine::Director::shared().stopAnimation();
                        break;
                    case SyntheticEvent::Type::EnterForeground:
                        ++foregrounds;
                        if (!dropForeground) engine::Director::shared().startAnimation();
                        break;
                }
            }
            driver.frames(1);
            // Reported after the frame has run, so the time is the new one. Frame length and error
            // count are given as 0, so a slow test machine cannot cause a fault here.
            monkey.frameDone({engine::Director::shared().time(), 0, 0});
            frames.push_back(std::move(events));
        }
        return frames;
    }

    engine::testkit::Driver driver;
    engine::Node* background = nullptr;
    std::vector<engine::Node*> buttons;
    int hits = 0;
    int backgrounds = 0, foregrounds = 0;
    bool dropForeground = false;  // a game that never comes back from the background
};

TEST_F(MonkeyTest, TargetsAreTheVisibleNodesNotTheBackground) {
    const std::vector<Vec2> targets = Monkey::targetsOnScreen();
    // The lists are compared in order, and the buttons were added in this one.
    EXPECT_EQ(targets, (std::vector<Vec2>{{200, 300}, {600, 800}}));
}

TEST_F(MonkeyTest, SameSeedSameGesturesAndEveryTouchEnds) {
    // The second monkey starts later on the shared clock than the first, so equal gestures also
    // show that they hang on the seed and not on the time of starting.
    Monkey first(42, 60), second(42, 60), other(43, 60);
    const auto a = play(first);
    const auto b = play(second);
    const auto c = play(other);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(first.eventsDone(), 60);
    EXPECT_EQ(first.exitStatus(), 0);
    // Each finger goes down once before it comes up, and every finger comes up.
    std::map<int, int> down;
    int most = 0;
    for (const auto& frame : a)
        for (const SyntheticEvent& e : frame) {
            // Tells a finger's state by counting: down adds one, up or cancelled takes one away. A
            // second touch without a release would give 2 and a release without a touch -1, and
            // the check below allows neither.
            if (e.type == SyntheticEvent::Type::TouchBegan) ++down[e.touchId];
            if (e.type == SyntheticEvent::Type::TouchEnded || e.type == SyntheticEvent::Type::TouchCancelled)
                --down[e.touchId];
            // These events belong to no finger, so they stay out of the count.
            if (e.type == SyntheticEvent::Type::BackKey || e.type == SyntheticEvent::Type::EnterBackground ||
                e.type == SyntheticEvent::Type::EnterForeground)
                continue;
            EXPECT_TRUE(down[e.touchId] == 0 || down[e.touchId] == 1) << "finger " << e.touchId;
            int fingers = 0;
            // Adds up the fingers down at this moment; the highest sum is held against the
            // monkey's limit and must also pass 1.
            for (const auto& [id, n] : down) fingers += n;
            most = std::max(most, fingers);
        }
    for (const auto& [id, n] : down) EXPECT_EQ(n, 0) << "finger " << id;
    EXPECT_LE(most, Monkey::kMaxFingers);
    EXPECT_GT(most, 1) << "no multi-finger scribble in 60 gestures";
    EXPECT_FALSE(engine::EventDispatcher::shared().isTouchDown(0));
}

TEST_F(MonkeyTest, SomeTouchesAreCancelledAndTheWindowLosesFocusNowAndThen) {
    Monkey monkey(5, 400);
    const auto frames = play(monkey);
    int cancelled = 0;
    bool away = false;
    for (const auto& frame : frames)
        for (const SyntheticEvent& e : frame) {
            if (e.type == SyntheticEvent::Type::TouchCancelled) ++cancelled;
            if (e.type == SyntheticEvent::Type::EnterBackground) {
                // Leaving and coming back must alternate, and the events in between must be none
                // at all, since the game is not there to take them.
                EXPECT_FALSE(away) << "in the background twice";
                away = true;
            } else if (e.type == SyntheticEvent::Type::EnterForeground) {
                EXPECT_TRUE(away) << "back without having left";
                away = false;
            } else {
                EXPECT_FALSE(away) << "input while in the background";
            }
        }
    EXPECT_FALSE(away);
    // A small share of the gestures: a few in a hundred cancel, about one in a hundred loses focus.
    EXPECT_EQ(cancelled, monkey.cancelledTouches());
    // The seed is fixed, so these wide bounds do not make the test waver: of 400 gestures, 4 to 30
    // cancelled is 1 to 7.5 in a hundred, and 1 to 12 focus losses is up to 3.
    EXPECT_GE(cancelled, 4);
    EXPECT_LE(cancelled, 30);
    EXPECT_EQ(backgrounds, monkey.focusLosses());
    EXPECT_EQ(foregrounds, backgrounds);
    EXPECT_GE(backgrounds, 1);
    EXPECT_LE(backgrounds, 12);
    EXPECT_FALSE(engine::EventDispatcher::shared().isTouchDown(0));
    EXPECT_EQ(monkey.exitStatus(), 0) << "the clock stands still only while the game is away";

    // The same seed, already seen to lose focus at least once, makes sure that the dropped return
    // really comes up. The clock then stays stopped after the monkey believes the game is back.
    Monkey again(5, 400);
    dropForeground = true;
    play(again);
    EXPECT_EQ(again.exitStatus(), 1) << "a game that stays in the background is a fault";
    // The director is shared, so its clock is set going again before the test ends.
    engine::Director::shared().startAnimation();
}

TEST_F(MonkeyTest, MostGesturesLandOnWhatIsOnScreen) {
    Monkey monkey(7, 100);
    play(monkey);
    // Two small buttons cover under 3 % of the screen; aimed gestures hit them far more often.
    EXPECT_GT(hits, 50);
}

TEST_F(MonkeyTest, SlowFrameOrLoggedErrorFailsTheRun) {
    Monkey slow(1, 1);
    // The three values are the virtual time, the real length of the frame and the errors logged in
    // it. A frame of exactly the limit still passes, as the last monkey shows.
    slow.frameDone({3.0, Monkey::kMaxFrameSeconds + 0.01, 0});
    EXPECT_EQ(slow.exitStatus(), 1);
    Monkey erring(1, 1);
    erring.frameDone({3.0, 0.01, 2});
    // Each logged error is a fault of its own, so one frame with two errors gives 2.
    EXPECT_EQ(erring.faults(), 2);
    EXPECT_EQ(erring.exitStatus(), 1);
    Monkey fine(1, 1);
    fine.frameDone({3.0, Monkey::kMaxFrameSeconds, 0});
    EXPECT_EQ(fine.exitStatus(), 0);
}

// A scripted screen for the reach: the probe reads whatever the test sets.
class MonkeyReachTest : public MonkeyTest {
protected:
    MonkeyHooks hooks() {
        // Both hooks look at the fixture when called, so assigning to `screen` changes what the
        // monkey sees from the next frame on.
        return {[this] { return screen; }, [this] { ++relaunches; }};
    }
    void frame(Monkey& monkey, int n = 1) {
        // Time moves by a sixtieth of a second with each frame, because a clock that stands still
        // would itself be taken for a fault.
        for (int i = 0; i < n; ++i) monkey.frameDone({++clock / 60.0, 0, 0});
    }
    long clock = 0;
    // The screen's name, the step reached on it, and whether a prompt is open.
    ScreenState screen{"Menu", -1, false};
    int relaunches = 0;
};

TEST_F(MonkeyReachTest, PromptsAnsweredNoAndYesAndDeepestStep) {
    // The monkey is never told which button closed a prompt; it judges by what follows. Staying on
    // the screen for 100 frames makes the first a No, and leaving after 30 makes the second a Yes.
    Monkey monkey(1, 1000, hooks());
    frame(monkey);
    screen = {"Menu", -1, true};
    frame(monkey);
    screen = {"Menu", -1, false};  // closed and the screen stays: No
    frame(monkey, 100);
    screen = {"Menu", -1, true};
    frame(monkey);
    screen = {"Menu", -1, false};  // closed, then left soon after: Yes
    frame(monkey, 30);
    screen = {"Level", 3, false};
    frame(monkey);
    // Going back from step 3 to step 1 must neither lower the deepest step nor count as a new
    // visit.
    screen = {"Level", 1, false};
    frame(monkey);
    const ScreenReach& menu = monkey.reach().at("Menu");
    EXPECT_EQ(menu.visits, 1);
    EXPECT_EQ(menu.promptsOpened, 2);
    EXPECT_EQ(menu.promptsDeclined, 1);
    EXPECT_EQ(menu.promptsAccepted, 1);
    EXPECT_EQ(monkey.reach().at("Level").deepestStep, 3);
    EXPECT_EQ(monkey.reach().at("Level").visits, 1);
}

TEST_F(MonkeyReachTest, EndOfTheGameAndDeadEndsRelaunch) {
    Monkey monkey(1, 1000, hooks());
    screen = {"Menu", -1, true};
    frame(monkey);
    // The game ends with its prompt still open, which counts as a Yes and calls for a relaunch.
    engine::Director::shared().end();
    frame(monkey);
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(monkey.reach().at("Menu").promptsAccepted, 1);
    // Takes back the end, so that the frames below are judged by the unchanging screen alone.
    engine::Director::shared().reset();

    screen = {"Loading", -1, false};
    // One frame short of the limit nothing may happen yet; two more carry the count past it.
    frame(monkey, int(Monkey::kDeadEndFrames) - 1);
    EXPECT_EQ(relaunches, 1);
    frame(monkey, 2);
    EXPECT_EQ(relaunches, 2);
    EXPECT_EQ(monkey.reach().at("Loading").deadEnds, 1);
    // One relaunch for the game's end and one for the dead end.
    EXPECT_EQ(monkey.relaunches(), 2);
}

TEST_F(MonkeyReachTest, WithoutAProbeTheScreenIsItsLayersType) {
    // With no hooks given, the screen goes by the C++ type of its layer, here the plain one the
    // fixture made.
    EXPECT_EQ(Monkey::layerName().screen, "engine::Layer");
    Monkey monkey(3, 40);
    play(monkey);
    ASSERT_EQ(monkey.reach().count("engine::Layer"), 1u);
    EXPECT_GT(monkey.reach().at("engine::Layer").frames, 40);
    EXPECT_TRUE(monkey.summary().back().starts_with("monkey reached engine::Layer: 1 visits"));
}

}  // namespace
}  // namespace host
