// The renderer on the offscreen driver: where quads land, how colours blend under the
// premultiplied convention, what batches together, scissors, stencils and targets.

#include <gtest/gtest.h>

#include "gfx/counters.h"
#include "gfx/render_target.h"
#include "gfx/screenshot.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "support/gl_fixture.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

using namespace gvtest;

class RenderTest : public GlTest {};

// The quad covers x 10 to 50 and y 20 to 60, so each source pixel becomes a 20 x 20 block. The
// colour probes lie 5 units in from the corners, outside the source pixels' centres, where linear
// filtering has no second colour to mix in.
TEST_F(RenderTest, ImageTopRowIsDrawnAtTheTopAndQuadsLandOnTheirRect) {
    // 2 x 2: red, green on top; blue, white below.
    const std::vector<std::uint8_t> px{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TexturePtr t = Texture::fromPixels(2, 2, px);
    ASSERT_TRUE(t && t->hasGL());
    const Image image = frame([&](RenderContext& c) {
        c.drawQuad(*t, Affine::translation({10, 20}), {0, 0, 40, 40}, t->uv(), kOpaqueWhite, kBlendNormal);
    });
    EXPECT_TRUE(near(at(image, 15, 55), kRed));
    EXPECT_TRUE(near(at(image, 45, 55), kGreen));
    EXPECT_TRUE(near(at(image, 15, 25), kBlue));
    EXPECT_TRUE(near(at(image, 45, 25), kOpaqueWhite));
    // One probe just beyond each edge. The right and top edges are exclusive, so pixel 50 in x and
    // pixel 60 in y are already background.
    EXPECT_TRUE(near(at(image, 9, 30), kBlackPixel));
    EXPECT_TRUE(near(at(image, 50, 30), kBlackPixel));
    EXPECT_TRUE(near(at(image, 30, 19), kBlackPixel));
    EXPECT_TRUE(near(at(image, 30, 60), kBlackPixel));
}

TEST_F(RenderTest, CornerQuadsAndSolidRectsUseTheirColour) {
    // Counter-clockwise from the bottom left, with y up. The white texture leaves the vertex
    // colour unchanged.
    const Vec2 corners[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const Image image = frame([&](RenderContext& c) {
        c.drawQuad(Texture::white(), corners, Texture::white().uv(), kGreen, kBlendNormal);
        c.drawRect(Affine::identity(), {60, 60, 10, 10}, kBlue);
    });
    EXPECT_TRUE(near(at(image, 20, 20), kGreen));
    EXPECT_TRUE(near(at(image, 65, 65), kBlue));
    EXPECT_TRUE(near(at(image, 45, 45), kBlackPixel));
}

// One quad drawn over a cleared frame. The texture colour is straight and the vertex colour
// premultiplied, so half opacity has to scale all four vertex channels.
struct BlendCase {
    const char* name;
    Color4B texture;      // straight alpha, as an image holds it
    Color4B vertex;       // premultiplied
    BlendFunc blend;
    Color4F background;
    Color4B expected;     // as read back
};

// In the first case white at alpha 128 becomes (128, 128, 128, 128) once premultiplied, and blue
// keeps 127/255 of itself: 128 + 127 = 255 in the blue channel. In the last case premultiplying by
// alpha 0 turns the red into 0, so even additive blending leaves the background as it was.
constexpr BlendCase kBlendCases[] = {
    {"half white over blue", {255, 255, 255, 128}, {255, 255, 255, 255}, kBlendNormal, {0, 0, 1, 1}, {128, 128, 255, 255}},
    {"half opacity red over black", {255, 0, 0, 255}, {128, 128, 128, 128}, kBlendNormal, {0, 0, 0, 1}, {128, 0, 0, 255}},
    {"tinted white", {255, 255, 255, 255}, {0, 255, 0, 255}, kBlendNormal, {0, 0, 0, 1}, {0, 255, 0, 255}},
    {"additive red on blue", {255, 0, 0, 255}, {255, 255, 255, 255}, kBlendAdditive, {0, 0, 1, 1}, {255, 0, 255, 255}},
    {"additive half red on black", {255, 0, 0, 128}, {255, 255, 255, 255}, kBlendAdditive, {0, 0, 0, 1}, {128, 0, 0, 255}},
    {"transparent pixels add nothing", {255, 0, 0, 0}, {255, 255, 255, 255}, kBlendAdditive, {0, 0, 1, 1}, {0, 0, 255, 255}},
};

TEST_F(RenderTest, PremultipliedBlendsGiveTheExpectedColours) {
    for (const BlendCase& bc : kBlendCases) {
        SCOPED_TRACE(bc.name);
        const TexturePtr t = solid(4, 4, bc.texture);
        const Image image = frame(
            [&](RenderContext& c) { c.drawQuad(*t, Affine::identity(), {0, 0, 32, 32}, t->uv(), bc.vertex, bc.blend); },
            bc.background);
        // The middle of the 32 x 32 quad, away from its edges.
        EXPECT_TRUE(near(at(image, 16, 16), bc.expected));
    }
}

TEST_F(RenderTest, InterleavedSmallTexturesShareOneDrawCall) {
    const Color4B colours[4] = {kRed, kGreen, kBlue, kOpaqueWhite};
    std::vector<TexturePtr> textures;
    for (const Color4B& c : colours) textures.push_back(solid(16, 16, c));
    // Equal GL names are the precondition for the single draw call below: quads can share a call
    // only while the bound texture stays the same.
    for (const auto& t : textures) EXPECT_EQ(t->glName(), textures[0]->glName()) << "one atlas page";

    frame([&](RenderContext& c) {
        // The texture changes with every quad, which would cost 400 calls if each had its own GL
        // texture. Positions reach 99 in both axes, so the 16-unit quads end at 115, inside the
        // 128-unit frame.
        for (int i = 0; i < 400; ++i) {
            const Texture& t = *textures[i % 4];
            c.drawQuad(t, Affine::translation({float(i % 100), float(i / 4)}), {0, 0, 16, 16}, t.uv(), kOpaqueWhite,
                       kBlendNormal);
        }
    });
    EXPECT_EQ(renderCounters().drawCalls, 1);
    // An upper bound, so a frame that finds the page already bound passes as well.
    EXPECT_LE(renderCounters().textureBinds, 1);
}

// Each quad differs from the one before it in blend or in texture, so none can join the previous
// batch: normal, additive, the large texture, and back to the atlas.
TEST_F(RenderTest, TextureBlendOrLargeImageChangesStartNewDrawCalls) {
    const TexturePtr small = solid(8, 8, kRed);
    // One pixel over the atlas limit in width is enough to give the image a texture of its own.
    const TexturePtr large = solid(kAtlasMaxImageSide + 1, 4, kGreen);
    ASSERT_TRUE(large);
    EXPECT_FALSE(large->inAtlas());
    EXPECT_TRUE(small->inAtlas());
    frame([&](RenderContext& c) {
        c.drawQuad(*small, Affine::identity(), {0, 0, 8, 8}, small->uv(), kOpaqueWhite, kBlendNormal);
        c.drawQuad(*small, Affine::identity(), {0, 0, 8, 8}, small->uv(), kOpaqueWhite, kBlendAdditive);
        c.drawQuad(*large, Affine::identity(), {0, 0, 8, 8}, large->uv(), kOpaqueWhite, kBlendAdditive);
        // Same texture and blend as the second quad, but drawing order has to hold, so it cannot
        // be merged back across the large one.
        c.drawQuad(*small, Affine::identity(), {0, 0, 8, 8}, small->uv(), kOpaqueWhite, kBlendAdditive);
    });
    EXPECT_EQ(renderCounters().drawCalls, 4);
}

// Neither quad may reach a batch. The count of 0 shows that they are skipped, which a black pixel
// alone would not, since a fully transparent quad leaves the screen black even when it is drawn.
TEST_F(RenderTest, SizeOnlyTexturesAndClearQuadsDrawNothing) {
    const TexturePtr sizeOnly = Texture::sizeOnly(8, 8);
    const Image image = frame([&](RenderContext& c) {
        c.drawQuad(*sizeOnly, Affine::identity(), {0, 0, 64, 64}, {}, kOpaqueWhite, kBlendNormal);
        c.drawRect(Affine::identity(), {0, 0, 64, 64}, {0, 0, 0, 0});
    });
    EXPECT_EQ(renderCounters().drawCalls, 0);
    EXPECT_TRUE(near(at(image, 10, 10), kBlackPixel));
}

TEST_F(RenderTest, AtlasSpaceIsReusedAfterTexturesDie) {
    const long before = Texture::liveCount();
    TexturePtr a = solid(100, 100, kRed);
    // Taken as a copy, because the texture is gone by the time it is compared.
    const UvRect uv = a->uv();
    // Drops the only reference, which destroys the texture and brings the live count back down.
    a.reset();
    EXPECT_EQ(Texture::liveCount(), before);
    // The same size as the freed texture, so it fits the same slot exactly.
    TexturePtr b = solid(100, 100, kBlue);
    EXPECT_EQ(b->uv(), uv) << "the freed slot is taken again";
}

TEST_F(RenderTest, NestedScissorsIntersect) {
    const Image image = frame([&](RenderContext& c) {
        c.pushScissor({10, 10, 60, 60});
        // The outer scissor spans 10 to 70 on both axes and this one x 40 to 120, y 0 to 50. The
        // larger of the starts and the smaller of the ends are what remain.
        c.pushScissor({40, 0, 80, 50});  // together: x 40..70, y 10..50
        c.drawRect(Affine::identity(), {0, 0, 128, 128}, kGreen);
        c.popScissor();
        // Popping must bring back the outer scissor, not switch scissoring off. This strip starts
        // at y 100, above the outer limit of 70, so red at (20, 110) would mean that the outer
        // scissor was lost.
        c.drawRect(Affine::identity(), {0, 100, 128, 28}, kRed);  // outside the outer scissor
        c.popScissor();
        c.drawRect(Affine::identity(), {0, 120, 8, 8}, kBlue);  // no scissor left
    });
    EXPECT_TRUE(near(at(image, 45, 15), kGreen));
    // The last pixel inside the common area; x 39 and y 50 below are the first ones outside it.
    EXPECT_TRUE(near(at(image, 69, 49), kGreen));
    EXPECT_TRUE(near(at(image, 39, 15), kBlackPixel));
    EXPECT_TRUE(near(at(image, 45, 50), kBlackPixel));
    EXPECT_TRUE(near(at(image, 71, 15), kBlackPixel));
    EXPECT_TRUE(near(at(image, 20, 110), kBlackPixel));
    EXPECT_TRUE(near(at(image, 4, 124), kBlue));
}

TEST_F(RenderTest, ExactFitStretchesDesignSpaceOverTheFrame) {
    // Called directly because the frame helper uses a design space equal to the frame. Scales are
    // 128 / 64 = 2 and 128 / 256 = 0.5, so the 32 x 128 rectangle becomes 64 x 64 pixels.
    ctx().beginFrame(kFrameSide, kFrameSide, {64, 256});  // x doubled, y halved
    ctx().clear({0, 0, 0, 1});
    ctx().drawRect(Affine::identity(), {0, 0, 32, 128}, kRed);
    ctx().endFrame();
    const Image image = ctx().readPixels();
    EXPECT_TRUE(near(at(image, 63, 63), kRed));
    EXPECT_TRUE(near(at(image, 65, 30), kBlackPixel));
    EXPECT_TRUE(near(at(image, 30, 65), kBlackPixel));
}

TEST_F(RenderTest, StencilShowsContentInsideOrOutsideTheMask) {
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        const Image image = frame([&](RenderContext& c) {
            // The order matters: what is drawn after beginClipMask shapes the mask, what follows
            // beginClippedContent is tested against it, and endClip lifts the clip.
            c.beginClipMask(1);
            c.drawRect(Affine::identity(), {20, 20, 40, 40}, kOpaqueWhite);
            c.beginClippedContent(inverted);
            c.drawRect(Affine::identity(), {0, 0, 128, 128}, kGreen);
            c.endClip();
            c.drawRect(Affine::identity(), {100, 100, 10, 10}, kRed);  // after the clip: unclipped
        });
        // White is expected nowhere. In the inverted case the inside stays black, which shows that
        // drawing the mask leaves no colour on the screen.
        const Color4B inside = inverted ? kBlackPixel : kGreen, outside = inverted ? kGreen : kBlackPixel;
        EXPECT_TRUE(near(at(image, 21, 21), inside));
        EXPECT_TRUE(near(at(image, 58, 58), inside));
        EXPECT_TRUE(near(at(image, 19, 40), outside));
        EXPECT_TRUE(near(at(image, 61, 40), outside));
        EXPECT_TRUE(near(at(image, 105, 105), kRed));
    }
}

// Green needs both clips: x below 64 from the outer mask, and y from 64 up because the inner mask
// is inverted.
TEST_F(RenderTest, NestedStencilsIntersect) {
    const Image image = frame([&](RenderContext& c) {
        c.beginClipMask(1);
        c.drawRect(Affine::identity(), {0, 0, 64, 128}, kOpaqueWhite);  // left half
        c.beginClippedContent(false);
        c.beginClipMask(1);
        c.drawRect(Affine::identity(), {0, 0, 128, 64}, kOpaqueWhite);  // bottom half
        c.beginClippedContent(true);                                   // ... inverted: top half
        c.drawRect(Affine::identity(), {0, 0, 128, 128}, kGreen);
        c.endClip();
        // Ending the inner clip must leave the outer one in force, so the blue strip appears at
        // (30, 10) but not at (100, 10).
        c.drawRect(Affine::identity(), {0, 0, 128, 20}, kBlue);  // the outer clip again
        c.endClip();
    });
    EXPECT_TRUE(near(at(image, 30, 100), kGreen));
    EXPECT_TRUE(near(at(image, 100, 100), kBlackPixel));
    // Inside the outer mask but also inside the inverted inner one, and above the blue strip, so
    // nothing reaches it.
    EXPECT_TRUE(near(at(image, 30, 40), kBlackPixel));
    EXPECT_TRUE(near(at(image, 30, 10), kBlue));
    EXPECT_TRUE(near(at(image, 100, 10), kBlackPixel));
}

TEST_F(RenderTest, TargetsHoldPremultipliedPixelsAndDrawUpright) {
    auto target = RenderTarget::create(32, 16);
    ASSERT_TRUE(target);
    // Into the target (world = target pixels): a half-transparent red top half.
    ctx().beginFrame(kFrameSide, kFrameSide, {float(kFrameSide), float(kFrameSide)});
    ctx().pushTarget(*target, Affine::identity());
    EXPECT_EQ(ctx().currentTarget(), target.get());
    ctx().clear({0, 0, 0, 0});
    // Premultiplied half-transparent red over y 8 to 16, the upper half of the target with y up.
    ctx().drawRect(Affine::identity(), {0, 8, 32, 8}, {128, 0, 0, 128});
    const Image inside = ctx().readPixels();
    ctx().popTarget();
    // Reading back divides by alpha, so 128 at alpha 128 returns as 255. Rows are indexed directly
    // here, without the helper that flips y, so row 2 is near the top.
    EXPECT_TRUE(near(inside.at(5, 2), {255, 0, 0, 128}));  // top rows first, straight alpha
    EXPECT_TRUE(near(inside.at(5, 12), {0, 0, 0, 0}));

    // The target's texture over a blue screen: red mixed in at the top only.
    ctx().clear({0, 0, 1, 1});
    const Texture& t = *target->texture();
    // Drawn at twice its size, so the red half lies at y 16 to 32. At y 28 the result is red 128
    // and blue 255 * 127 / 255 = 127; at y 4 the transparent half lets the blue through.
    ctx().drawQuad(t, Affine::identity(), {0, 0, 64, 32}, t.uv(), kOpaqueWhite, kBlendNormal);
    ctx().endFrame();
    const Image screen = ctx().readPixels();
    EXPECT_TRUE(near(at(screen, 10, 28), {128, 0, 127, 255}));
    EXPECT_TRUE(near(at(screen, 10, 4), kBlue));
}

// Copies are exact, and see a clear that is still waiting for its target's first drawing,
// even when the copy is made from inside another target.
TEST_F(RenderTest, CopiedTargetsHoldEveryPixelOfTheSourceIncludingAWaitingClear) {
    auto source = RenderTarget::create(16, 8), copy = RenderTarget::create(16, 8), inner = RenderTarget::create(4, 4);
    auto other = RenderTarget::create(8, 8);
    ASSERT_TRUE(source && copy && inner && other);
    ctx().beginFrame(kFrameSide, kFrameSide, {float(kFrameSide), float(kFrameSide)});
    ctx().pushTarget(*source, Affine::identity());
    ctx().clear({0, 0, 0, 0});
    // A translucent patch on a transparent ground gives the copy differing values in every channel
    // to carry over.
    ctx().drawRect(Affine::identity(), {3, 2, 5, 3}, {10, 20, 30, 40});
    const Image drawn = ctx().readPixels();
    ctx().popTarget();
    EXPECT_TRUE(ctx().copyPixels(*source, *copy));
    ctx().pushTarget(*copy, Affine::identity());
    // Exact equality is fair because both sides went through the same read-back, with the same
    // rounding.
    EXPECT_EQ(ctx().readPixels().pixels, drawn.pixels);
    ctx().popTarget();

    ctx().pushTarget(*source, Affine::identity());
    ctx().clear({0, 1, 0, 1});  // nothing drawn after it yet
    // Makes another target current while the source's clear is still waiting, so the copy has to
    // carry that clear out for a target that is not the current one.
    ctx().pushTarget(*inner, Affine::identity());
    EXPECT_TRUE(ctx().copyPixels(*source, *copy));
    ctx().popTarget();
    ctx().popTarget();
    ctx().pushTarget(*copy, Affine::identity());
    const Image copied = ctx().readPixels();
    ctx().popTarget();
    EXPECT_EQ(copied.at(0, 0), kGreen);
    // Row 5 from the top is y 2, inside the patch drawn earlier. A copy that missed the clear
    // would show the old colour here and a transparent pixel at (0, 0).
    EXPECT_EQ(copied.at(4, 5), kGreen);
    EXPECT_FALSE(ctx().copyPixels(*source, *other)) << "sizes differ";
    ctx().endFrame();
}

// There is no beginFrame here: pushing, clearing, reading and popping a target must work on their
// own, and the last pop must leave no target current.
TEST_F(RenderTest, TargetsWorkBetweenFrames) {
    auto target = RenderTarget::create(8, 8);
    ASSERT_TRUE(target);
    ctx().pushTarget(*target, Affine::identity());
    ctx().clear({0, 1, 0, 1});
    const Image pixels = ctx().readPixels();
    ctx().popTarget();
    EXPECT_TRUE(near(pixels.at(3, 3), kGreen));
    EXPECT_EQ(ctx().currentTarget(), nullptr);
}

TEST_F(RenderTest, ScreenshotIsTheFrameAsShownAndSavesAsPng) {
    frame([&](RenderContext& c) {
        // Over a fully transparent background this leaves alpha 100 in the upper half and 0 in the
        // lower.
        c.drawRect(Affine::identity(), {0, 64, 128, 64}, {0, 100, 0, 100}, kBlendAdditive);  // leaves alpha < 1
    }, {0, 0, 0, 0});
    const Image shot = captureScreen(ctx());
    ASSERT_EQ(shot.width, kFrameSide);
    // The colour stays as drawn and alpha becomes 255. Dividing by the stored alpha, as for a
    // target's pixels, would have turned green 100 into 255.
    EXPECT_TRUE(near(at(shot, 10, 100), {0, 100, 0, 255}));
    EXPECT_TRUE(near(at(shot, 10, 10), kBlackPixel));
    const std::string path = ::testing::TempDir() + "gv-shot.png";
    ASSERT_TRUE(saveScreenshot(ctx(), path));
    const auto bytes = Files::readFile(path);
    ASSERT_TRUE(bytes);
    const auto reloaded = decodePng(*bytes);
    ASSERT_TRUE(reloaded);
    // PNG is lossless and nothing was drawn between the two captures, so the saved file must match
    // exactly.
    EXPECT_EQ(reloaded->pixels, shot.pixels);
}

TEST_F(RenderTest, TexturesOfAReplacedRendererDrawNothing) {
    const TexturePtr old = solid(8, 8, kRed);
    ASSERT_NE(old->glName(), 0u);
    gl_->context = RenderContext::create();  // the old renderer goes after the new one exists
    ASSERT_NE(gl_->context, nullptr);
    // Destroying the old renderer comes second, so it must not clear the current pointer that the
    // new one has just set.
    EXPECT_EQ(RenderContext::current(), gl_->context.get());
    EXPECT_EQ(old->glName(), 0u) << "its GL name may belong to something else now";
    const TexturePtr fresh = solid(8, 8, kGreen);
    const Image image = frame([&](RenderContext& c) {
        // The old texture object is still alive and can be passed in, but with GL name 0 its quad
        // must be skipped without disturbing the fresh one after it.
        c.drawQuad(*old, Affine::identity(), {0, 0, 16, 16}, old->uv(), kOpaqueWhite, kBlendNormal);
        c.drawQuad(*fresh, Affine::translation({20, 0}), {0, 0, 16, 16}, fresh->uv(), kOpaqueWhite, kBlendNormal);
    });
    EXPECT_TRUE(near(at(image, 8, 8), kBlackPixel));
    EXPECT_TRUE(near(at(image, 28, 8), kGreen));
}

// Only decoding finds a body that is cut short or altered: reported once, with libpng's
// word for it; a whole image of the largest size the game can need still loads.
TEST_F(RenderTest, ImagesBrokenInTheirBodyAreReportedOnceAndTheLargestAllowedLoads) {
    TempFolder folder;
    Files::shared().setAssetRoots({folder.path()});
    TextureCache::shared().clear();
    const std::vector<std::uint8_t> png = encodePng(Image(600, 300));
    std::vector<std::uint8_t> altered = png;
    // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte CRC of the chunk before. The
    // 20th byte from the end therefore lies in that chunk's data, and the header stays intact.
    altered[altered.size() - 20] ^= 0xff;
    const auto put = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        writeText(folder / name, std::string(bytes.begin(), bytes.end()));
    };
    // Half of the file keeps the signature and header whole, so the damage shows only when the
    // pixels are decoded.
    put("cut.png", {png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)});
    put("altered.png", altered);
    put("largest.png", encodePng(Image(1536, 2560)));
    LogCapture log;
    // The cache is emptied after each pass, so the second pass asks for both files afresh. Still
    // only two log lines are allowed, so a report must be remembered beyond clear().
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(TextureCache::shared().get("cut.png"));
        EXPECT_FALSE(TextureCache::shared().get("altered.png"));
        TextureCache::shared().clear();
    }
    const TexturePtr largest = TextureCache::shared().get("largest.png");
    ASSERT_TRUE(largest);
    EXPECT_NE(largest->glName(), 0u);
    EXPECT_EQ(largest->size(), Size(1536, 2560));
    ASSERT_EQ(log.lines.size(), 2u) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.lines[0].starts_with("cannot decode asset cut.png: ")) << log.lines[0];
    EXPECT_TRUE(log.lines[1].starts_with("cannot decode asset altered.png: ")) << log.lines[1];
    // The cache and the asset roots are shared with other tests, so both are reset before the
    // temporary folder goes away.
    TextureCache::shared().clear();
    Files::shared().setAssetRoots({});
}

}  // namespace
}  // namespace engine
