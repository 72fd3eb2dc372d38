#include "gfx/image.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "base/log.h"
#include "gfx/asset_io.h"

namespace engine {
namespace {

// libpng's simplified API: it checks every chunk's CRC and the zlib stream, and reports
// errors through the struct instead of longjmp-ing into our code.
png_image emptyPngImage() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

static_assert(kMaxDecodedImageSide == 2560 && kMaxDecodedImagePixels == 1536L * 2560,
              "the refusal's words name the limits");

}  // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* why) {
    // Our own header check first: the size is refused before libpng sets anything up.
    if (!pngSize(bytes, why)) return std::nullopt;
    png_image png = emptyPngImage();
    const auto failed = [&](const char* reason) -> std::optional<Image> {
        if (why) *why = reason;
        png_image_free(&png);
        return std::nullopt;
    };
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return failed(png.message);
    png.format = PNG_FORMAT_RGBA;
    try {
        Image image(static_cast<int>(png.width), static_cast<int>(png.height));
        if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return failed(png.message);
        png_image_free(&png);
        return image;
    } catch (const std::bad_alloc&) {
        return failed("out of memory");
    }
}

std::optional<ImageSize> pngSize(std::span<const std::uint8_t> bytes, std::string* why) {
    const auto failed = [why](const char* reason) -> std::optional<ImageSize> {
        if (why) *why = reason;
        return std::nullopt;
    };
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the first chunk: length 13, "IHDR", 13 bytes of data, CRC.
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return failed("not a PNG file");
    if (bytes.size() < kHeaderEnd) return failed("damaged header");
    const auto be32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
               std::uint32_t{bytes[at + 3]};
    };
    if (be32(8) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return failed("damaged header");
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), &bytes[12], 4 + 13);
    if (crc != be32(12 + 4 + 13)) return failed("damaged header");
    const std::uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0) return failed("damaged header");
    if (width > std::uint32_t(kMaxDecodedImageSide) || height > std::uint32_t(kMaxDecodedImageSide) ||
        long(width) * long(height) > kMaxDecodedImagePixels)
        return failed("larger than 1536 x 2560 pixels");  // the limits above, in words
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) return {};
    png_image png = emptyPngImage();
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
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
            rgba[i + k] = static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
        }
    }
}

void unpremultiplyAlpha(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            rgba[i + k] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
        }
    }
}

void flipRows(Image& image) {
    if (image.empty()) return;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::uint8_t* top = image.pixels.data();
    std::uint8_t* bottom = top + (static_cast<std::size_t>(image.height) - 1) * stride;
    for (; top < bottom; top += stride, bottom -= stride) std::swap_ranges(top, top + stride, bottom);
}

}  // namespace engine
