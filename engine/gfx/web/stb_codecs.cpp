/*
 * Puts checks around the stb image libraries and copies their malloc'd C buffers into vectors and
 * images that own their memory. inflateGzipOrZlib picks a path from the first two bytes: zlib data
 * goes straight to inflateRaw, while gzip data goes through inflateGzip, which strips the wrapper,
 * uses the same inflater and then verifies the trailer. The PNG functions hand whole pictures to
 * stb. Failure comes back as an empty optional or an empty vector.
 */
#include "gfx/web/stb_codecs.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// Only the PNG decoder (and the inflater it carries), reading from memory, private to
// this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wshadow"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::stb {
namespace {

// CRC-32 in the bit-reflected form that gzip uses, computed one bit at a time without a table.
std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // With the low bit set, 0 - 1 wraps to all ones and the polynomial is mixed in; with it
        // clear the mask is zero and the step is a plain shift.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Built byte by byte, so neither alignment nor the machine's byte order matters: 10 27 00 00 (hex)
// gives 0x2710, which is 10000.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::optional<std::vector<std::uint8_t>> inflateRaw(std::span<const std::uint8_t> bytes, bool zlibHeader,
                                                    std::size_t maxBytes) {
    // stb takes the length as an int, so a longer span has to be refused before the cast below.
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
    int length = 0;
    // 16384 is only the first guess at the output size; stb enlarges the buffer as it inflates.
    char* out = stbi_zlib_decode_malloc_guesssize_headerflag(reinterpret_cast<const char*>(bytes.data()),
                                                             int(bytes.size()), 16384, &length, zlibHeader);
    if (!out) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    if (length >= 0 && std::size_t(length) <= maxBytes)
        result.emplace(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + length);
    // The bytes have been copied by now, and a result over the limit must be freed too.
    STBI_FREE(out);
    return result;
}

// RFC 1952: the header's optional fields are skipped; the trailer's CRC and size are checked.
std::optional<std::vector<std::uint8_t>> inflateGzip(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    constexpr std::uint8_t kText = 1, kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16;
    // 18 is the ten fixed header bytes plus the eight-byte trailer; method 8 is deflate.
    if (bytes.size() < 18 || bytes[2] != 8) return std::nullopt;
    const std::uint8_t flags = bytes[3];
    std::size_t at = 10;
    (void)kText;
    if (flags & kExtra) {
        if (at + 2 > bytes.size()) return std::nullopt;
        // A two-byte little-endian length, then that many bytes: 05 00 moves the position from 10
        // to 17. It may now lie past the end, which the later bounds checks allow for.
        at += 2 + (std::size_t{bytes[at]} | std::size_t{bytes[at + 1]} << 8);
    }
    for (const std::uint8_t zeroEnded : {kName, kComment}) {
        if (!(flags & zeroEnded)) continue;
        while (at < bytes.size() && bytes[at] != 0) ++at;
        // Steps over the terminator. If there was none, the position ends up past the data and the
        // trailer check below refuses it.
        ++at;
    }
    if (flags & kHeaderCrc) at += 2;
    if (at + 8 > bytes.size()) return std::nullopt;
    // A gzip member holds bare deflate data, hence no zlib header; the last eight bytes are the
    // trailer.
    auto out = inflateRaw(bytes.subspan(at, bytes.size() - at - 8), false, maxBytes);
    const std::uint8_t* trailer = bytes.data() + bytes.size() - 8;
    if (!out || crc32Of(*out) != le32(trailer) || std::uint32_t(out->size()) != le32(trailer + 4)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* why) {
    if (!pngSize(bytes, why)) return std::nullopt;
    if (bytes.size() > std::size_t(INT_MAX)) {
        if (why) *why = "the file is too large";
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand any colour type to RGBA, four bytes a pixel.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        if (why) *why = stbi_failure_reason();
        return std::nullopt;
    }
    Image image(width, height);
    std::memcpy(image.pixels.data(), pixels, image.pixels.size());
    stbi_image_free(pixels);
    return image;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    // stb reads width * height * 4 bytes without knowing the buffer's length, so the two must
    // agree.
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) return {};
    std::vector<std::uint8_t> out;
    // Captures nothing, so that it converts to stb's C callback; the output vector travels as the
    // context pointer.
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return {};
    return out;
}

std::optional<std::vector<std::uint8_t>> inflateGzipOrZlib(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    // These are gzip's magic bytes. No zlib stream starts with 0x1f, since its low four bits would
    // have to be 8.
    if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) return inflateGzip(bytes, maxBytes);
    return inflateRaw(bytes, true, maxBytes);
}

}  // namespace engine::stb
