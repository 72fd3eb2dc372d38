#pragma once
// Images in memory and their PNG form.
//
// An Image holds straight-alpha RGBA8 pixels, top row first, as PNG files and people
// see them. Textures premultiply at upload; reading pixels back from GL un-premultiplies.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace engine {

// Textures and render targets are refused past this side.
inline constexpr int kMaxImageSide = 8192;
// Decoded images are refused past what the game can need: its largest picture is
// 768 x 1280, twice that in the 2x set. A header asking for more (a decompression bomb
// or a corrupt file) is refused before any pixel memory is taken.
inline constexpr int kMaxDecodedImageSide = 2560;
inline constexpr long kMaxDecodedImagePixels = 1536L * 2560;
// No PNG within those sizes comes near this (the game's largest file is 0.35 MB; the
// largest image stored with no compression at all would be 16 MB).
inline constexpr std::size_t kMaxImageFileBytes = 32u << 20;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    Color4B at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Color4B c) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
};

// Any PNG (grey, palette, RGB, 16-bit, with or without alpha) as RGBA8; nothing for
// data that is corrupt, truncated, larger than the decoded-image limits, or that memory
// cannot hold. why, when given, says which.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
struct ImageSize {
    int width = 0, height = 0;
    constexpr bool operator==(const ImageSize&) const = default;
};
// The size a PNG's header gives (signature and header chunk checked, CRC included),
// without decoding it; nothing for data that does not start as a PNG ("not a PNG file"),
// whose header is damaged ("damaged header") or whose size is beyond the decoded-image
// limits ("larger than 1536 x 2560 pixels").
std::optional<ImageSize> pngSize(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
// The image as an RGBA PNG; empty when it cannot be encoded.
std::vector<std::uint8_t> encodePng(const Image& image);
// Writes the image as an RGBA PNG atomically (temporary file, sync, rename).
bool savePng(const Image& image, const std::string& path);

// In place, on RGBA8 pixels; rounding to nearest, so that un-premultiplying a
// premultiplied opaque or fully transparent pixel gives it back exactly.
void premultiplyAlpha(std::span<std::uint8_t> rgba);
void unpremultiplyAlpha(std::span<std::uint8_t> rgba);

// Flips the rows (GL reads bottom row first).
void flipRows(Image& image);

}  // namespace engine
