// Images and textures with no GL context, as logic tests and headless game tests run:
// textures know their true size and have nothing behind them.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gfx/image.h"
#include "gfx/render_context.h"
#include "gfx/texture.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

// Neighbouring pixels differ in colour and alternate between alpha 40 and 255, so swapped rows,
// columns or channels would show. The colours repeat every 16 pixels, because x * 16 wraps at 256.
Image checker(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, {std::uint8_t(x * 16), std::uint8_t(y * 16), 200, std::uint8_t((x + y) % 2 ? 255 : 40)});
    return image;
}

// The asset roots, the list of missing assets and the texture cache are shared by the whole
// process, so each test starts by pointing them at its own folder and emptying them. Otherwise an
// image cached by one test could answer for a file of the same name in the next.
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
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the test asks for it.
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
    // Exact equality holds only if nothing is premultiplied on the way: at alpha 40 a channel of
    // 16 would become 3 and come back as 19.
    EXPECT_EQ(decoded->pixels, image.pixels);
}

TEST(PngTest, HeaderGivesSizeAndRejectsWhatIsNoPng) {
    std::vector<std::uint8_t> png = encodePng(checker(30, 12));
    EXPECT_EQ(pngSize(png), (ImageSize{30, 12}));

    std::vector<std::uint8_t> badCrc = png;
    // Width takes bytes 16 to 19 of a PNG, highest first, so this bit would turn 30 into 65,566.
    badCrc[17] ^= 0x01;  // a bit of the width: the header's CRC no longer matches
    const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    // Twenty bytes end just after the width, before the height.
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 20);
    for (const auto& bytes : {badCrc, text, truncated, std::vector<std::uint8_t>{}}) {
        EXPECT_FALSE(pngSize(bytes));
        EXPECT_FALSE(decodePng(bytes));
    }
}

TEST(PngTest, CorruptBodyIsRefusedByTheDecoder) {
    std::vector<std::uint8_t> png = encodePng(checker(16, 16));
    // The closing IEND chunk takes the last 12 bytes and the CRC of the chunk before it 4 more, so
    // 20 from the end falls in that chunk's data. The header stays whole, so the refusal has to
    // come from reading the body.
    png[png.size() - 20] ^= 0xff;  // inside the image data; its CRC catches it
    EXPECT_FALSE(decodePng(png));
}

