// PNG data as the engine decodes images: any bytes decode to a consistent image or to
// nothing, and a decoded image encodes and decodes back to the same pixels.
#include "gfx/image.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = engine::decodePng(std::span(data, size));
    if (!image) return 0;
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) std::abort();
    if (static_cast<std::size_t>(image->width) * image->height <= 256 * 256) {
        const auto again = engine::decodePng(engine::encodePng(*image));
        if (!again || again->pixels != image->pixels) std::abort();
    }
    return 0;
}
