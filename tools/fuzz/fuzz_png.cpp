// PNG data as the engine decodes images: any bytes decode to a consistent image within
// the decoded-image limits or to nothing (with a reason), the header check agrees with
// the decoder, and a decoded image encodes and decodes back to the same pixels.
#include "gfx/image.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto image = engine::decodePng(std::span(data, size), &why);
    const auto header = engine::pngSize(std::span(data, size));
    if (!image) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) std::abort();
    if (image->width > engine::kMaxDecodedImageSide || image->height > engine::kMaxDecodedImageSide ||
        long(image->width) * image->height > engine::kMaxDecodedImagePixels)
        std::abort();
    if (!header || header->width != image->width || header->height != image->height) std::abort();
    if (static_cast<std::size_t>(image->width) * image->height <= 256 * 256) {
        const auto again = engine::decodePng(engine::encodePng(*image));
        if (!again || again->pixels != image->pixels) std::abort();
    }
    return 0;
}
