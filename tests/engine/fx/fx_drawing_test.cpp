// Labels, bars and particles on the offscreen driver, read back pixel by pixel.

#include <gtest/gtest.h>

#include "base/random.h"
#include "fx_support.h"
#include "scene/label.h"
#include "scene/particle_system.h"
#include "scene/progress_bar.h"
#include "support/gl_fixture.h"

namespace engine {
namespace {

using namespace gvtest;

// Draws one node at a time into a small frame, using images and particle files written by the test
// itself.
class FxDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Both caches outlive a test, so they are emptied to have files of the same name read
        // anew.
        TextureCache::shared().clear();
        ParticleSystem::clearCache();
    }
    Image drawNode(Node& node) {
        // The identity transform makes the node's own position its place in the frame.
        return frame([&](RenderContext& c) { node.visit(c, Affine::identity(), 255, kWhite); });
    }
    fxtest::AssetFolder assets;
};

// Counts the red pixels of a row or a column of the frame.
int redRun(const Image& image, bool alongX, int fixed) {
    // Counts matches anywhere along the line, so a gap in the run shows only as a lower number.
    int count = 0;
    for (int i = 0; i < kFrameSide; ++i)
        if (near(alongX ? at(image, i, fixed) : at(image, fixed, i), kRed, 8)) ++count;
    return count;
}

TEST_F(FxDrawingTest, BarAt37PercentShows37PercentOfTheImageInBothDirections) {
    assets.write("bar.png", fxtest::solidPng(100, 100, kRed));
    const struct {
        const char* what;
        Vec2 midpoint, rate;
        bool alongX;
    } cases[] = {
        {"left to right", {0, 1}, {1, 0}, true},
        {"bottom to top", {1, 0}, {0, 1}, false},
    };
    for (const auto& c : cases) {
        auto bar = ProgressBar::create("bar.png");
        bar->setAnchorPoint({0, 0});
        // With the anchor in the corner, the 100-pixel image covers pixels 10 to 109 on both axes;
        // 37 % of it covers 10 to 46, and 47 is the first black one.
        bar->setPosition(10, 10);
        bar->setMidpoint(c.midpoint);
        // The bar shrinks along the axis with rate 1 and stays whole along the one with rate 0.
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(37);
        const Image image = drawNode(*bar);
        EXPECT_EQ(redRun(image, c.alongX, 50), 37) << c.what;
        EXPECT_EQ(redRun(image, !c.alongX, 20), 100) << c.what;  // the other axis is whole
        EXPECT_TRUE(near(at(image, 10, 10), kRed)) << c.what;    // grows from the bottom-left
        EXPECT_TRUE(near(c.alongX ? at(image, 47, 50) : at(image, 50, 47), kBlackPixel)) << c.what;
    }
}

TEST_F(FxDrawingTest, LabelDrawsItsTextWithOutlineAndRendersOnce) {
    assets.link("arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    auto label = Label::create("88", "arial.ttf", 60);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 255, 255}, 3);
    label->setPosition(64, 64);
    // Taken after the last setter and before the first draw, so the five draws themselves must add
    // no render.
    const int renders = label->renderCount();
    Image image;
    for (int i = 0; i < 5; ++i) image = drawNode(*label);
    EXPECT_EQ(label->renderCount(), renders);

    int white = 0, blue = 0;
    for (int y = 0; y < kFrameSide; ++y)
        for (int x = 0; x < kFrameSide; ++x) {
            const Color4B p = at(image, x, y);
            // The tolerance takes in nearly pure pixels; smooth edges that mix the two colours
            // count for neither.
            if (near(p, {255, 255, 255, 255}, 20)) ++white;
            if (near(p, {0, 0, 255, 255}, 20)) ++blue;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(blue, 200);
    // Nothing is drawn outside the label's box.
    const Rect box = label->boundingBox();
    EXPECT_TRUE(near(at(image, static_cast<int>(box.minX()) - 2, 64), kBlackPixel));
}

TEST_F(FxDrawingTest, ParticlesDrawWhereTheyAre) {
    // A fixed seed gives the same spread of particles on every run.
    Random::shared().seed(99);
    // One update of 1/60 s at 10000 a second would emit about 166 particles, so the maximum of 20
    // is reached at once. With no speed and a life of 2 s, they are all still where they started
    // when drawn.
    assets.write("burst.plist", fxtest::plist({
        {"maxParticles", fxtest::integer(20)},
        {"emissionRate", fxtest::real(10000)},
        {"particleLifespan", fxtest::real(2)},
        {"speed", fxtest::real(0)},
        {"sourcePositionVariancex", fxtest::real(20)},
        {"startParticleSize", fxtest::real(6)},
        {"finishParticleSize", fxtest::real(-1)},
        {"startColorRed", fxtest::real(1)},
        {"startColorAlpha", fxtest::real(1)},
        {"finishColorRed", fxtest::real(1)},
        {"finishColorAlpha", fxtest::real(1)},
        {"textureImageData", fxtest::text(fxtest::base64(fxtest::gzip(fxtest::solidPng(8, 8, {255, 255, 255, 255}))))},
    }));
    auto system = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(system->texture() && system->texture()->hasGL());
    system->setPosition(64, 64);
    system->update(1.0f / 60);
    ASSERT_EQ(system->particleCount(), 20);
    const Image image = drawNode(*system);
    for (const ParticleState& p : system->particles()) {
        // Particle positions are relative to the system, which stands at (64, 64); in world space
        // they are frame pixels.
        const Vec2 world = system->convertToWorldSpace(p.position);
        EXPECT_TRUE(near(at(image, static_cast<int>(world.x), static_cast<int>(world.y)), kRed, 8));
    }
    // Particles are 6 across and centred on y 64, so they end far below 90.
    EXPECT_TRUE(near(at(image, 64, 90), kBlackPixel));  // the spread is horizontal only
}

}  // namespace
}  // namespace engine
