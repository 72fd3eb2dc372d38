/*
 * Checks when timers fire by noting the director's frame number at each call, with the driver
 * stepping 60 frames to the second. The fixture puts an owner node in the running scene, since the
 * timers of a node outside it stand still. Delays and intervals thus become whole frame numbers
 * that can be compared exactly.
 */
#include <gtest/gtest.h>

#include "sched/director.h"
#include "sched/scheduler.h"
#include "testing/driver.h"

using namespace engine;

namespace {

// The driver is a member, so it is already there when SetUp hands the scene to the director.
class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = Scene::create();
        owner = scene->addChild(Node::create());
        Director::shared().runWithScene(std::move(scene));
    }
    std::vector<std::uint64_t> firedFrames;
    Scheduler::Callback recorder() {
        return [this](float) { firedFrames.push_back(Director::shared().frames()); };
    }
    testkit::Driver driver;
    Node* owner = nullptr;
};

}  // namespace

TEST_F(Timers, OnceAfterADelay) {
    Scheduler::shared().scheduleOnce(owner, "once", recorder(), 2.0);
    driver.advance(5);
    EXPECT_EQ(firedFrames, (std::vector<std::uint64_t>{120}));
    EXPECT_EQ(Scheduler::shared().size(), 0u);
}

TEST_F(Timers, RepeatingKeepsExactIntervals) {
    // A splash-like chain: after 2 s, every 0.6 s; the first step lands at 2.6 s.
    Scheduler::shared().scheduleOnce(owner, "enter", [this](float) {
        Scheduler::shared().schedule(owner, "step", recorder(), 0.6);
    }, 2.0);
    driver.advance(3.9);
    // 2.6 s is frame 156, then 0.6 s adds 36 each time; the next, 264, lies past the 234 frames
    // run.
    EXPECT_EQ(firedFrames, (std::vector<std::uint64_t>{156, 192, 228}));
}

TEST_F(Timers, RepeatCountDelayAndEveryFrame) {
    Scheduler::shared().schedule(owner, "r", recorder(), 0.05, 2, 0.1);
    int perFrame = 0;
    Scheduler::shared().scheduleUpdate(owner, [&](float dt) {
        ++perFrame;
        EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    });
    driver.frames(30);
    // The repeat count is on top of the first call: frame 6 after the 0.1 s delay, then two more,
    // 3 frames apart.
    EXPECT_EQ(firedFrames, (std::vector<std::uint64_t>{6, 9, 12}));
    EXPECT_EQ(perFrame, 30);
}

TEST_F(Timers, UnscheduleInsideItsOwnCallbackAndRescheduleSameKey) {
    int fast = 0;
    Scheduler::shared().schedule(owner, "p", [&](float) {
        Scheduler::shared().unschedule(owner, "p");
        Scheduler::shared().schedule(owner, "p", [&](float) { ++fast; }, 0.05);
    }, 0.6);
    driver.advance(0.6 + 0.5);
    // The new timer under the old key fires every 3 frames, so the remaining 30 frames give 10
    // calls.
    EXPECT_EQ(fast, 10);
}

TEST_F(Timers, CancelledWithTheirNodeAndPausedOutsideTheScene) {
    auto loose = Node::create();
    int calls = 0;
    Scheduler::shared().schedule(loose.get(), "x", [&](float) { ++calls; }, 0.1);
    driver.advance(1);
    EXPECT_EQ(calls, 0);
    Node* placed = owner->addChild(std::move(loose));
    driver.advance(0.35);
    // The second spent outside the scene is not made up for: 0.35 s holds three intervals of 0.1
    // s.
    EXPECT_EQ(calls, 3);
    owner->removeFromParent();
    EXPECT_FALSE(Scheduler::shared().isScheduled(placed, "x"));
    driver.advance(1);
    EXPECT_EQ(calls, 3);
}
