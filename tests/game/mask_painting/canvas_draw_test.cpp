// The technique drawn for real: snapshot, erase strokes, reveal, on an offscreen context.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/mask_painting.h"
#include "gfx/image.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "scene/canvas.h"
#include "scene/clipping_node.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace {

using engine::Color4B;
using engine::Vec2;

class MaskPaintingDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl = std::make_unique<gvtest::HeadlessGl>(gvtest::headlessGameWindow());
        ASSERT_NE(gl->window, nullptr);
        ASSERT_NE(gl->context, nullptr);
    }
    static void TearDownTestSuite() { gl.reset(); }

    MaskPaintingDraw() {
        saveSolid("face.png", 200, 200, {200, 40, 40, 255});
        saveSolid("brush.png", 10, 10, {255, 255, 255, 255});
        engine::Files::shared().setAssetRoots({folder.path()});
        engine::TextureCache::shared().clear();

        layer = std::make_unique<engine::Layer>();
        auto canvas = engine::Canvas::create(768, 1024);
        canvas->setPosition(384, 512);
        maskCanvas = layer->addChild(std::move(canvas), 2);
        auto face = engine::Sprite::create("face.png");
        face->setPosition(384, 512);
        faceSprite = layer->addChild(std::move(face));
        layer->setScaleY(0.8f);  // the activities' squash
    }
    ~MaskPaintingDraw() override {
        layer.reset();
        engine::TextureCache::shared().clear();
    }

    void saveSolid(const char* name, int w, int h, Color4B colour) {
        engine::Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.set(x, y, colour);
        engine::savePng(image, folder / name);
    }
    // The canvas pixel under a point of the layer's space (rows run top down).
    Color4B at(const engine::Image& image, Vec2 p) {
        return image.at(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
    }

    inline static std::unique_ptr<gvtest::HeadlessGl> gl;
    gvtest::TempFolder folder;
    std::unique_ptr<engine::Layer> layer;
    engine::Canvas* maskCanvas = nullptr;
    engine::Sprite* faceSprite = nullptr;
};

TEST_F(MaskPaintingDraw, SnapshotHoldsTheNodesAtDesignSizeAndPutsTheSquashBack) {
    engine::Node* nodes[] = {faceSprite};
    SnapshotInto(*maskCanvas, *layer, nodes);
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f);
    const engine::Image pixels = maskCanvas->readPixels();
    ASSERT_FALSE(pixels.empty());
    // The 200-point face covers 284..484 on both axes of the canvas, unsquashed.
    EXPECT_EQ(at(pixels, {384, 512}).a, 255);
    EXPECT_EQ(at(pixels, {384, 605}).a, 255);
    EXPECT_EQ(at(pixels, {384, 620}).a, 0);
    EXPECT_EQ(at(pixels, {270, 512}).a, 0);
}

TEST_F(MaskPaintingDraw, EraseStrokePunchesHolesOnlyWhereStampsFellAndRevealClearsAll) {
    engine::Node* nodes[] = {faceSprite};
    SnapshotInto(*maskCanvas, *layer, nodes);
    Brush brush;
    brush.image = "brush.png";
    Vec2 last{320, 480};
    const int stamps = StampStroke(*maskCanvas, *layer, brush, {0, 50}, last, {440, 480});
    EXPECT_EQ(stamps, 120);

    const engine::Image pixels = maskCanvas->readPixels();
    EXPECT_EQ(at(pixels, {380, 530}).a, 0);    // under the stroke (y 480 + 50)
    EXPECT_EQ(at(pixels, {380, 541}).a, 255);  // beside it: the brush is 10 points tall
    EXPECT_EQ(at(pixels, {380, 480}).a, 255);  // the finger's own line: the offset moved the stamps
    EXPECT_EQ(at(pixels, {300, 530}).a, 255);  // before the stroke began

    RevealCanvas(*maskCanvas);
    const engine::Image cleared = maskCanvas->readPixels();
    EXPECT_EQ(at(cleared, {384, 512}).a, 0);
    EXPECT_EQ(at(cleared, {300, 530}).a, 0);
}

TEST_F(MaskPaintingDraw, SnapshotOntoDrawsOverWhatTheCanvasHolds) {
    maskCanvas->clear({0, 0, 1, 1});  // blue everywhere
    engine::Node* nodes[] = {faceSprite};
    SnapshotOnto(*maskCanvas, *layer, nodes);
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f);
    const engine::Image pixels = maskCanvas->readPixels();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(at(pixels, {384, 512}).r, 200);  // the face, at design size
    EXPECT_EQ(at(pixels, {384, 620}).b, 255);  // above it the blue is still there
    EXPECT_EQ(at(pixels, {384, 620}).a, 255);
}