TEST(PremultiplyTest, RoundsAndComesBackForOpaqueAndClearPixels) {
    std::vector<std::uint8_t> px{255, 128, 0, 128, 10, 20, 30, 255, 90, 90, 90, 0};
    premultiplyAlpha(px);
    // Channels are rounded to nearest: 128 * 128 / 255 = 64.25 gives 64. A clear pixel loses its
    // colour altogether.
    EXPECT_EQ(px, (std::vector<std::uint8_t>{128, 64, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
    unpremultiplyAlpha(px);
    // 64 * 255 / 128 = 127.5 rounds back up to 128. The clear pixel stays black, as there is no
    // alpha to divide by.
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
    // 4 x 5 needs 80 bytes and px has 64.
    EXPECT_FALSE(Texture::fromPixels(4, 5, px)) << "too few pixels";
    EXPECT_FALSE(Texture::sizeOnly(kMaxImageSide + 1, 1));
    EXPECT_EQ(Texture::white().glName(), 0u);
    EXPECT_FALSE(RenderContext::create()) << "no context, no renderer";
}

TEST_F(AssetFolder, CacheSharesTexturesAndKnowsSizesWithoutContext) {
    write("a.png", encodePng(checker(40, 24)));
    // The count covers the whole process, so only the difference from here means anything.
    const long before = Texture::liveCount();
    TexturePtr a = TextureCache::shared().get("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), Size(40, 24));
    EXPECT_EQ(a->glName(), 0u);
    EXPECT_EQ(TextureCache::shared().get("a.png"), a);
    EXPECT_EQ(Texture::liveCount(), before + 1);

    // The test's own reference has to go first: removeUnused() keeps a texture that someone still
    // holds.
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

// The game's largest image is 768 x 1280, twice that in the 2x set: anything past that
// is refused from its header, before a byte of pixels is allocated.
TEST(PngTest, ImagesLargerThanTheGameCanNeedAreRefusedFromTheirHeader) {
    struct Case {
        int width, height;
        bool accepted;
    };
    // The limit is 1536 for the shorter side and 2560 for the longer, whichever way the image is
    // turned. So 2560 x 1537 fails on its shorter side, and 2561 x 1 on its longer one though it
    // has few pixels.
    const Case cases[] = {
        {1536, 2560, true}, {2560, 1536, true}, {1, 2560, true},
        {2561, 1, false},   {1, 2561, false},   {1537, 2560, false}, {2560, 1537, false}, {8192, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<std::uint8_t> png = encodePng(Image(c.width, c.height));
        ASSERT_FALSE(png.empty());
        // Both functions have to agree, so that a size read from the header is never given for an
        // image the decoder would refuse.
        EXPECT_EQ(pngSize(png).has_value(), c.accepted);
        EXPECT_EQ(decodePng(png).has_value(), c.accepted);
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// Decodes under an address-space limit with room for what is already mapped and a few
// megabytes more, not for the pixels; exits 0 when the image was refused for it.
[[noreturn]] void decodeWithoutRoom(const std::vector<std::uint8_t>& png) {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    // The first number in statm is the size of the process's address space in pages.
    statm >> pages;
    const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (4u << 20);
    const rlimit bound{limit, limit};
    // Exit code 2 tells a limit that could not be set from a wrong result of the decoder, which
    // gives 1.
    if (setrlimit(RLIMIT_AS, &bound) != 0) std::_Exit(2);
    std::string why;
    const bool refused = !decodePng(png, &why);
    // EXPECT_EXIT matches its pattern against stderr, so the reason has to be printed there.
    std::fprintf(stderr, "%s\n", refused ? why.c_str() : "decoded");
    // _Exit runs no destructors or exit handlers, which might need memory themselves.
    std::_Exit(refused && why == "out of memory" ? 0 : 1);
}
#endif

TEST(PngTest, RunningOutOfMemoryRefusesTheImageInsteadOfAborting) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    // A fresh process, so that no memory freed by earlier tests is still mapped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The largest size accepted, so the size limit cannot be what refuses it. Its pixels need 1536
    // * 2560 * 4 bytes, 15 MB against the 4 MB of room.
    const std::vector<std::uint8_t> png = encodePng(Image(1536, 2560));  // 15 MB once decoded
    ASSERT_FALSE(png.empty());
    EXPECT_EXIT(decodeWithoutRoom(png), ::testing::ExitedWithCode(0), "out of memory");
#endif
}

TEST_F(AssetFolder, EachBrokenImageIsReportedOnceWithTheReason) {
    std::vector<std::uint8_t> badCrc = encodePng(checker(30, 12));
    badCrc[17] ^= 0x01;
    write("words.png", {'h', 'e', 'l', 'l', 'o'});
    write("bad-crc.png", badCrc);
    write("oversized.png", encodePng(Image(2561, 1)));
    gvtest::LogCapture log;
    // The second pass asks again after the cache has forgotten the failures, so six requests must
    // still give only three lines.
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* name : {"words.png", "bad-crc.png", "oversized.png"}) EXPECT_FALSE(TextureCache::shared().get(name));
        TextureCache::shared().clear();  // a scene change forgets entries; the report stays given
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "cannot decode asset words.png: not a PNG file",
                             "cannot decode asset bad-crc.png: damaged header",
                             "cannot decode asset oversized.png: larger than 1536 x 2560 pixels",
                         }));
    // A file that exists but cannot be decoded does not count as missing.
    EXPECT_TRUE(Files::shared().missingAssets().empty());
}

TEST_F(AssetFolder, AnImageFileFarLargerThanAnyPictureIsNotRead) {
    write("huge.png", encodePng(checker(4, 4)));
    // The file still begins with a valid 4 x 4 PNG, so only its length of 1 GB can be the reason
    // to refuse it.
    std::filesystem::resize_file(root_ / "huge.png", std::uintmax_t{1} << 30);  // sparse
    gvtest::LogCapture log;
    EXPECT_FALSE(TextureCache::shared().get("huge.png"));
    EXPECT_TRUE(log.contains("cannot read asset huge.png: larger than")) << ::testing::PrintToString(log.lines);
}

}  // namespace
}  // namespace engine
