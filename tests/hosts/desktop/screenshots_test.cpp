#include "screenshots.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ScreenshotSchedule, OneShotPerSceneOnceItsTransitionIsOver) {
    ScreenshotSchedule schedule;
    EXPECT_EQ(schedule.afterFrame(0, false, 0.0), std::nullopt);  // no scene yet
    EXPECT_EQ(schedule.afterFrame(1, false, 0.0167), "000-scene-0.02s.png");
    EXPECT_EQ(schedule.afterFrame(1, false, 0.03), std::nullopt);
    // A change with a transition: the shot waits until the new scene is fully in.
    EXPECT_EQ(schedule.afterFrame(2, true, 9.0), std::nullopt);
    EXPECT_EQ(schedule.afterFrame(2, true, 9.5), std::nullopt);
    EXPECT_EQ(schedule.afterFrame(2, false, 10.0), "001-scene-10.00s.png");
    // Two changes before the transition ends give one shot of the last scene.
    EXPECT_EQ(schedule.afterFrame(3, true, 11.0), std::nullopt);
    EXPECT_EQ(schedule.afterFrame(4, true, 11.5), std::nullopt);
    EXPECT_EQ(schedule.afterFrame(4, false, 12.5), "002-scene-12.50s.png");
    EXPECT_EQ(schedule.finalName(70), "003-end-70.00s.png");
}

}  // namespace
}  // namespace host
