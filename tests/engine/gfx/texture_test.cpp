// Images and textures with no GL context, as logic tests and headless game tests run:
// textures know their true size and have nothing behind them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gfx/image.h"
#include "gfx/render_context.h"
#include "gfx/texture.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

Image checker(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, {std::uint8_t(x * 16), std::uint8_t(y * 16), 200, std::uint8_t((x + y) % 2 ? 255 : 40)});
    return image;
}

class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        Files::shared().setAssetRoots({root_.path()});
        Files::shared().clearMissingAssets();
        TextureCache::shared().clear();
    }
    void TearDown() override {
        TextureCache::shared().clear();
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    gvtest::TempFolder root_;
};

TEST(PngTest, EncodeDecodeRoundTripKeepsStraightAlphaPixels) {
    const Image image = checker(7, 5);
    const auto decoded = decodePng(encodePng(image));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 7);
    EXPECT_EQ(decoded->height, 5);
    EXPECT_EQ(decoded->pixels, image.pixels);
}

TEST(PngTest, HeaderGivesSizeAndRejectsWhatIsNoPng) {
    std::vector<std::uint8_t> png = encodePng(checker(30, 12));
    EXPECT_EQ(pngSize(png), (ImageSize{30, 12}));

    std::vector<std::uint8_t> badCrc = png;
    badCrc[17] ^= 0x01;  // a bit of the width: the header's CRC no longer matches
    const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 20);
    for (const auto& bytes : {badCrc, text, truncated, std::vector<std::uint8_t>{}}) {
        EXPECT_FALSE(pngSize(bytes));
        EXPECT_FALSE(decodePng(bytes));
    }
}

TEST(PngTest, CorruptBodyIsRefusedByTheDecoder) {
    std::vector<std::uint8_t> png = encodePng(checker(16, 16));
    png[png.size() - 20] ^= 0xff;  // inside the image data; its CRC catches it
    EXPECT_FALSE(decodePng(png));
}

TEST(PremultiplyTest, RoundsAndComesBackForOpaqueAndClearPixels) {
    std::vector<std::uint8_t> px{255, 128, 0, 128, 10, 20, 30, 255, 90, 90, 90, 0};
    premultiplyAlpha(px);
    EXPECT_EQ(px, (std::vector<std::uint8_t>{128, 64, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
    unpremultiplyAlpha(px);
    EXPECT_EQ(px, (std::vector<std::uint8_t>{255, 128, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
}

TEST(TextureTest, WithoutContextTexturesAreSizeOnly) {
    const std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    const TexturePtr t = Texture::fromPixels(4, 4, px);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size(), Size(4, 4));
    EXPECT_EQ(t->glName(), 0u);
    EXPECT_FALSE(t->hasGL());
    EXPECT_FALSE(Texture::fromPixels(0, 4, px));
    EXPECT_FALSE(Texture::fromPixels(4, 5, px)) << "too few pixels";
    EXPECT_FALSE(Texture::sizeOnly(kMaxImageSide + 1, 1));
    EXPECT_EQ(Texture::white().glName(), 0u);
    EXPECT_FALSE(RenderContext::create()) << "no context, no renderer";
}

TEST_F(AssetFolder, CacheSharesTexturesAndKnowsSizesWithoutContext) {
    write("a.png", encodePng(checker(40, 24)));
    const long before = Texture::liveCount();
    TexturePtr a = TextureCache::shared().get("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), Size(40, 24));
    EXPECT_EQ(a->glName(), 0u);
    EXPECT_EQ(TextureCache::shared().get("a.png"), a);
    EXPECT_EQ(Texture::liveCount(), before + 1);

    a.reset();
    TextureCache::shared().removeUnused();
    EXPECT_EQ(Texture::liveCount(), before);
}

TEST_F(AssetFolder, MissingOrCorruptAssetsGiveNullAndAreReported) {
    write("text.png", {'h', 'e', 'l', 'l', 'o'});
    EXPECT_FALSE(TextureCache::shared().get("nothing.png"));
    EXPECT_FALSE(TextureCache::shared().get("text.png"));
    EXPECT_FALSE(TextureCache::shared().get("../escape.png"));
    EXPECT_FALSE(TextureCache::shared().get(""));
    const auto missing = Files::shared().missingAssets();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "nothing.png"), missing.end());
}

}  // namespace
}  // namespace engine
