#pragma once
// Textures as sprites hold them: an image's place in a GL texture.
//
// Small images (up to kAtlasMaxImageSide on each side) share atlas pages, so that
// sprites of different small images still go out in one draw call; larger ones get a
// GL texture of their own; a render target's texture is its colour buffer. Each image
// in an atlas has a 1-pixel border that repeats its edge, so linear filtering at the
// edge never picks up a neighbour.
//
// An image drawn for a dense screen has more pixels than design points: its point scale
// (pixels per point, 1 or 2) says how many, and size() is in points, so a sprite of it
// is as large as the 1x image's and only sharper.
//
// Pixels are premultiplied at upload (see blend.h). Filtering is linear, edges clamp.
// A texture lives while anyone holds it; an atlas page lives while any of its images do.
// Without a current GL ES 2 context a texture is size-only: it knows its size, has no
// GL behind it (glName() 0) and draws nothing. Logic tests run that way.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/geometry.h"

namespace engine {

struct Image;
class TexturePage;

// A page is freed only when the last image on it goes, so pages are kept small (4 MB):
// as screens come and go their images free whole pages instead of leaving a few live
// images pinning 16 MB each. Still room for the images a screen draws in a few batches.
inline constexpr int kAtlasPageSide = 1024;
inline constexpr int kAtlasMaxImageSide = 512;

enum class PixelFormat : std::uint8_t { RGBA8888, RGB565 };

// Texture coordinates of an image's edges in its GL texture. "top" is the coordinate
// of the image's top row: below "bottom" for uploaded images, above it for a render
// target's (GL keeps the bottom row first), so the flip is handled here once.
struct UvRect {
    float left = 0, top = 0, right = 1, bottom = 1;
    constexpr bool operator==(const UvRect&) const = default;
};

class Texture;
using TexturePtr = std::shared_ptr<const Texture>;

class Texture {
public:
    // Straight-alpha RGBA8 pixels, top row first. Null when the size is not within
    // 1..kMaxImageSide or the pixels are too few.
    // 1..kMaxImageSide or the pixels are too few. pointScale is clamped to 1..4.
    static TexturePtr fromPixels(int width, int height, std::span<const std::uint8_t> rgba, float pointScale = 1);
    static TexturePtr fromImage(const Image& image, float pointScale = 1);
    // Premultiplies the image's own pixels in place instead of copying them.
    static TexturePtr fromImage(Image&& image, float pointScale = 1);
    // Null for data that is not a valid PNG (see decodePng); why, when given, says why.
    static TexturePtr fromPng(std::span<const std::uint8_t> bytes, float pointScale = 1, std::string* why = nullptr);
    // Knows its size only; no GL behind it.
    static TexturePtr sizeOnly(int width, int height, float pointScale = 1);
    // A white image in the atlas, for solid-colour quads that batch with sprites
    // (size-only without a context).
    static const Texture& white();
    // Textures alive in the process (leak checks).
    static long liveCount();

    Texture(std::shared_ptr<TexturePage> page, int width, int height, UvRect uv, int slotX, int slotY,
            int slotWidth, int slotHeight, float pointScale = 1);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // In pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // In design points.
    Size size() const { return {width_ / pointScale_, height_ / pointScale_}; }
    float pointScale() const { return pointScale_; }
    const UvRect& uv() const { return uv_; }
    // The GL texture behind it; quads of equal pages can share a draw call. 0 for a
    // size-only texture and for one made in a context that has since been replaced.
    unsigned glName() const;
    bool hasGL() const { return page_ != nullptr; }
    bool inAtlas() const;
    // The GL texture's own pixel size (the atlas page's for atlas images).
    int pageWidth() const;
    int pageHeight() const;

private:
    std::shared_ptr<TexturePage> page_;
    int width_, height_;
    UvRect uv_;
    int slotX_, slotY_, slotWidth_, slotHeight_;  // the atlas slot, border included
    float pointScale_;
};

}  // namespace engine
