/*
 * Sends scripted touches, pointer moves and back key presses through the event dispatcher and
 * compares what the listeners heard, gathered in one string, with what they should have heard. The
 * listeners hang on three stacked nodes, and the height of the node decides who is asked first. A
 * touch listener's began handler answers whether it claims the touch; later events of that touch
 * go to its claimers, and a claimer that swallows hides it from listeners below. The later tests
 * replay short finger scripts against a pop-up that takes every touch, above a listener that takes
 * one at a time.
 */
#include <gtest/gtest.h>

#include <sstream>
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
        // The nodes are added out of order, so a test passes only if z order, not the order of
        // adding, decides who hears first. The scene owns them and the director takes the scene;
        // the fixture keeps plain pointers.
        bottom = scene->addChild(Node::create(), 0);
        top = scene->addChild(Node::create(), 10);
        middle = scene->addChild(Node::create(), 5);
        Director::shared().runWithScene(std::move(scene));
    }
    // Each event adds the name, a letter and a space; only began adds the touch id. For "B" a tap
    // with id 0 gives "Bb0 Be ". The handlers capture the fixture, so they must not be called
    // after it has gone.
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
    // T is asked first but declines, so its swallow flag has no effect and it never hears the end.
    // M claims the touch, so B hears nothing.
    EXPECT_EQ(log, "Tb0 Mb0 Me ");
}

TEST_F(Dispatch, MovedAndEndedGoToClaimersWithPreviousLocation) {
    Vec2 previous, now;
    addTouchListener(bottom, {.began = [](const Touch&) { return true; },
                              .moved = [&](const Touch& t) { previous = t.previousLocation; now = t.location; }});
    driver.drag({{10, 10}, {10, 26}}, 8);
    // The drag of 16 is made in moves of 8, from 10 to 18 to 26, so the last move comes from 18.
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
    // Touch 2 is not handed over when touch 1 ends: its whole life passes unheard, and B is free
    // again only for a new touch.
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
    // The first touch never gets its end, yet B takes the next one with the same id.
    EXPECT_EQ(log, "Bb0 Bb0 Be ");
    // The back press made while input was off is dropped, not kept for later.
    EXPECT_EQ(backs, 0);
    driver.back();
    EXPECT_EQ(backs, 1);
}

TEST_F(Dispatch, HandlerMayRemoveItsOwnNode) {
    // The node goes while its own handler is still running, so the dispatcher has to cope with
    // losing a listener in the middle of a call. The claim returned afterwards still counts.
    addTouchListener(middle, {.began = [this](const Touch&) { middle->removeFromParent(); return true; },
                              .swallow = true});
    addTouchListener(bottom, logger("B", true, false));
    driver.tap({1, 1});
    EXPECT_EQ(log, "");  // the claim swallowed this touch
    driver.tap({1, 1});
    EXPECT_EQ(log, "Bb0 Be ");
    // The removed node's listener went with it; only B's is left.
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
    // The last argument makes it swallow the key. T, above it, still hears.
    KeyListener* popUp = addBackKeyListener(middle, [this] { log += "M "; }, true);
    addBackKeyListener(top, [this] { log += "T "; });
    driver.back();
    EXPECT_EQ(log, "T M ");
    EventDispatcher::shared().removeListener(popUp);  // the pop-up closed
    log.clear();
    driver.back();
    EXPECT_EQ(log, "T B ");
}

