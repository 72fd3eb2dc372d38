// The technique drawn for real: snapshot, erase strokes, reveal, on an offscreen context.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/mask_painting.h"
#include "gfx/image.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "scene/canvas.h"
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

}  // namespace
