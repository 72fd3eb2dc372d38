/*
 * Creates progress bars from small generated images and compares the visible rectangle with values
 * worked out by hand. The rate says how far each axis follows the percentage, and the midpoint
 * says where the space left over goes. The fixture supplies a 200 x 50 picture, so a shown width
 * of 74 means 37 %. The later tests cover a fresh bar, a picture that does not exist and a change
 * of picture on a bar already filled.
 */
#include "scene/progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fx_support.h"
#include "gfx/texture_cache.h"

using namespace engine;
using namespace fxtest;

namespace {

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache is shared by the whole program, so it is emptied before the picture is written
        // and nothing loaded by an earlier test is used.
        TextureCache::shared().clear();
        assets.write("bar.png", solidPng(200, 50, {255, 128, 0, 255}));
    }
    AssetFolder assets;
};

}  // namespace

// Each axis has the size full * (1 - rate + rate * fraction) and the origin (full - size) *
// midpoint. Right to left at 25 % gives a width of 50 and x = (200 - 50) * 1 = 150, while the
// height keeps its full 50 because its rate is 0.
TEST_F(ProgressBarTest, ShowsThePercentageFromTheMidpointAlongTheRate) {
    const struct {
        const char* what;
        Vec2 midpoint, rate;
        float percent;
        Rect shown;
    } cases[] = {
        {"left to right at 37 %", {0, 0}, {1, 0}, 37, {0, 0, 74, 50}},
        {"left to right, midpoint (0, 1)", {0, 1}, {1, 0}, 37, {0, 0, 74, 50}},
        {"bottom to top at 37 %", {0, 0}, {0, 1}, 37, {0, 0, 200, 18.5f}},
        {"bottom to top, midpoint (1, 0)", {1, 0}, {0, 1}, 37, {0, 0, 200, 18.5f}},
        {"right to left", {1, 0}, {1, 0}, 25, {150, 0, 50, 50}},
        {"top to bottom", {0, 1}, {0, 1}, 50, {0, 25, 200, 25}},
        {"from the centre out", {0.5f, 0.5f}, {1, 0}, 50, {50, 0, 100, 50}},
        {"both axes", {0, 0}, {1, 1}, 50, {0, 0, 100, 25}},
        {"empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 50}},
        {"full", {0, 0}, {1, 0}, 100, {0, 0, 200, 50}},
        {"below 0 is empty", {0, 0}, {1, 0}, -20, {0, 0, 0, 50}},
        {"above 100 is full", {0, 0}, {1, 0}, 250, {0, 0, 200, 50}},
        {"not a number is empty", {0, 0}, {1, 0}, NAN, {0, 0, 0, 50}},
    };
    for (const auto& c : cases) {
        auto bar = ProgressBar::create("bar.png");
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        const Rect r = bar->visibleRect();
        EXPECT_NEAR(r.minX(), c.shown.minX(), 1e-3f) << c.what;
        EXPECT_NEAR(r.minY(), c.shown.minY(), 1e-3f) << c.what;
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-3f) << c.what;
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-3f) << c.what;
        // Clamping is visible in the getter too: -20 and 250 come back within 0 to 100. NAN fails
        // both comparisons, so it must have been replaced when it was set.
        EXPECT_GE(bar->percentage(), 0) << c.what;
        EXPECT_LE(bar->percentage(), 100) << c.what;
    }
}

TEST_F(ProgressBarTest, TakesTheImageSizeAndCentreAnchor) {
    auto bar = ProgressBar::create("bar.png");
    EXPECT_EQ(bar->contentSize(), (Size{200, 50}));
    EXPECT_EQ(bar->anchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(bar->percentage(), 0);
    // No rate has been set here, so a width of 0 also shows that the default rate acts on x.
    EXPECT_EQ(bar->visibleRect().size.width, 0);

    auto missing = ProgressBar::create("no-such-bar.png");
    EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
    missing->setPercentage(50);
    EXPECT_EQ(missing->visibleRect().size.width, 0);
}

TEST_F(ProgressBarTest, ANewImageBringsItsOwnSizeAndKeepsTheFill) {
    assets.write("top.png", solidPng(100, 80, {0, 200, 80, 255}));
    auto bar = ProgressBar::create("bar.png");
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPosition({300, 400});
    bar->setPercentage(50);

    bar->setImage("top.png");
    EXPECT_EQ(bar->contentSize(), (Size{100, 80}));
    EXPECT_EQ(bar->sprite()->imageName(), "top.png");
    EXPECT_EQ(bar->percentage(), 50);
    // The rate (0, 1) outlives the change: the width is the full 100 and the height is 50 % of 80.
    // The old picture would have given 25.
    const Rect shown = bar->visibleRect();
    EXPECT_EQ(shown.size.width, 100);
    EXPECT_EQ(shown.size.height, 40);
    // Still centred where it stood.
    EXPECT_EQ(bar->position(), (Vec2{300, 400}));
    // Half of the new size; an anchor left over from the old picture would be (100, 25).
    EXPECT_EQ(bar->anchorPointInPoints(), (Vec2{50, 40}));

    bar->setImage("no-such-top.png");
    EXPECT_EQ(bar->contentSize(), (Size{0, 0}));
    EXPECT_EQ(bar->visibleRect().size.height, 0);
}
