/*
 * Makes textures that can be drawn into: a texture page takes the colour and a renderbuffer holds
 * the stencil that clipping needs. Creation gives null for a size out of range, a page that cannot
 * be made or an incomplete framebuffer, and binds the earlier framebuffer again once its own is
 * set up. The GL names belong to the target and to the context generation it was made in.
 */
#include "gfx/render_target.h"

#include "base/log.h"
#include "gfx/gl_state.h"
#include "gfx/image.h"
#include "gfx/texture_page.h"

namespace engine {

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height, PixelFormat format) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
        log::warn("render target %dx%d refused", width, height);
        return nullptr;
    }
    auto page = TexturePage::create(width, height, format, false);
    if (!page) return nullptr;

    std::unique_ptr<RenderTarget> target(new RenderTarget);
    target->width_ = width;
    target->height_ = height;
    target->format_ = format;
    // GL renders the bottom row at v = 0, the reverse of an image uploaded top row first; these
    // coordinates allow for that.
    target->texture_ = std::make_shared<const Texture>(page, width, height, UvRect{0, 1, 1, 0}, 0, 0, width, height);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0, stencil = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page->glName(), 0);
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Some drivers only take stencil packed with depth.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // glClear obeys the scissor, so one left on by the caller would leave part of the new
        // target uncleared.
        const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClearStencil(0);
        glStencilMask(0xff);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (scissored) glEnable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Stored before the result is tested, so that the destructor frees both names when the
    // framebuffer is incomplete.
    target->framebuffer_ = fbo;
    target->stencil_ = stencil;
    target->generation_ = gl::contextGeneration();
    gl::checkErrors("render target creation");
    if (!complete) {
        log::warn("render target %dx%d: framebuffer incomplete", width, height);
        return nullptr;
    }
    return target;
}

RenderTarget::~RenderTarget() {
    // In a newer context the same numbers may name other objects.
    if (generation_ != gl::contextGeneration() || !gl::hasContext()) return;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (stencil_) glDeleteRenderbuffers(1, &stencil_);
}

}  // namespace engine