TEST_F(MaskPaintingDraw, ATurnedStretchedBrushKeepsItsShapeInTheLayerUnderTheSquash) {
    maskCanvas->clear({1, 1, 1, 1});
    // A 10-point brush at scale 5 x 3 is a 50 x 30 rub; turned 45 degrees clockwise its
    // long axis runs from the upper left to the lower right (y upward).
    Brush brush;
    brush.image = "brush.png";
    brush.scaleX = 5;
    brush.scaleY = 3;
    brush.rotation = 45;
    const Vec2 centre{384, 500};
    const Vec2 stamp[] = {centre};
    StampAt(*maskCanvas, *layer, brush, stamp);
    const engine::Image pixels = maskCanvas->readPixels();
    ASSERT_FALSE(pixels.empty());
    const float d = 0.7071f;
    EXPECT_EQ(at(pixels, centre).a, 0);
    EXPECT_EQ(at(pixels, centre + Vec2{d, -d} * 22).a, 0);    // along the long axis, within 25
    EXPECT_EQ(at(pixels, centre + Vec2{-d, d} * 22).a, 0);
    EXPECT_EQ(at(pixels, centre + Vec2{d, d} * 22).a, 255);   // across it, past 15
    EXPECT_EQ(at(pixels, centre + Vec2{-d, -d} * 22).a, 255);
    EXPECT_EQ(at(pixels, centre + Vec2{d, d} * 11).a, 0);     // across it, within 15
    EXPECT_EQ(at(pixels, centre + Vec2{d, -d} * 29).a, 255);  // along it, past 25
    // Straight right the turned 30-point side reaches 15 / 0.707 = 21 points; a brush that
    // took its squash in screen space instead would reach only 17 here.
    EXPECT_EQ(at(pixels, centre + Vec2{19, 0}).a, 0);
    EXPECT_EQ(at(pixels, centre + Vec2{-19, 0}).a, 0);
    EXPECT_EQ(at(pixels, centre + Vec2{24, 0}).a, 255);
}

TEST_F(MaskPaintingDraw, PaintShowsThroughTheNailHoleAndNowhereElseUnderTheSquash) {
    saveSolid("nail.png", 100, 100, {255, 255, 255, 255});
    saveSolid("cover.png", 768, 1024, {0, 0, 255, 255});
    maskCanvas->clear({1, 0, 0, 1});  // paint everywhere on the canvas beneath
    engine::ClippingNode* overlay = nullptr;
    MaskSprite(*layer, overlay, "nail.png", {384, 512}, "cover.png", {384, 512});
    ASSERT_NE(overlay, nullptr);
    faceSprite->setVisible(false);

    // The screen as the layer shows it: a canvas of the whole window, in world space.
    auto screen = engine::Canvas::create(768, 1024);
    screen->setPosition(384, 512);
    screen->beginWithClear({0, 0, 0, 0});
    screen->visitInto(*layer);
    screen->end();
    const engine::Image pixels = screen->readPixels();
    ASSERT_FALSE(pixels.empty());
    // The nail is 100 x 100 at the centre of the layer: x 334 to 434, and, squashed about
    // y 512, y 472 to 552 on the screen.
    EXPECT_EQ(at(pixels, {384, 512}).r, 255);
    EXPECT_EQ(at(pixels, {430, 545}).r, 255);
    EXPECT_EQ(at(pixels, {384, 560}).b, 255);  // inside the unsquashed nail, outside the squashed one
    EXPECT_EQ(at(pixels, {384, 560}).r, 0);
    EXPECT_EQ(at(pixels, {440, 512}).b, 255);
    EXPECT_EQ(at(pixels, {200, 300}).b, 255);

    // A second call replaces the overlay rather than stacking another.
    engine::ClippingNode* first = overlay;
    MaskSprite(*layer, overlay, "nail.png", {384, 512}, "cover.png", {384, 512});
    EXPECT_NE(overlay, first);
    int overlays = 0;
    for (const auto& child : layer->children()) overlays += dynamic_cast<engine::ClippingNode*>(child.get()) ? 1 : 0;
    EXPECT_EQ(overlays, 1);
}

}  // namespace
