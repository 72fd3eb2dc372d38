// A picture of the three effects together, for a person to look at: an outlined
// percentage label, a bar at 37 % and a star burst on a night sky. Saved when
// GV_SCREENSHOT_DIR names a folder; the checks run either way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/random.h"
#include "fx_support.h"
#include "gfx/render_context.h"
#include "gfx/screenshot.h"
#include "scene/label.h"
#include "scene/particle_system.h"
#include "scene/progress_bar.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "support/headless_gl.h"

namespace engine {
namespace {

constexpr int kWidth = 384, kHeight = 512;

// A soft round dot: white, alpha falling off from the centre.
std::vector<std::uint8_t> glowDotPng(int side) {
    Image image(side, side);
    const float r = side / 2.f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Measured from the pixel's centre: about 0 in the middle, 1 at the rim and more than
            // 1 in the corners, which the clamp below makes fully transparent.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const float a = std::clamp(1 - d, 0.f, 1.f);
            // Squaring makes the glow fall off faster: half way out, 0.5 becomes 0.25, an alpha of
            // 63.
            image.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * a * 255)});
        }
    return encodePng(image);
}

// A horizontal pumpkin-to-candy gradient with a lighter top half, as a bar's fill.
std::vector<std::uint8_t> barPng(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The left end is (255, 138, 31) and the colour nears (255, 111, 174) at the right; in
            // the lower half each channel is scaled by 0.8, so red is 204 there.
            const float t = static_cast<float>(x) / w, light = y < h / 2 ? 1.f : 0.8f;
            image.set(x, y, {static_cast<std::uint8_t>(255 * light), static_cast<std::uint8_t>((138 - 27 * t) * light),
                             static_cast<std::uint8_t>((31 + 143 * t) * light), 255});
        }
    return encodePng(image);
}

TEST(FxScreenshot, LabelBarAndBurst) {
    // Declared first so that it is destroyed last: the scene and its nodes go while the GL context
    // still exists.
    gvtest::HeadlessGl gl(gvtest::headlessWindow(kWidth, kHeight));
    ASSERT_TRUE(gl.window);
    RenderContext* ctx = gl.context.get();
    ASSERT_TRUE(ctx);

    fxtest::AssetFolder assets;
    assets.link("arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    assets.write("frame.png", fxtest::solidPng(260, 44, {42, 20, 51, 255}));
    assets.write("fill.png", barPng(248, 32));
    assets.write("glow.png", glowDotPng(32));
    // 600 particles a second for 0.2 s make 120, exactly the maximum. The shortest life is 1.2 -
    // 0.4 = 0.8 s.
    assets.write("stars.plist", fxtest::plist({
        {"emitterType", fxtest::integer(0)},       {"maxParticles", fxtest::integer(120)},
        {"emissionRate", fxtest::real(600)},       {"duration", fxtest::real(0.2)},
        {"particleLifespan", fxtest::real(1.2)},   {"particleLifespanVariance", fxtest::real(0.4)},
        {"angle", fxtest::real(90)},               {"angleVariance", fxtest::real(180)},
        {"speed", fxtest::real(160)},              {"speedVariance", fxtest::real(60)},
        {"gravityy", fxtest::real(-120)},          {"startParticleSize", fxtest::real(22)},
        {"startParticleSizeVariance", fxtest::real(8)}, {"finishParticleSize", fxtest::real(6)},
        {"startColorRed", fxtest::real(1)},        {"startColorGreen", fxtest::real(0.95)},
        {"startColorBlue", fxtest::real(0.6)},     {"startColorAlpha", fxtest::real(1)},
        {"startColorVarianceBlue", fxtest::real(0.4)},
        {"finishColorRed", fxtest::real(1)},       {"finishColorGreen", fxtest::real(0.43)},
        {"finishColorBlue", fxtest::real(0.68)},   {"finishColorAlpha", fxtest::real(0)},
        {"blendFuncSource", fxtest::integer(770)}, {"blendFuncDestination", fxtest::integer(1)},
        {"textureFileName", fxtest::text("glow.png")},
    }));

    Random::shared().seed(2024);
    auto scene = Scene::create();
    scene->setContentSize({kWidth, kHeight});
    auto* frame = scene->addChild(Sprite::create("frame.png"));
    frame->setPosition(192, 140);
    auto* bar = frame->addChild(ProgressBar::create("fill.png"));
    // The middle of the 260 x 44 frame, which leaves a border of 6 around the 248 x 32 fill.
    bar->setPosition(130, 22);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(37);
    auto* label = scene->addChild(Label::create("37%", "arial.ttf", 50));
    label->setPosition(192, 70);
    label->setTextColor({255, 244, 201, 255});
    label->enableOutline({42, 20, 51, 255}, 3);
    auto* burst = scene->addChild(ParticleSystem::create("stars.plist"));
    burst->setPosition(192, 330);
    // Runs 0.4 s by hand: emission has ended after 0.2 s and no particle has reached the end of
    // its life, so the check for more than 50 has plenty of room.
    for (int i = 0; i < 24; ++i) burst->update(1.0f / 60);
    ASSERT_GT(burst->particleCount(), 50);

    // Drawable and design size are the same, so one point is one pixel and the checks below can
    // use scene coordinates.
    ctx->beginFrame(kWidth, kHeight, {kWidth, kHeight});
    ctx->clear({29 / 255.f, 17 / 255.f, 64 / 255.f, 1});  // the night sky
    scene->visit(*ctx, Affine::identity(), 255, kWhite);
    ctx->endFrame();
    const Image shot = captureScreen(*ctx);
    ASSERT_EQ(shot.width, kWidth);

    // The bar's fill ends 37 % of the way along.
    const int row = kHeight - 1 - 140;
    // The fill is centred on x 192 and 248 wide, so it starts at 68; 37 % is 91.76, rounded to 92,
    // which ends it at 160.
    const int fillStart = 192 - 124, fillEnd = fillStart + static_cast<int>(std::lround(248 * 0.37));
    // Both checks stand two pixels off an edge, clear of any blending there. Past the end of the
    // fill, the frame sprite behind it shows.
    EXPECT_EQ(shot.at(fillStart + 2, row).r, 255);
    EXPECT_EQ(shot.at(fillEnd + 2, row), (Color4B{42, 20, 51, 255}));

    if (const char* dir = std::getenv("GV_SCREENSHOT_DIR")) {
        EXPECT_TRUE(saveScreenshot(*ctx, std::string(dir) + "/fx_label_bar_burst.png"));
    }
}

}  // namespace
}  // namespace engine
