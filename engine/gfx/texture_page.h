#pragma once
// Internal to the gfx module: one GL texture object and, for an atlas page, the
// bookkeeping of its free space.

#include <memory>
#include <optional>

#include "gfx/atlas_packer.h"
#include "gfx/gl_state.h"
#include "gfx/texture.h"

namespace engine {

class TexturePage {
public:
    // An empty (undefined) texture of that size; null when GL refuses it.
    static std::shared_ptr<TexturePage> create(int width, int height, PixelFormat format, bool atlas);
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    // 0 once the context the texture was made in has been replaced.
    GLuint glName() const { return generation_ == gl::contextGeneration() ? name_ : 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    AtlasPacker* packer() { return packer_ ? &*packer_ : nullptr; }

    // Premultiplied RGBA8 rows into the page at (x, y), top row first.
    void upload(int x, int y, int width, int height, const std::uint8_t* rgba);

private:
    TexturePage(GLuint name, int width, int height, std::int64_t bytes, bool atlas);

    GLuint name_;
    int width_, height_;
    std::int64_t bytes_;
    unsigned generation_;
    std::optional<AtlasPacker> packer_;
};

}  // namespace engine
