// Art on dense screens: the 2x set is taken where the drawable has more pixels than
// design points, sizes stay in points, and what is drawn is the whole 2x image.

#include <gtest/gtest.h>

#include "fx_support.h"
#include "gfx/texture_cache.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "sched/director.h"
#include "support/gl_fixture.h"

namespace engine {
namespace {

using namespace gvtest;

constexpr const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Left half one colour, right half another.
std::vector<std::uint8_t> halvesPng(int width, int height, Color4B left, Color4B right) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set(x, y, x < width / 2 ? left : right);
    return encodePng(image);
}

class DensityTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        std::filesystem::create_directory(assets.path() + "/2x");
        assets.write("face.png", fxtest::solidPng(20, 10, kGreen));
        assets.write("2x/face.png", halvesPng(40, 20, kRed, kBlue));
        assets.write("only1x.png", fxtest::solidPng(12, 8, kGreen));
        assets.link("arial.ttf", kSans);
        TextureCache::shared().clear();
    }
    void TearDown() override {
        TextureCache::shared().setDensity(1);
        TextureCache::shared().clear();
    }
    void useDensity(float density) {
        TextureCache::shared().clear();
        TextureCache::shared().setDensity(density);
    }
    fxtest::AssetFolder assets;
};

TEST_F(DensityTest, DenseDrawablesTakeThe2xSetAtTheSameSizeInPoints) {
    const struct {
        float density;
        int pixelWidth, scale;
    } cases[] = {{0.7f, 20, 1}, {1.0f, 20, 1}, {1.4f, 40, 2}, {1.875f, 40, 2}, {3.0f, 40, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        useDensity(c.density);
        const TexturePtr face = TextureCache::shared().get("face.png");
        ASSERT_TRUE(face);
        EXPECT_EQ(face->width(), c.pixelWidth);
        EXPECT_EQ(face->pointScale(), c.scale);
        EXPECT_EQ(face->size(), (Size{20, 10}));
        EXPECT_EQ(Sprite::create("face.png")->contentSize(), (Size{20, 10}));
        // An image the 2x set lacks is the 1x one, and looking for it reports nothing.
        const TexturePtr plain = TextureCache::shared().get("only1x.png");
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->size(), (Size{12, 8}));
        EXPECT_EQ(plain->pointScale(), 1);
        EXPECT_TRUE(Files::shared().missingAssets().empty());
    }
}

TEST_F(DensityTest, DirectorSetsTheDensityFromTheDrawableAndTheDesignSpace) {
    Director& director = Director::shared();
    const Size savedFrame = director.frameSize(), savedDesign = director.designResolution();
    const struct {
        Size frame, design;
        float density;
    } cases[] = {
        {{540, 960}, {768, 1024}, 960.f / 1024},
        {{1080, 1920}, {768, 1024}, 1920.f / 1024},
        {{1536, 1024}, {768, 1024}, 2},
    };
    for (const auto& c : cases) {
        director.setDesignResolution(c.design);
        director.setFrameSize(c.frame);
        EXPECT_FLOAT_EQ(TextureCache::shared().density(), c.density);
    }
    director.setFrameSize(savedFrame);
    director.setDesignResolution(savedDesign);
}

TEST_F(DensityTest, ASpriteOfA2xImageDrawsAllOfIt) {
    useDensity(2);
    auto sprite = Sprite::create("face.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(10, 10);
    // The frame has one pixel per point: the 40 x 20 pixel image covers 20 x 10 pixels,
    // its red half on the left and its blue half on the right.
    const Image image = frame([&](RenderContext& c) { sprite->visit(c, Affine::identity(), 255, kWhite); });
    EXPECT_TRUE(near(at(image, 12, 15), kRed));
    EXPECT_TRUE(near(at(image, 27, 15), kBlue));
    EXPECT_TRUE(near(at(image, 31, 15), kBlackPixel));
    EXPECT_TRUE(near(at(image, 27, 21), kBlackPixel));
}

TEST_F(DensityTest, LabelsAreDrawnAtTheDensityAndSizedInPoints) {
    useDensity(1);
    const Size plain = Label::create("Spa 37%", "arial.ttf", 40)->contentSize();
    useDensity(1.875f);
    auto dense = Label::create("Spa 37%", "arial.ttf", 40);
    // Glyphs hinted at another size round differently by a point or two.
    EXPECT_NEAR(dense->contentSize().width, plain.width, 3);
    EXPECT_NEAR(dense->contentSize().height, plain.height, 2);
    ASSERT_TRUE(dense->texture());
    EXPECT_EQ(dense->texture()->pointScale(), 2);
    EXPECT_NEAR(dense->texture()->width(), 2 * dense->contentSize().width, 1);
}

}  // namespace
}  // namespace engine
