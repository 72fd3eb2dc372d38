/*
 * Checks a PNG's header before it is decoded, saves images, and reworks RGBA8 pixels in place.
 * pngSize needs just the first 33 bytes, so a damaged or oversized file can be refused cheaply.
 * savePng encodes the whole picture in memory before it touches the disk, so a failed encoding
 * leaves the old file alone.
 */
#include "gfx/image.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "gfx/asset_io.h"

namespace engine {
namespace {

// The CRC-32 of PNG chunks (ISO 3309), bit by bit: only a header's 17 bytes go through it.
std::uint32_t chunkCrc(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

static_assert(kMaxDecodedImageSide == 2560 && kMaxDecodedImagePixels == 1536L * 2560,
              "the refusal's words name the limits");

}  // namespace

std::optional<ImageSize> pngSize(std::span<const std::uint8_t> bytes, std::string* why) {
    const auto failed = [why](const char* reason) -> std::optional<ImageSize> {
        if (why) *why = reason;
        return std::nullopt;
    };
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the first chunk: length 13, "IHDR", 13 bytes of data, CRC.
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    // The length is tested first so that the comparison cannot read past a short input.
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return failed("not a PNG file");
    if (bytes.size() < kHeaderEnd) return failed("damaged header");
    const auto be32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
               std::uint32_t{bytes[at + 3]};
    };
    if (be32(8) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return failed("damaged header");
    // The CRC covers the chunk's type and data, bytes 12 to 28, but not its length field; the
    // stored value follows at byte 29.
    const std::uint32_t crc = chunkCrc(bytes.subspan(12, 4 + 13));
    if (crc != be32(12 + 4 + 13)) return failed("damaged header");
    const std::uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0) return failed("damaged header");
    // Testing the sides first keeps the product small enough for a 32-bit long. Both tests are
    // needed: 2000 x 2000 passes the first, but its 4,000,000 pixels exceed the limit of
    // 3,932,160.
    if (width > std::uint32_t(kMaxDecodedImageSide) || height > std::uint32_t(kMaxDecodedImageSide) ||
        long(width) * long(height) > kMaxDecodedImagePixels)
        return failed("larger than 1536 x 2560 pixels");  // the limits above, in words
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

bool savePng(const Image& image, const std::string& path) {
    const std::vector<std::uint8_t> bytes = encodePng(image);
    if (bytes.empty()) {
        log::warn("cannot encode %s", path.c_str());
        return false;
    }
    return gfxio::writeFileAtomic(path, bytes);
}

void premultiplyAlpha(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            // round(c * a / 255) without a division.
            const unsigned x = rgba[i + k] * a + 128;
            // With c = 200 and a = 128, x is 25728 and the result 100, as 100.39 rounds.
            rgba[i + k] = static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
        }
    }
}

void unpremultiplyAlpha(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            // Adding a / 2 rounds to nearest. The cap matters when a colour exceeds its alpha: 200
            // at alpha 100 would give 510. Alpha 0 must not reach the division.
            rgba[i + k] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
        }
    }
}

void flipRows(Image& image) {
    if (image.empty()) return;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::uint8_t* top = image.pixels.data();
    std::uint8_t* bottom = top + (static_cast<std::size_t>(image.height) - 1) * stride;
    // With an odd height the pointers meet on the middle row, which stays put.
    for (; top < bottom; top += stride, bottom -= stride) std::swap_ranges(top, top + stride, bottom);
}

}  // namespace engine
