#pragma once
// PNG and zlib codecs on the stb single-file libraries, for builds without libpng and
// zlib (the browser). The desktop tests compile them too, to check that both decoders
// give the game's images the same pixels.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gfx/image.h"

namespace engine::stb {

// As engine::decodePng: the header is checked (and the size refused) before decoding.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
std::vector<std::uint8_t> encodePng(const Image& image);

// A zlib stream, or a gzip member (its header, size and CRC checked); nothing for data
// that is damaged, truncated or inflates past maxBytes.
std::optional<std::vector<std::uint8_t>> inflateGzipOrZlib(std::span<const std::uint8_t> bytes, std::size_t maxBytes);

}  // namespace engine::stb
