// Inflating embedded particle textures where there is no zlib: the stb inflater.
#include "gfx/web/stb_codecs.h"
#include "scene/particle_config.h"

namespace engine {

std::optional<std::vector<std::uint8_t>> inflateGzipOrZlib(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    return stb::inflateGzipOrZlib(bytes, maxBytes);
}

}  // namespace engine
