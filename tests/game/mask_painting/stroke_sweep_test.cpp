#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/mask_painting.h"
#include "scene/canvas.h"
#include "scene/node.h"

namespace {

using engine::Vec2;

struct StrokeCase {
    const char* name;
    Vec2 last, current;
    int stamps;
    float lastT;  // t of the last stamp
};

TEST(StrokeStamps, SpacingFollowsTheDistance) {
    const StrokeCase cases[] = {
        {"no move", {10, 10}, {10, 10}, 0, 0},
        {"exactly 2 points", {10, 10}, {12, 10}, 0, 0},
        {"2.5 points", {10, 10}, {10, 12.5f}, 2, 0.4f},
        {"just over 2", {0, 0}, {2.01f, 0}, 2, 1 / 2.01f},
        {"10.7 points", {100, 100}, {110.7f, 100}, 10, 9 / 10.7f},
        {"diagonal 5 points", {0, 0}, {3, 4}, 5, 4 / 5.0f},
    };
    const Vec2 offset{0, 50};
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2> stamps = strokeStampPositions(c.last, c.current, offset);
        ASSERT_EQ(static_cast<int>(stamps.size()), c.stamps);
        if (stamps.empty()) continue;
        EXPECT_FLOAT_EQ(stamps.front().x, c.last.x + offset.x);
        EXPECT_FLOAT_EQ(stamps.front().y, c.last.y + offset.y);
        const Vec2 expectedLast = c.last + (c.current - c.last) * c.lastT + offset;
        EXPECT_NEAR(stamps.back().x, expectedLast.x, 1e-4);
        EXPECT_NEAR(stamps.back().y, expectedLast.y, 1e-4);
    }
}

TEST(StrokeStamps, TwoAndAHalfPointsStampAtZeroAndPointFour) {
    const std::vector<Vec2> stamps = strokeStampPositions({0, 0}, {2.5f, 0}, {-80, 60});
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_FLOAT_EQ(stamps[0].x, -80);
    EXPECT_FLOAT_EQ(stamps[1].x, 1 - 80);  // t = 0.4 of 2.5 points
    EXPECT_FLOAT_EQ(stamps[1].y, 60);
}

TEST(StrokeStamps, SlowMovesAddUpToTheSameStampsAsAFastOne) {
    auto canvas = engine::Canvas::create(768, 1024);
    engine::Node space;
    Brush brush;
    brush.image = "brush.png";
    // 1 point per event: the stroke waits until it is longer than 2 points (3 here),
    // then stamps 3 and starts again from there.
    Vec2 last{100, 100};
    int drawn = 0;
    for (int i = 1; i <= 200; ++i) drawn += StampStroke(*canvas, space, brush, {0, 50}, last, {100.0f + i, 100});
    EXPECT_EQ(drawn, 198);
    EXPECT_FLOAT_EQ(last.x, 298);

    // More than 2 points per event: every event stamps, and the stroke follows the finger.
    last = {100, 100};
    drawn = 0;
    for (int i = 1; i <= 40; ++i) {
        drawn += StampStroke(*canvas, space, brush, {0, 50}, last, {100.0f + 5 * i, 100});
        EXPECT_FLOAT_EQ(last.x, 100.0f + 5 * i);
    }
    EXPECT_EQ(drawn, 200);
}

// Checkpoints of 30 x 30 points at x = 0, 40, 80, ... on one row, and a probe over them.
class Sweep : public ::testing::Test {
protected:
    Sweep() {
        for (int i = 0; i < 6; ++i) {
            auto node = std::make_unique<engine::Node>();
            node->setContentSize({30, 30});
            node->setAnchorPoint({0.5f, 0.5f});
            node->setPosition(40.0f * i, 0);
            node->setVisible(false);  // hidden checkpoints still have their box
            points.push_back(parent.addChild(std::move(node)));
        }
        probe.setContentSize({30, 30});
        probe.setAnchorPoint({0.5f, 0.5f});
    }
    bool sweepAt(Vec2 at, int threshold = 100) {
        probe.setPosition(at);
        return SweepCheckpoints(probe, points, counter, threshold);
    }

    engine::Node parent;
    engine::Node probe;
    std::vector<engine::Node*> points;
    int counter = 0;
};

TEST_F(Sweep, ACheckpointCountsOnceUntilItIsReset) {
    EXPECT_FALSE(sweepAt({0, 0}));
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(points[0]->opacity(), kCheckpointCovered);
    EXPECT_FALSE(sweepAt({0, 0}));
    EXPECT_EQ(counter, 1);
    ResetCheckpoints(points);
    EXPECT_EQ(points[0]->opacity(), kCheckpointUntouched);
    sweepAt({0, 0});
    EXPECT_EQ(counter, 2);
}

TEST_F(Sweep, ABoxThatMeetsTwoCheckpointsCoversBoth) {
    probe.setScale(3);  // 90 points wide: reaches the neighbours on both sides
    sweepAt({40, 0});
    EXPECT_EQ(counter, 3);
    sweepAt({0, 200});  // far above: nothing
    EXPECT_EQ(counter, 3);
}

TEST_F(Sweep, ReachingTheThresholdStopsTheSweepThere) {
    probe.setScale(20);  // meets all six
    EXPECT_TRUE(sweepAt({100, 0}, 4));
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(points[3]->opacity(), kCheckpointCovered);
    EXPECT_EQ(points[4]->opacity(), kCheckpointUntouched);
}

TEST_F(Sweep, TouchingEdgesCount) {
    sweepAt({70, 0});  // the probe (55 to 85) touches the box at x 40 (to 55) and overlaps the one at 80
    EXPECT_EQ(counter, 2);
}

}  // namespace
