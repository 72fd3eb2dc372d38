// PNG decoding and encoding on libpng, for the desktop.
#include <png.h>

#include <cstring>
#include <new>

#include "gfx/image.h"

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

std::vector<std::uint8_t> encodePng(const Image& image) {
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) return {};
    png_image png = emptyPngImage();
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // Into a buffer of the largest size the image can take: asking libpng for the exact
    // size first would compress the whole image twice.
    std::vector<std::uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(png));
    png_alloc_size_t size = out.size();
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    out.shrink_to_fit();
    return out;
}

}  // namespace engine
