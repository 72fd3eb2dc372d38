#include <gtest/gtest.h>

#include <string>

#include "input/events.h"
#include "sched/director.h"
#include "testing/driver.h"

using namespace engine;

namespace {

// Three stacked full-screen nodes with logging listeners.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = Scene::create();
        bottom = scene->addChild(Node::create(), 0);
        top = scene->addChild(Node::create(), 10);
        middle = scene->addChild(Node::create(), 5);
        Director::shared().runWithScene(std::move(scene));
    }
    TouchHandlers logger(const std::string& name, bool claim, bool swallow) {
        return {.began = [=, this](const Touch& t) { log += name + "b" + std::to_string(t.id) + " "; return claim; },
                .moved = [=, this](const Touch&) { log += name + "m "; },
                .ended = [=, this](const Touch&) { log += name + "e "; },
                .cancelled = [=, this](const Touch&) { log += name + "c "; },
                .swallow = swallow};
    }
    testkit::Driver driver;
    Node *bottom = nullptr, *middle = nullptr, *top = nullptr;
    std::string log;
};

}  // namespace

TEST_F(Dispatch, TopmostFirstAndSwallowing) {
    addTouchListener(bottom, logger("B", true, false));
    addTouchListener(top, logger("T", false, true));     // declines: does not swallow
    addTouchListener(middle, logger("M", true, true));   // claims and swallows
    driver.tap({5, 5});
    EXPECT_EQ(log, "Tb0 Mb0 Me ");
}

TEST_F(Dispatch, MovedAndEndedGoToClaimersWithPreviousLocation) {
    Vec2 previous, now;
    addTouchListener(bottom, {.began = [](const Touch&) { return true; },
                              .moved = [&](const Touch& t) { previous = t.previousLocation; now = t.location; }});
    driver.drag({{10, 10}, {10, 26}}, 8);
    EXPECT_NEAR(previous.y, 18, 1e-3);
    EXPECT_NEAR(now.y, 26, 1e-3);
}

TEST_F(Dispatch, OneTouchAtATimePerListener) {
    addTouchListener(bottom, logger("B", true, false));
    driver.touchDown({1, 1}, 1);
    driver.touchDown({2, 2}, 2);  // B is busy with touch 1
    driver.touchMove({3, 3}, 2);
    driver.touchUp({3, 3}, 2);
    driver.touchUp({1, 1}, 1);
    driver.touchDown({1, 1}, 3);
    EXPECT_EQ(log, "Bb1 Be Bb3 ");
}

TEST_F(Dispatch, TheSwitchStopsEverythingAndLostEndsDoNotJamListeners) {
    addTouchListener(bottom, logger("B", true, false));
    int backs = 0;
    addBackKeyListener(bottom, [&] { ++backs; });
    driver.touchDown({1, 1});
    setInputEnabled(false);
    driver.touchUp({1, 1});  // lost
    driver.back();
    driver.tap({1, 1});
    setInputEnabled(true);
    driver.tap({1, 1});
    EXPECT_EQ(log, "Bb0 Bb0 Be ");
    EXPECT_EQ(backs, 0);
    driver.back();
    EXPECT_EQ(backs, 1);
}

TEST_F(Dispatch, HandlerMayRemoveItsOwnNode) {
    addTouchListener(middle, {.began = [this](const Touch&) { middle->removeFromParent(); return true; },
                              .swallow = true});
    addTouchListener(bottom, logger("B", true, false));
    driver.tap({1, 1});
    EXPECT_EQ(log, "");  // the claim swallowed this touch
    driver.tap({1, 1});
    EXPECT_EQ(log, "Bb0 Be ");
    EXPECT_EQ(EventDispatcher::shared().listenerCount(), 1u);
}

TEST_F(Dispatch, BackKeyReachesEveryListenerTopmostFirst) {
    addBackKeyListener(bottom, [this] { log += "B "; });
    addBackKeyListener(top, [this] { log += "T "; });
    driver.back();
    EXPECT_EQ(log, "T B ");
}

TEST_F(Dispatch, ASwallowingBackKeyListenerHidesTheKeyFromThoseBelow) {
    addBackKeyListener(bottom, [this] { log += "B "; });
    KeyListener* popUp = addBackKeyListener(middle, [this] { log += "M "; }, true);
    addBackKeyListener(top, [this] { log += "T "; });
    driver.back();
    EXPECT_EQ(log, "T M ");
    EventDispatcher::shared().removeListener(popUp);  // the pop-up closed
    log.clear();
    driver.back();
    EXPECT_EQ(log, "T B ");
}
