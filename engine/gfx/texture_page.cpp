/*
 * Creates, fills and frees the GL textures behind images. Creation reserves storage without
 * contents, and upload() then writes rectangles into it. Each page remembers its context
 * generation and byte count, so that destruction deletes only a name of the current context and
 * takes off the counter exactly what was added.
 */
#include "gfx/texture_page.h"

#include "base/log.h"
#include "gfx/counters.h"

namespace engine {

std::shared_ptr<TexturePage> TexturePage::create(int width, int height, PixelFormat format, bool atlas) {
    if (!gl::hasContext() || width <= 0 || height <= 0) return nullptr;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (width > maxSide || height > maxSide) {
        log::warn("texture %dx%d is larger than GL allows (%d)", width, height, static_cast<int>(maxSide));
        return nullptr;
    }
    // Keeps errors of earlier calls from being blamed on this texture.
    gl::checkErrors("before texture creation");
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return nullptr;
    gl::bindTexture(name);
    // GL's default minifying filter expects mipmaps; with only level 0 present, the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const bool rgb565 = format == PixelFormat::RGB565;
    glTexImage2D(GL_TEXTURE_2D, 0, rgb565 ? GL_RGB : GL_RGBA, width, height, 0, rgb565 ? GL_RGB : GL_RGBA,
                 rgb565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE, nullptr);
    if (!gl::checkErrors("texture creation")) {
        gl::deleteTexture(name);
        return nullptr;
    }
    const std::int64_t bytes = static_cast<std::int64_t>(width) * height * (rgb565 ? 2 : 4);
    return std::shared_ptr<TexturePage>(new TexturePage(name, width, height, bytes, atlas));
}

TexturePage::TexturePage(GLuint name, int width, int height, std::int64_t bytes, bool atlas)
    : name_(name), width_(width), height_(height), bytes_(bytes), generation_(gl::contextGeneration()) {
    // The packer gets one side only, so atlas pages have to be square.
    if (atlas) packer_.emplace(width);
    renderCounters().textureBytes += bytes_;
}

TexturePage::~TexturePage() {
    renderCounters().textureBytes -= bytes_;
    // A name from a context that is gone may belong to something else in the new one.
    if (generation_ == gl::contextGeneration() && gl::hasContext()) gl::deleteTexture(name_);
}

void TexturePage::upload(int x, int y, int width, int height, const std::uint8_t* rgba) {
    gl::bindTexture(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The data is RGBA8 and GL ES 2 requires it to match the storage format, so this serves
    // RGBA8888 pages. The rectangle must lie within the page.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    renderCounters().uploadedBytes += static_cast<std::int64_t>(width) * height * 4;
}

}  // namespace engine