namespace {

// A pop-up on the middle node that takes every touch, over a listener below that claims
// one touch at a time. Each case is a script: "open"/"close" the pop-up; "dN", "mN", "uN",
// "cN" for finger N going down, moving, lifting, cancelled.
struct EveryTouchCase {
    const char* name;
    const char* script;
    const char* heard;
};

// A finger belongs to whoever took it when it landed. In "d1 open d2 m1 u1 u2" finger 1 stays with
// B though the pop-up now lies above, and finger 2 goes to P. In "open d1 close m1 u1 d2 u2"
// finger 1 dies with P: B does not inherit it, and is free to take finger 2.
constexpr EveryTouchCase kEveryTouchCases[] = {
    {"first finger", "open d1 m1 u1", "Pb1 Pm1 Pe1 "},
    {"second finger while the first is held", "open d1 d2 m2 u2 m1 u1", "Pb1 Pb2 Pm2 Pe2 Pm1 Pe1 "},
    {"five fingers at once", "open d1 d2 d3 d4 d5 u3 u1 u5 u2 u4", "Pb1 Pb2 Pb3 Pb4 Pb5 Pe3 Pe1 Pe5 Pe2 Pe4 "},
    {"a finger down before it opened ends normally below", "d1 open d2 m1 u1 u2", "Bb1 Pb2 Bm1 Be1 Pe2 "},
    {"cancelled fingers", "open d1 d2 c2 c1", "Pb1 Pb2 Pc2 Pc1 "},
    {"a finger it held lifts after it closed: nobody hears the end", "open d1 close m1 u1 d2 u2", "Pb1 Bb2 Be2 "},
    {"closed, the listener below takes fingers one at a time again", "open close d1 d2 u2 u1", "Bb1 Be1 "},
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const EveryTouchCase& c, std::ostream* out) { *out << c.name; }

class EveryTouch : public Dispatch {
protected:
    // Unlike logger(), this adds the touch id to every touch event, since with several fingers
    // down the test must show whose end was heard.
    TouchHandlers numbered(const std::string& name, bool claim) {
        const auto say = [=, this](const char* what) {
            return [=, this](const Touch& t) { log += name + what + std::to_string(t.id) + " "; };
        };
        return {.began = [=, this](const Touch& t) { log += name + "b" + std::to_string(t.id) + " "; return claim; },
                .moved = say("m"), .ended = say("e"), .cancelled = say("c"),
                .hovered = [=, this](Vec2) { log += name + "h "; }};
    }
    void play(const std::string& script) {
        // Set by "open" and used by "close", so a script has to open the pop-up before closing it.
        TouchListener* popUp = nullptr;
        std::istringstream steps(script);
        for (std::string step; steps >> step;) {
            if (step == "open") {
                // It declines in began, yet takes the touch: every touch is its own.
                TouchHandlers handlers = numbered("P", false);
                handlers.takesEveryTouch = true;
                popUp = addTouchListener(middle, std::move(handlers));
            } else if (step == "close") {
                EventDispatcher::shared().removeListener(popUp);
            } else {
                const int id = std::stoi(step.substr(1));
                // Each finger has its own place, such as (30, 20) for finger 3. The nodes fill the
                // screen, so the place does not affect who hears it.
                const Vec2 at{float(10 * id), 20};
                switch (step[0]) {
                    case 'd': driver.touchDown(at, id); break;
                    case 'm': driver.touchMove(at + Vec2{0, 5}, id); break;
                    case 'u': driver.touchUp(at, id); break;
                    // Goes straight to the dispatcher, which takes the id before the position, the
                    // other way round from the driver.
                    case 'c': EventDispatcher::shared().touchCancelled(id, at); break;
                }
            }
        }
    }
};

class EveryTouchCases : public EveryTouch, public ::testing::WithParamInterface<EveryTouchCase> {};

}  // namespace

TEST_P(EveryTouchCases, APopUpTakesEveryFingerThatLandsWhileItListens) {
    addTouchListener(bottom, numbered("B", true));
    play(GetParam().script);
    EXPECT_EQ(log, GetParam().heard) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Dispatch, EveryTouchCases, ::testing::ValuesIn(kEveryTouchCases));

TEST_F(EveryTouch, ListenersAboveStillHearFirstAndPointerMovesStopAtThePopUp) {
    addTouchListener(bottom, numbered("B", true));
    TouchHandlers popUp = numbered("P", true);
    popUp.takesEveryTouch = true;
    addTouchListener(middle, std::move(popUp));
    addTouchListener(top, numbered("T", false));  // a button of the pop-up, say, missed
    driver.touchDown({5, 5}, 1);
    driver.touchDown({6, 6}, 2);
    driver.touchUp({5, 5}, 1);
    driver.touchUp({6, 6}, 2);
    driver.hover({7, 7});
    // T declines each finger, so it hears both begin but neither end. The pointer move reaches T
    // and then P, and B hears nothing at all.
    EXPECT_EQ(log, "Tb1 Pb1 Tb2 Pb2 Pe1 Pe2 Th Ph ");
}
