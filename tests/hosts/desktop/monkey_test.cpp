#include "monkey.h"

#include <gtest/gtest.h>

#include "input/events.h"
#include "sched/director.h"
#include "testing/driver.h"

namespace host {
namespace {

using engine::Vec2;

// A screen with a full-window background and two small buttons that count their taps.
class MonkeyTest : public ::testing::Test {
protected:
    MonkeyTest() {
        auto scene = engine::Scene::create();
        auto layer = engine::Layer::create();
        background = layer->addChild(engine::Node::create());
        background->setContentSize({768, 1024});
        for (int i = 0; i < 2; ++i) {
            engine::Node* button = layer->addChild(engine::Node::create());
            button->setContentSize({100, 100});
            button->setAnchorPoint({0.5f, 0.5f});
            button->setPosition(i == 0 ? Vec2{200, 300} : Vec2{600, 800});
            buttons.push_back(button);
            engine::addTouchListener(button, {.began = [this, button](const engine::Touch& t) {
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
        for (int i = 0; i < maxFrames && !monkey.finished(); ++i) {
            std::vector<SyntheticEvent> events;
            monkey.nextFrame(events);
            auto& dispatcher = engine::EventDispatcher::shared();
            for (const SyntheticEvent& e : events) {
                switch (e.type) {
                    case SyntheticEvent::Type::TouchBegan: dispatcher.touchBegan(e.touchId, e.location); break;
                    case SyntheticEvent::Type::TouchMoved: dispatcher.touchMoved(e.touchId, e.location); break;
                    case SyntheticEvent::Type::TouchEnded: dispatcher.touchEnded(e.touchId, e.location); break;
                    case SyntheticEvent::Type::BackKey: dispatcher.backKey(); break;
                }
            }
            driver.frames(1);
            monkey.frameDone({});
            frames.push_back(std::move(events));
        }
        return frames;
    }

    engine::testkit::Driver driver;
    engine::Node* background = nullptr;
    std::vector<engine::Node*> buttons;
    int hits = 0;
};

TEST_F(MonkeyTest, TargetsAreTheVisibleNodesNotTheBackground) {
    const std::vector<Vec2> targets = Monkey::targetsOnScreen();
    EXPECT_EQ(targets, (std::vector<Vec2>{{200, 300}, {600, 800}}));
}

TEST_F(MonkeyTest, SameSeedSameGesturesAndEveryTouchEnds) {
    Monkey first(42, 60), second(42, 60), other(43, 60);
    const auto a = play(first);
    const auto b = play(second);
    const auto c = play(other);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(first.eventsDone(), 60);
    EXPECT_EQ(first.exitStatus(), 0);
    int down = 0, backs = 0;
    for (const auto& frame : a)
        for (const SyntheticEvent& e : frame) {
            if (e.type == SyntheticEvent::Type::TouchBegan) ++down;
            if (e.type == SyntheticEvent::Type::TouchEnded) --down;
            if (e.type == SyntheticEvent::Type::BackKey) ++backs;
            EXPECT_TRUE(down == 0 || down == 1);
        }
    EXPECT_EQ(down, 0);
    EXPECT_FALSE(engine::EventDispatcher::shared().isTouchDown(0));
}

TEST_F(MonkeyTest, MostGesturesLandOnWhatIsOnScreen) {
    Monkey monkey(7, 100);
    play(monkey);
    // Two small buttons cover under 3 % of the screen; aimed gestures hit them far more often.
    EXPECT_GT(hits, 50);
}

TEST_F(MonkeyTest, SlowFrameOrLoggedErrorFailsTheRun) {
    Monkey slow(1, 1);
    slow.frameDone({3.0, Monkey::kMaxFrameSeconds + 0.01, 0});
    EXPECT_EQ(slow.exitStatus(), 1);
    Monkey erring(1, 1);
    erring.frameDone({3.0, 0.01, 2});
    EXPECT_EQ(erring.faults(), 2);
    EXPECT_EQ(erring.exitStatus(), 1);
    Monkey fine(1, 1);
    fine.frameDone({3.0, Monkey::kMaxFrameSeconds, 0});
    EXPECT_EQ(fine.exitStatus(), 0);
}

}  // namespace
}  // namespace host
