// The drawing nodes on the offscreen driver, read back pixel by pixel: sprites,
// canvases, stencil clipping and the director's frame with its transitions.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "gfx/counters.h"
#include "platform/files.h"
#include "scene/canvas.h"
#include "scene/clipping_node.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "sched/director.h"
#include "support/gl_fixture.h"

namespace engine {
namespace {

using namespace gvtest;

// Draws single nodes through the shared GL fixture. Points passed to at(image, x, y) count y
// upwards as the design does, while Image's own at(x, y) has row 0 at the top.
class DrawingTest : public GlTest {
protected:
    Image drawNode(Node& node) {
        // Identity, 255 and white are the neutral starting values, so the node's own transform,
        // opacity and colour alone decide the pixels.
        return frame([&](RenderContext& c) { node.visit(c, Affine::identity(), 255, kWhite); });
    }
};

// The pixels a node covers, as design rectangles (x0, y0)-(x1, y1), edges exclusive.
struct Covered {
    // With exclusive ends the last covered pixel is (x1 - 1, y1 - 1). The plain 8 x 4 image
    // centred on (20, 30) covers x 16 to 23 and y 28 to 31.
    int x0, y0, x1, y1;
};

// The anchor is a fraction of the image's size and the rotation is in degrees. Anchor (1, 1) puts
// the top-right corner on (20, 30), giving 12..20 by 26..30; a quarter turn swaps the sides,
// giving 18..22 by 26..34.
struct PlacementCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scale;
    float rotation;
    Covered covered;
};

// An 8 x 4 image.
constexpr PlacementCase kPlacements[] = {
    {"centre anchor", {20, 30}, {0.5f, 0.5f}, 1, 0, {16, 28, 24, 32}},
    {"scaled about the anchor", {20, 30}, {0.5f, 0.5f}, 2, 0, {12, 26, 28, 34}},
    {"turned a quarter", {20, 30}, {0.5f, 0.5f}, 1, 90, {18, 26, 22, 34}},
    {"bottom-left anchor", {20, 30}, {0, 0}, 1, 0, {20, 30, 28, 34}},
    {"top-right anchor", {20, 30}, {1, 1}, 1, 0, {12, 26, 20, 30}},
};

TEST_F(DrawingTest, SpriteLandsWhereItsTransformSays) {
    const TexturePtr red = solid(8, 4, kRed);
    for (const PlacementCase& pc : kPlacements) {
        SCOPED_TRACE(pc.name);
        auto sprite = Sprite::createWithTexture(red);
        sprite->setPosition(pc.position);
        sprite->setAnchorPoint(pc.anchor);
        sprite->setScale(pc.scale);
        sprite->setRotation(pc.rotation);
        const Image image = drawNode(*sprite);
        const Covered& c = pc.covered;
        // Two opposite corners must be red and the pixel just beyond each of the four edges black,
        // so a sprite that is one pixel too large, too small or shifted fails.
        EXPECT_TRUE(near(at(image, c.x0, c.y0), kRed));
        EXPECT_TRUE(near(at(image, c.x1 - 1, c.y1 - 1), kRed));
        EXPECT_TRUE(near(at(image, c.x0 - 1, c.y0), kBlackPixel));
        EXPECT_TRUE(near(at(image, c.x1, c.y1 - 1), kBlackPixel));
        EXPECT_TRUE(near(at(image, c.x0, c.y0 - 1), kBlackPixel));
        EXPECT_TRUE(near(at(image, c.x1 - 1, c.y1), kBlackPixel));
    }
}

TEST_F(DrawingTest, FlipsAndTextureRectsPickTheRightPixels) {
    // 4 x 2: left half red, right half green; the top row's green is blue instead.
    std::vector<std::uint8_t> px;
    // The first row is the top one, as the pixels go to the texture from the top down.
    const Color4B rows[2][4] = {{kRed, kRed, kBlue, kBlue}, {kRed, kRed, kGreen, kGreen}};
    for (const auto& row : rows)
        for (const Color4B& c : row) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    const TexturePtr t = Texture::fromPixels(4, 2, px);

    auto sprite = Sprite::createWithTexture(t);
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(16);  // 64 x 32: left 0..32, right 32..64; top row y 16..32
    Image image = drawNode(*sprite);
    // Each image pixel is now a 16 x 16 block. Point (8, 4) lies in the first column of the bottom
    // row, (56, 4) in the last column of that row and (56, 28) in the last column of the top row.
    EXPECT_TRUE(near(at(image, 8, 4), kRed));
    EXPECT_TRUE(near(at(image, 56, 4), kGreen));
    EXPECT_TRUE(near(at(image, 56, 28), kBlue));

    // With both flips column c shows column 3 - c and the rows change places, so the point (8, 4)
    // now shows the top row's last pixel, which is blue.
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    image = drawNode(*sprite);
    EXPECT_TRUE(near(at(image, 8, 4), kBlue));
    EXPECT_TRUE(near(at(image, 8, 28), kGreen));
    EXPECT_TRUE(near(at(image, 56, 4), kRed));

    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    // The rectangle is x, y, width and height in image pixels, with y counted from the top. The
    // content size follows it, unscaled; on screen it is 32 x 16, so x 33 lies just outside.
    sprite->setTextureRect({2, 0, 2, 1});  // the top row's right half
    EXPECT_EQ(sprite->contentSize(), Size(2, 1));
    image = drawNode(*sprite);
    EXPECT_TRUE(near(at(image, 16, 8), kBlue));
    EXPECT_TRUE(near(at(image, 33, 8), kBlackPixel));
}

TEST_F(DrawingTest, TintAndOpacityCascadeFromParents) {
    auto parent = Node::create();
    parent->setOpacity(128);
    auto* sprite = parent->addChild(Sprite::createWithTexture(solid(4, 4, {255, 255, 255, 255})));
    sprite->setColor({255, 0, 255});
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(8);
    const Image image = drawNode(*parent);
    // White tinted magenta gives (255, 0, 255), and the parent's opacity of 128 over black leaves
    // 255 * 128 / 255 = 128 in red and blue.
    EXPECT_TRUE(near(at(image, 16, 16), {128, 0, 128, 255}));
}

TEST_F(DrawingTest, MissingImageGivesAnEmptySpriteThatDrawsNothing) {
    auto sprite = Sprite::create("no/such/image.png");
    // A missing file still gives a node, with no size and the usual centre anchor, so a scene can
    // place it like any other sprite.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), Size(0, 0));
    EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
    drawNode(*sprite);
    EXPECT_EQ(renderCounters().drawCalls, 0);
}

TEST_F(DrawingTest, ManySpritesOfSmallImagesGoOutInOneDrawCall) {
    std::vector<TexturePtr> textures{solid(10, 10, kRed), solid(12, 12, kGreen), solid(14, 14, kBlue)};
    auto root = Node::create();
    for (int i = 0; i < 300; ++i) {
        // Consecutive sprites use different images, and each has its own place and angle. A
        // renderer that started a new call at each change of texture or transform would need far
        // more than one.
        auto* s = root->addChild(Sprite::createWithTexture(textures[i % 3]), i % 5);
        s->setPosition(float(i % 128), float(i / 3));
        s->setRotation(float(i));
    }
    drawNode(*root);
    EXPECT_EQ(renderCounters().drawCalls, 1);
}

// --- canvases -----------------------------------------------------------------------

// A 32 x 32 canvas centred at (64, 64): its pixels are the design square 48..80.
std::unique_ptr<Canvas> centredCanvas() {
    // The canvas's left edge is at x 48 and its top edge at y 80. A design point (x, y) is
    // therefore canvas column x - 48 and row 80 - y: (60, 64) is pixel (12, 16).
    auto canvas = Canvas::create(32, 32);
    canvas->setPosition(64, 64);
    return canvas;
}

// The position is in design coordinates, not canvas pixels. At (60, 64) a brush of side 8 covers x
// 56..64 and y 60..68, which is columns 8..16 and rows 12..20 of the centred canvas.
std::unique_ptr<Sprite> brush(Color4B color, Vec2 at, BlendFunc blend, int side = 8) {
    auto b = Sprite::createWithTexture(solid(side, side, color));
    b->setPosition(at);
    b->setBlendFunc(blend);
    return b;
}

TEST_F(DrawingTest, EraseStampPunchesAHoleWithTheBrushAlpha) {
    auto canvas = centredCanvas();
    canvas->beginWithClear({1, 0, 0, 1});
    auto soft = brush({255, 255, 255, 128}, {60, 64}, kBlendErase);
    auto hard = brush({255, 255, 255, 255}, {72, 64}, kBlendErase);
    canvas->stamp(*soft);
    canvas->stamp(*hard);
    canvas->end();
    EXPECT_FALSE(canvas->isOpen());
    const Image pixels = canvas->readPixels();
    ASSERT_EQ(pixels.width, 32);
    // The soft brush takes 128 of the 255 alpha and leaves 127. Red stays at 255, so the read-back
    // gives straight colour; premultiplied, red would have dropped to 127 too.
    EXPECT_TRUE(near(pixels.at(12, 16), {255, 0, 0, 127}));  // half erased: still red, half there
    EXPECT_EQ(pixels.at(24, 16).a, 0);                       // fully erased
    EXPECT_TRUE(near(pixels.at(2, 2), kRed));                // untouched
}

TEST_F(DrawingTest, PremultipliedPaintLaysColourOver) {
    auto canvas = centredCanvas();
    canvas->beginWithClear({0, 0, 0, 0});
    auto green = brush({0, 255, 0, 128}, {64, 64}, kBlendPremultipliedPaint, 16);
    auto blue = brush({0, 0, 255, 255}, {72, 64}, kBlendPremultipliedPaint);
    canvas->stamp(*green);
    canvas->stamp(*blue);
    canvas->end();
    const Image pixels = canvas->readPixels();
    // Green covers columns 8..24 and blue 20..28, so column 10 is green alone. Laid on an empty
    // canvas, half-opaque paint must keep its full 255 of green beside an alpha of 128.
    EXPECT_TRUE(near(pixels.at(10, 16), {0, 255, 0, 128}));
    EXPECT_TRUE(near(pixels.at(24, 16), kBlue));
    EXPECT_EQ(pixels.at(1, 1).a, 0);
}

TEST_F(DrawingTest, CanvasShowsWhatTheScreenShowsThereAndDrawsUpright) {
    auto scene = Node::create();
    auto* canvas = scene->addChild(centredCanvas());
    // A sprite of the scene at the canvas's top edge, drawn in through its own transform.
    auto* holder = scene->addChild(Node::create());
    holder->setPosition(10, 20);
    auto* red = holder->addChild(Sprite::createWithTexture(solid(32, 8, kRed)));
    red->setPosition(54, 56);  // world (64, 76): the canvas's top 8 rows
    red->setVisible(true);
    // Opened without a clear: the alpha of 0 expected further down also shows that a new canvas
    // starts out empty.
    canvas->begin();
    // The holder's offset has to count here. With the red's own position alone it would cover y
    // 52..60, and the canvas pixel (16, 20), expected to be empty, would be red.
    canvas->visitInto(*red);
    canvas->end();
    // Hides the original, so that any red on the screen can only come from the canvas.
    holder->setVisible(false);

    const Image canvasPixels = canvas->readPixels();
    EXPECT_TRUE(near(canvasPixels.at(16, 2), kRed));
    EXPECT_EQ(canvasPixels.at(16, 20).a, 0);

    const Image screen = drawNode(*scene);
    EXPECT_TRUE(near(at(screen, 64, 77), kRed));
    EXPECT_TRUE(near(at(screen, 64, 60), kBlackPixel));
}

TEST_F(DrawingTest, SavedCanvasReloadsWithTheSamePixels) {
    auto canvas = centredCanvas();
    canvas->beginWithClear({0.2f, 0.4f, 0.6f, 1});
    // An alpha of 100 leaves the canvas partly transparent there, which is where a wrong
    // conversion between straight and premultiplied colour would change the saved pixels.
    auto erase = brush({255, 255, 255, 100}, {56, 56}, kBlendErase);
    auto paint = brush({255, 200, 0, 160}, {70, 70}, kBlendNormal);
    canvas->stamp(*erase);
    canvas->stamp(*paint);
    canvas->end();
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::string path = (std::filesystem::temp_directory_path() / ("gv-canvas-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(canvas->saveToFile(path));
    const auto bytes = Files::readFile(path);
    // Removed before the result is checked, so a failed read or decode does not leave the file
    // behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(bytes);
    const auto reloaded = decodePng(*bytes);
    ASSERT_TRUE(reloaded);
    // PNG is lossless, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(reloaded->pixels, canvas->readPixels().pixels);
    EXPECT_FALSE(canvas->saveToFile("/nonexistent-folder/x.png"));
}

// --- clipping ---------------------------------------------------------------------

// 8 x 8: an opaque 4 x 4 centre in a ring of alpha 64.
TexturePtr ringedSquare() {
    Image image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool centre = x >= 2 && x < 6 && y >= 2 && y < 6;
            // Alpha 64 is about 0.25 of full, so a threshold of 0.5 keeps the centre and drops the
            // ring.
            image.set(x, y, {255, 255, 255, std::uint8_t(centre ? 255 : 64)});
        }
    return Texture::fromImage(image);
}

std::unique_ptr<ClippingNode> clipOverGreen(float threshold, bool inverted) {
    auto stencil = Sprite::createWithTexture(ringedSquare());
    stencil->setPosition(64, 64);
    stencil->setScale(4);  // 48..80, the opaque centre 56..72
    auto clip = ClippingNode::create(std::move(stencil));
    clip->setAlphaThreshold(threshold);
    clip->setInverted(inverted);
    // The green fills the whole 128 x 128 frame from its bottom-left corner, so wherever it is
    // absent the stencil has cut it away.
    auto* content = clip->addChild(Sprite::createWithTexture(solid(4, 4, kGreen)));
    content->setAnchorPoint({0, 0});
    content->setScale(32);
    return clip;
}

TEST_F(DrawingTest, InvertedStencilWithThresholdHidesExactlyTheOpaquePixels) {
    auto clip = clipOverGreen(0.5f, true);
    const Image image = drawNode(*clip);
    EXPECT_TRUE(near(at(image, 57, 57), kBlackPixel));
    EXPECT_TRUE(near(at(image, 70, 70), kBlackPixel));
    // Points 53 and 74 lie in the ring on either side of the opaque 56..72. Inverted, the content
    // shows wherever the stencil does not count, so (10, 10), far outside the quad, is green as
    // well.
    EXPECT_TRUE(near(at(image, 53, 64), kGreen)) << "the faint ring does not count";
    EXPECT_TRUE(near(at(image, 74, 64), kGreen));
    EXPECT_TRUE(near(at(image, 10, 10), kGreen));
}

TEST_F(DrawingTest, StencilWithoutThresholdCountsItsWholeQuad) {
    // A threshold of 1 means no alpha test: the faint ring counts as fully as the centre, so the
    // shape is the whole square 48..80 and (49, 49) is inside.
    auto clip = clipOverGreen(1, false);
    clip->setOpacity(0);  // a faded clip still clips by its stencil's shape; content hidden
    Image image = drawNode(*clip);
    EXPECT_TRUE(near(at(image, 49, 49), kBlackPixel));
    clip->setOpacity(255);
    image = drawNode(*clip);
    EXPECT_TRUE(near(at(image, 49, 49), kGreen));
    EXPECT_TRUE(near(at(image, 64, 64), kGreen));
    // 47 and 80 are the first columns outside the square on either side.
    EXPECT_TRUE(near(at(image, 47, 64), kBlackPixel));
    EXPECT_TRUE(near(at(image, 80, 64), kBlackPixel));
}

// --- the director's frame -----------------------------------------------------------

std::unique_ptr<Scene> filledScene(Color4B color) {
    // The 4 x 4 fill scaled by 32 is 128 x 128 and centred, so the scene has one colour from
    // corner to corner and any other colour comes from the transition.
    auto scene = Scene::create();
    auto* fill = scene->addChild(Sprite::createWithTexture(solid(4, 4, color)));
    fill->setPosition(64, 64);
    fill->setScale(32);
    return scene;
}

// Two opposite corners are enough to tell an even fade, where both match, from the tiled one,
// where they differ.
struct TransitionCase {
    const char* name;
    Transition transition;
    double at;  // seconds into a 1-second transition
    Color4B bottomLeft, topRight;
};

const TransitionCase kTransitions[] = {
    {"fade: outgoing darkening", Transition::fade(1), 0.25, {128, 0, 0, 255}, {128, 0, 0, 255}},
    {"fade: incoming brightening", Transition::fade(1), 0.75, {0, 128, 0, 255}, {0, 128, 0, 255}},
    {"cross-fade halfway", Transition::crossFade(1), 0.5, {128, 127, 0, 255}, {128, 127, 0, 255}},
    // A tile fades over 0.35 of the transition, the top-right one first, the bottom-left one
    // from 0.65 on.
    {"tiles uncovering from the top-right", Transition::tiledFadeFromTopRight(1), 0.4, kRed, kGreen},
};

TEST_F(DrawingTest, DirectorDrawsTransitionsBetweenScenes) {
    Director& director = Director::shared();
    for (const TransitionCase& tc : kTransitions) {
        SCOPED_TRACE(tc.name);
        // The director is shared, so each case first drops the scenes and the transition the one
        // before left half done.
        director.reset();
        director.setDesignResolution({128, 128});
        director.setFrameSize({128, 128});
        director.runWithScene(filledScene(kRed));
        director.replaceScene(filledScene(kGreen), tc.transition);
        // A step of no time starts the queued change without using up any of it, so the next step
        // lands exactly tc.at seconds in.
        director.step(0);  // the change takes effect
        ASSERT_TRUE(director.isInTransition());
        director.step(tc.at);
        director.draw(ctx());
        const Image image = ctx().readPixels();
        EXPECT_TRUE(near(at(image, 2, 2), tc.bottomLeft, 4));
        EXPECT_TRUE(near(at(image, 125, 125), tc.topRight, 4));
    }
    // The last case stood at 0.4 of its 1 second. Another whole second takes it past the end, and
    // the new scene must then fill the frame by itself.
    director.step(1);
    director.draw(ctx());
    EXPECT_TRUE(near(at(ctx().readPixels(), 64, 64), kGreen));

    // The tiled wave never shows black: each point is the old scene, the new one or a mix.
    for (double at_ : {0.3, 0.5, 0.7}) {
        director.reset();
        director.setDesignResolution({128, 128});
        director.setFrameSize({128, 128});
        director.runWithScene(filledScene(kRed));
        director.replaceScene(filledScene(kGreen), Transition::tiledFadeFromTopRight(1));
        director.step(0);
        director.step(at_);
        director.draw(ctx());
        const Image image = ctx().readPixels();
        for (int y = 0; y < 128; y += 5) {
            for (int x = 0; x < 128; x += 5) {
                const Color4B c = at(image, x, y);
                // Red and green are mixed in shares that add up to one, so their sum stays near
                // 255; 250 leaves room for rounding. A tile fading through black, or a gap between
                // tiles, would pull it well below that.
                ASSERT_GE(c.r + c.g, 250) << "at " << x << "," << y << ", " << at_ << " s in";
            }
        }
    }
    // The shared director outlives this test, so it is emptied and given a 768 x 1024 size again
    // instead of keeping the small 128 x 128 one for whatever test runs next.
    director.reset();
    director.setDesignResolution({768, 1024});
    director.setFrameSize({768, 1024});
}

}  // namespace
}  // namespace engine
