/*
 * Checks the clocks against what the test itself can observe: monotonic readings must not step
 * backwards and must cover a known sleep, and the system time must lie between two calls of
 * std::time.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace engine {
namespace {

TEST(Clock, MonotonicTimeNeverGoesBackAndFollowsRealTime) {
    const double start = Clock::nowSeconds();
    double last = start;
    for (int i = 0; i < 10000; ++i) {
        const double now = Clock::nowSeconds();
        ASSERT_GE(now, last);
        last = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(Clock::nowSeconds() - start, 0.020);
}

TEST(Clock, SystemTimeIsSecondsSinceTheEpoch) {
    // Two readings bracket the tested one, so the second may change in between.
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = Clock::systemSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace
}  // namespace engine
