#pragma once
// The renderer: everything the scene graph draws goes through one RenderContext.
//
// Quads are batched: consecutive quads that share GL texture, shader and blend go out
// in one draw call, so sprites of small images (which share atlas pages) draw together.
// A quad's colour is premultiplied (see blend.h) and multiplies the texture's colour.
//
// Coordinates are design space (y up, origin bottom-left). On the screen the design
// space is stretched over the whole drawable on both axes (exact fit); inside a render
// target the caller says how world space maps onto the target's pixels.
//
// A texture without GL behind it (glName() 0, as loaded without a context) draws nothing.
// Needs a current GL ES 2 context; create() gives null without one.

#include <cstdint>
#include <memory>

#include "base/geometry.h"
#include "gfx/blend.h"
#include "gfx/image.h"
#include "gfx/texture.h"

namespace engine {

class RenderTarget;

class RenderContext {
public:
    // Null (logged) when there is no usable GL ES 2 context.
    static std::unique_ptr<RenderContext> create();
    // The context made last and still alive, or null. Canvases draw through it when the
    // game paints into them outside a frame.
    static RenderContext* current();
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // --- frame ----------------------------------------------------------------------
    // Starts drawing to the default framebuffer of drawable pixels, showing the design
    // space stretched over all of it; resets the frame's counters (counters.h).
    void beginFrame(int drawableWidth, int drawableHeight, Size designSize);
    // Sends what is pending.
    void endFrame();
    // Clears the current target (within the current scissor) to a straight-alpha colour.
    void clear(Color4F color);
    Size designSize() const { return design_; }

    // --- quads ----------------------------------------------------------------------
    // localRect is in node space, mapped to world space by `world`.
    void drawQuad(const Texture& texture, const Affine& world, const Rect& localRect, const UvRect& uv,
                  Color4B premultipliedColor, BlendFunc blend);
    // Corners in world space: bottom-left, bottom-right, top-right, top-left.
    void drawQuad(const Texture& texture, const Vec2 worldCorners[4], const UvRect& uv, Color4B premultipliedColor,
                  BlendFunc blend);
    // A solid rectangle (batches with sprites: it uses the white atlas image).
    void drawRect(const Affine& world, const Rect& localRect, Color4B premultipliedColor,
                  BlendFunc blend = kBlendNormal);
    // Sends the pending batch to GL.
    void flush();

    // --- scissor --------------------------------------------------------------------
    // Limits drawing to a world rectangle (its axis-aligned bounds on the target);
    // nested scissors intersect. Every push needs its pop.
    void pushScissor(const Rect& worldRect);
    void popScissor();

    // --- render targets -------------------------------------------------------------
    // Draws into the target until the matching popTarget; worldToTarget maps world
    // space onto the target's pixels (origin bottom-left). Targets nest, and work
    // between frames too (the game paints into canvases from its touch handlers).
    void pushTarget(RenderTarget& target, const Affine& worldToTarget);
    void popTarget();
    // A render target the size of the frame, owned by the context, for whole-screen
    // effects (the cross-fade); index picks one of kOffscreenTargets. Null when GL
    // refuses it or outside a frame.
    static constexpr int kOffscreenTargets = 2;
    RenderTarget* offscreen(int index);
    // The size of the frame begun last, in pixels.
    int frameWidth() const;
    int frameHeight() const;
    // The current target (null for the screen) and its mapping of world space to pixels.
    RenderTarget* currentTarget() const;
    const Affine& worldToPixels() const;

    // Copies every pixel of `from` into `to` (same size and format) on the GPU, exactly,
    // whatever target is current. False when the sizes differ or GL reports an error.
    bool copyPixels(const RenderTarget& from, RenderTarget& to);

    // --- stencil clipping -----------------------------------------------------------
    // beginClipMask: the quads that follow only mark the stencil (nothing visible);
    // with alphaThreshold below 1, only their pixels with alpha above it mark.
    // beginClippedContent: the quads that follow show only where the mask marked
    // (inverted: only where it did not), and inside every enclosing clip.
    // endClip closes the innermost clip. Up to kMaxClipDepth clips nest; deeper
    // ones are ignored (drawn unclipped) rather than corrupting the outer ones.
    static constexpr int kMaxClipDepth = 8;
    void beginClipMask(float alphaThreshold);
    void beginClippedContent(bool inverted);
    void endClip();

    // --- read back ------------------------------------------------------------------
    // The current target's pixels as straight-alpha RGBA, top row first (flushes first).
    Image readPixels();

private:
    struct Impl;
    explicit RenderContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    Size design_{768, 1024};
};

}  // namespace engine
