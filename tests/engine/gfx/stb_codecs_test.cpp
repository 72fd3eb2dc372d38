// The browser's decoders (stb) against the desktop's (libpng, zlib): the same pixels for
// every image the game ships, the same bytes for every inflated stream.
#include "gfx/web/stb_codecs.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/image.h"
#include "scene/particle_config.h"

namespace engine {
namespace {

// Binary mode keeps the bytes free of newline translation. A file that cannot be opened gives an
// empty vector, which both decoders refuse.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StbCodecs, DecodeEveryBuiltPictureAsLibpngDoes) {
    // Counts the pictures compared, so that a folder without any fails instead of passing
    // unnoticed.
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GV_TEST_ASSETS)) {
        if (entry.path().extension() != ".png") continue;
        const auto bytes = readAll(entry.path());
        const auto desktop = decodePng(bytes);
        const auto web = stb::decodePng(bytes);
        ASSERT_TRUE(desktop) << entry.path();
        ASSERT_TRUE(web) << entry.path();
        ASSERT_EQ(web->width, desktop->width) << entry.path();
        ASSERT_EQ(web->height, desktop->height) << entry.path();
        ASSERT_TRUE(web->pixels == desktop->pixels) << entry.path();
        ++compared;
    }
    EXPECT_GT(compared, 0) << "no pictures in " << GV_TEST_ASSETS;
}

// Gives each channel its own slope, so swapped channels or rows show up. Values wrap modulo 256 in
// larger images: at x = 15 red is 600 - 512 = 88.
Image gradient(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, {std::uint8_t(x * 40), std::uint8_t(y * 60), std::uint8_t(x * y), std::uint8_t(255 - x * 30)});
    return image;
}

TEST(StbCodecs, EncodedPicturesReadBackWithEitherDecoder) {
    const Image image = gradient(7, 4);
    const auto fromStb = stb::encodePng(image);
    const auto fromLibpng = encodePng(image);
    // Two encoders and two decoders make four pairings, and each must return the source pixels
    // exactly, partial alpha included.
    for (const auto* bytes : {&fromStb, &fromLibpng}) {
        for (const auto& decoded : {decodePng(*bytes), stb::decodePng(*bytes)}) {
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->pixels, image.pixels);
        }
    }
    EXPECT_TRUE(stb::encodePng(Image()).empty());
}

TEST(StbCodecs, DamagedPicturesAreRefusedByBoth) {
    const auto good = encodePng(gradient(16, 16));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<std::uint8_t> badHeaderCrc = good;
    // The signature takes 8 bytes, the chunk's length and type 8 more and the IHDR data 13, so the
    // header's CRC starts at offset 29.
    badHeaderCrc[29] ^= 0xFF;
    std::vector<std::uint8_t> huge = good;
    // Offset 16 is the highest byte of the big-endian width, which turns 16 into 0x7F000010, over
    // two thousand million pixels.
    huge[16] = 0x7F;  // width far beyond the limits
    const Case cases[] = {{"empty", {}}, {"truncated", truncated}, {"header CRC", badHeaderCrc}, {"huge", huge}};
    for (const Case& c : cases) {
        EXPECT_FALSE(decodePng(c.bytes)) << c.what;
        EXPECT_FALSE(stb::decodePng(c.bytes)) << c.what;
    }
}

std::vector<std::uint8_t> deflated(const std::string& text, bool gzip) {
    z_stream zs{};
    // Window bits of 15 select a zlib wrapper; adding 16 selects gzip.
    deflateInit2(&zs, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case plus some for the larger gzip wrapper, so one deflate call with
    // Z_FINISH can complete the stream.
    std::vector<std::uint8_t> out(compressBound(uLong(text.size())) + 64);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = uInt(text.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST(StbCodecs, InflateAsZlibDoes) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "spooky " + std::to_string(i * 7 % 13);
    const std::vector<std::uint8_t> expected(text.begin(), text.end());
    for (const bool gzip : {false, true}) {
        const auto packed = deflated(text, gzip);
        // The text is 41153 bytes long, far below this limit of 1048576. The limit applies to the
        // output, so one byte less than the text's length must be refused below.
        EXPECT_EQ(stb::inflateGzipOrZlib(packed, 1 << 20), expected) << gzip;
        EXPECT_EQ(inflateGzipOrZlib(packed, 1 << 20), expected) << gzip;
        // Past the bound, truncated, or with its check value damaged: refused by both.
        EXPECT_FALSE(stb::inflateGzipOrZlib(packed, text.size() - 1)) << gzip;
        EXPECT_FALSE(inflateGzipOrZlib(packed, text.size() - 1)) << gzip;
        // Twelve bytes are more than the 8-byte gzip trailer or the 4-byte zlib checksum, so the
        // compressed data itself is cut as well.
        const std::vector<std::uint8_t> cut(packed.begin(), packed.end() - 12);
        EXPECT_FALSE(stb::inflateGzipOrZlib(cut, 1 << 20)) << gzip;
        EXPECT_FALSE(inflateGzipOrZlib(cut, 1 << 20)) << gzip;
    }
    auto gzip = deflated(text, true);
    // The trailer holds a 4-byte CRC and then a 4-byte length, so this flips a bit in the CRC
    // while the data still inflates in full.
    gzip[gzip.size() - 8] ^= 1;  // the trailer's CRC
    EXPECT_FALSE(stb::inflateGzipOrZlib(gzip, 1 << 20));
    EXPECT_FALSE(inflateGzipOrZlib(gzip, 1 << 20));
}

}  // namespace
}  // namespace engine
