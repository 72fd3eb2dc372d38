/*
 * Checks the engine's actions by running them on nodes of a live scene under the shared director.
 * The fixture supplies a scene with one node; a test starts actions on it, moves time on through
 * the driver by frames or seconds, and reads back the node's properties or the number of live
 * actions. The cases cover the timing of chains, relative and absolute targets, huge repeat
 * counts, removal in mid-run, and stopping and cloning.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "action/action.h"
#include "sched/director.h"
#include "testing/driver.h"

using namespace engine;

namespace {

// A running scene with one node, stepped at 60 frames a second.
class Actions : public ::testing::Test {
protected:
    // The scene owns the node and `node` only points to it, so it must not be used once a test has
    // removed it.
    void SetUp() override {
        auto scene = Scene::create();
        node = scene->addChild(Node::create());
        Director::shared().runWithScene(std::move(scene));
    }
    testkit::Driver driver;
    Node* node = nullptr;
};

// Gives 0 for a node that is already idle. An action that never ends returns the limit, so the
// comparison fails instead of the test hanging.
int framesUntilIdle(testkit::Driver& d, Node* n, int limit = 100000) {
    int f = 0;
    while (isRunningAnyAction(n) && f < limit) {
        d.frames(1);
        ++f;
    }
    return f;
}

}  // namespace

TEST_F(Actions, ChainsEndWhereTheSumOfTheirDurationsSays) {
    struct Case {
        const char* name;
        std::function<ActionPtr()> make;
        int frames;
    };
    // Frames are seconds times 60, rounded up once for the whole chain: three delays of 0.11 s are
    // 19.8 frames, so 20, where rounding each 6.6 up to 7 would give 21.
    const Case cases[] = {
        {"0.3 s scale", [] { return scaleTo(0.3, 2.f); }, 18},
        {"a 0.3 s scale and back", [] { return sequence(scaleTo(0.3, 0.9f), scaleTo(0.3, 1.f)); }, 36},
        // Leftover time passes on: three 0.25 s steps are 45 frames, not 3 x 15 rounded up.
        {"three 0.25 s steps", [] { return sequence(delay(0.25), delay(0.25), delay(0.25)); }, 45},
        {"odd steps carry their remainder", [] { return sequence(delay(0.11), delay(0.11), delay(0.11)); }, 20},
        {"repeat 3 of 0.5 s", [] { return repeat(delay(0.5), 3); }, 90},
        {"repeat of 0 runs only the delay", [] { return sequence(delay(0.2), repeat(scaleTo(0.3, 2.f), 0)); }, 12},
        {"spawn lasts as long as its longest", [] { return spawn(delay(0.5), fadeTo(1.0, 0)); }, 60},
        {"zero-length steps take one frame", [] { return sequence(show(), place({1, 2})); }, 1},
        {"instant after a delay lands on its frame", [] { return sequence(delay(0.5), hide()); }, 30},
    };
    // The cases share one node, and each starts only after the one before has run out.
    for (const Case& c : cases) {
        runAction(node, c.make());
        EXPECT_EQ(framesUntilIdle(driver, node), c.frames) << c.name;
    }
}

TEST_F(Actions, ScaleInOutPassesThroughAndEndsExactly) {
    node->setScale(1);
    runAction(node, sequence(delay(0.2), repeat(sequence(scaleTo(0.3, 0.9f), scaleTo(0.3, 1.f)), 1)));
    // 0.2 s of delay and 0.3 s of scaling end right here, at the turning point of 0.9.
    driver.advance(0.5);
    EXPECT_NEAR(node->scaleX(), 0.9f, 1e-6);
    framesUntilIdle(driver, node);
    // Compared exactly: the last frame must land on the target itself, not on a rounded value near
    // it.
    EXPECT_EQ(node->scaleX(), 1.f);
    EXPECT_EQ(node->scaleY(), 1.f);
}

TEST_F(Actions, ByIsRelativeToIsAbsolute) {
    node->setPosition(10, 10);
    node->setRotation(350);
    node->setOpacity(100);
    runAction(node, spawn(moveBy(0.5, {5, -5}), rotateTo(0.5, 10), fadeTo(0.5, 200), scaleBy(0.5, 2.f)));
    framesUntilIdle(driver, node);
    EXPECT_EQ(node->position(), Vec2(15, 5));
    EXPECT_NEAR(node->rotation(), 370, 1e-3);  // the short way round: +20, not -340
    EXPECT_EQ(node->opacity(), 200);
    EXPECT_EQ(node->scaleX(), 2.f);
    // The move ends at the origin although it starts from (15, 5). The turn changes one axis only:
    // 370 - 360 is 10 for Y, while X stays at 370.
    runAction(node, sequence(moveTo(0.2, {0, 0}), rotateBy(0.2, 0, -360), tintTo(0.1, {10, 20, 30})));
    framesUntilIdle(driver, node);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    EXPECT_NEAR(node->rotationSkewY(), 10, 1e-3);
    EXPECT_NEAR(node->rotationSkewX(), 370, 1e-3);
    EXPECT_EQ(node->color(), (Color3B{10, 20, 30}));
}

TEST_F(Actions, JumpArcsAndLands) {
    node->setPosition(100, 100);
    runAction(node, jumpBy(1.0, {0, 0}, 60, 1));
    // Half of a single jump is its top: 100 + 60 is 160.
    driver.advance(0.5);
    EXPECT_NEAR(node->position().y, 160, 0.5);
    framesUntilIdle(driver, node);
    EXPECT_EQ(node->position(), Vec2(100, 100));
}

TEST_F(Actions, RepeatCountIsUnsigned) {
    int calls = 0;
    // As an unsigned count -2 is 4,294,967,294; read as signed it would be below zero.
    runAction(node, repeat(sequence(delay(0.1), callFunc([&] { ++calls; })), static_cast<std::uint32_t>(-2)));
    driver.advance(10);
    // 10 s hold 100 passes of 0.1 s; one is allowed to be late.
    EXPECT_GE(calls, 99);
    EXPECT_TRUE(isRunningAnyAction(node));  // 4,294,967,294 passes take a while
}

TEST_F(Actions, ZeroLengthRepeatsDoNotStallAFrame) {
    int calls = 0;
    // The callback takes no time, so without a limit of one pass per frame the first frame would
    // try to run 4,294,967,295 of them.
    runAction(node, repeat(callFunc([&] { ++calls; }), static_cast<std::uint32_t>(-1)));
    driver.frames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(Actions, RemovalInsideACallbackIsSafeAndEndsTheRun) {
    // Counts the steps behind each removal; none of them may run.
    int after = 0;
    auto* child = node->addChild(Node::create());
    runAction(child, sequence(callFunc([&] { child->removeFromParent(); }), callFunc([&] { ++after; })));
    runAction(node, sequence(delay(0.1), callFunc([&] { stopAllActions(node); }), callFunc([&] { ++after; })));
    driver.advance(0.5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(isRunningAnyAction(node));
    // Covers the child's run as well, without touching the child, which has been removed.
    EXPECT_EQ(liveActionCount(), 0u);
}

TEST_F(Actions, RemoveSelfReleasesActionsOfTheSubtree) {
    auto* child = node->addChild(Node::create());
    // Never ends by itself, so a live count of 0 shows that removing the parent released it.
    runAction(child, repeatForever(rotateBy(1, 90)));
    runAction(node, sequence(delay(0.1), removeSelf()));
    driver.advance(0.2);
    EXPECT_EQ(liveActionCount(), 0u);
    // Asks the scene, because `node` has removed itself.
    EXPECT_TRUE(Director::shared().runningScene()->children().empty());
}

TEST_F(Actions, ActionsWaitForTheirNodeToEnterTheScene) {
    auto loose = Node::create();
    runAction(loose.get(), moveBy(0.1, {10, 0}));
    driver.advance(0.5);
    // Five times the action's length has passed, yet it has not begun, as the node is in no scene.
    EXPECT_EQ(loose->position().x, 0);
    Node* placed = node->addChild(std::move(loose));
    driver.advance(0.2);
    EXPECT_EQ(placed->position().x, 10);
}

TEST_F(Actions, StopByTagAndCloneAreIndependent) {
    auto a = sequence(moveBy(0.5, {10, 0}), moveBy(0.5, {10, 0}));
    a->setTag(7);
    // Cloned before the original is moved into runAction.
    auto copy = a->clone();
    runAction(node, std::move(a));
    auto* other = node->addChild(Node::create());
    runAction(other, std::move(copy));
    driver.advance(0.25);
    stopActionByTag(node, 7);
    driver.advance(2);
    // 0.25 s is half of the first 10 units, so 5. The copy on the other node is not stopped and
    // covers both moves, 20 in all.
    EXPECT_NEAR(node->position().x, 5, 0.2);
    EXPECT_EQ(other->position().x, 20);
}
