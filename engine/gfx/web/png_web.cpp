// PNG decoding and encoding where there is no libpng: the stb codecs.
#include "gfx/image.h"
#include "gfx/web/stb_codecs.h"

namespace engine {

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* why) {
    return stb::decodePng(bytes, why);
}

std::vector<std::uint8_t> encodePng(const Image& image) { return stb::encodePng(image); }

}  // namespace engine
