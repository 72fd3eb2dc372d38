/*
 * Checks the back and elastic easing curves as plain functions of time, with no action or node
 * running them. The back curves are compared with a table of values; the elastic one is tested at
 * its ends and middle.
 */
#include <gtest/gtest.h>

#include "action/easing.h"

using namespace engine::easing;

TEST(Easing, CurvesAtKnownPoints) {
    struct Case {
        const char* name;
        double (*f)(double);
        double t, expected;
    };
    // Back out mirrors back in: -0.0802 at 0.3 pairs with 1 + 0.0802 at 0.7.
    const Case cases[] = {
        {"backIn start", backIn, 0.0, 0.0},
        {"backIn end", backIn, 1.0, 1.0},
        {"backIn dips below zero", backIn, 0.3, -0.0802},
        {"backOut end", backOut, 1.0, 1.0},
        {"backOut overshoots", backOut, 0.7, 1.0802},
        {"backInOut start", backInOut, 0.0, 0.0},
        {"backInOut middle", backInOut, 0.5, 0.5},
        {"backInOut end", backInOut, 1.0, 1.0},
        {"backInOut dips early", backInOut, 0.1, -0.0375},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.f(c.t), c.expected, 1e-3) << c.name;
}

TEST(Easing, ElasticInOutHitsEndsAndMiddleAndOvershoots) {
    EXPECT_DOUBLE_EQ(elasticInOut(0, 0.3), 0);
    EXPECT_DOUBLE_EQ(elasticInOut(1, 0.3), 1);
    EXPECT_NEAR(elasticInOut(0.5, 0.3), 0.5, 0.15);
    double highest = 0;
    // Sampled in steps of 0.01.
    for (double t = 0.5; t < 1; t += 0.01) highest = std::max(highest, elasticInOut(t, 0.3));
    EXPECT_GT(highest, 1.0);  // springs past the end before settling
}
