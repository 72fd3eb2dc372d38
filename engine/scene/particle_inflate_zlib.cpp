// Inflating embedded particle textures on zlib, for the desktop.
#include <zlib.h>

#include "scene/particle_config.h"

namespace engine {

// Returns the whole decompressed stream or nothing: empty input, a bad header, corrupt or
// truncated data and output beyond maxBytes each give nullopt.
std::optional<std::vector<std::uint8_t>> inflateGzipOrZlib(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    if (bytes.empty() || bytes.size() > UINT32_MAX) return std::nullopt;
    z_stream zs{};
    // 15 window bits, +32: detect a gzip or a zlib header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = static_cast<uInt>(bytes.size());
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const std::size_t produced = sizeof chunk - zs.avail_out;
        // Tested before the chunk is appended, so out never holds more than maxBytes; the status
        // set here only marks the failure for the test after the loop.
        if (out.size() + produced > maxBytes) { status = Z_MEM_ERROR; break; }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && zs.avail_in == 0) { status = Z_BUF_ERROR; break; }  // truncated
    }
    // Each way out of the loop leads here, so zlib's state is released on failure too.
    inflateEnd(&zs);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace engine
