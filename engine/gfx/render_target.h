#pragma once
// An offscreen framebuffer: a colour texture (premultiplied pixels) and a stencil
// buffer, drawn into through RenderContext::pushTarget. Canvases and the director's
// cross-fade use it.

#include <memory>

#include "gfx/texture.h"

namespace engine {

class RenderTarget {
public:
    // A transparent target of that many pixels; null (logged) without GL or when GL
    // refuses it.
    static std::unique_ptr<RenderTarget> create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    // The colour buffer as a texture; its UvRect has the top row at v = 1.
    const TexturePtr& texture() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }

private:
    RenderTarget() = default;
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    TexturePtr texture_;
    unsigned framebuffer_ = 0;
    unsigned stencil_ = 0;
    unsigned generation_ = 0;
};

}  // namespace engine
