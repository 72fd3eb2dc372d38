/*
 * Draws nodes into a texture and shows that texture as a node. begin() pushes the render target on
 * the current context and end() pops it; the drawing calls between them go through the context
 * remembered in Impl. clear() and readPixels() also work on a closed canvas, by pushing and
 * popping the target themselves. Without a context, drawing calls quietly do nothing.
 */
#include "scene/canvas.h"

#include "base/log.h"
#include "gfx/render_context.h"
#include "gfx/render_target.h"
#include "scene/sprite.h"

namespace engine {

struct Canvas::Impl {
    std::unique_ptr<RenderTarget> target;
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::RGBA8888;
    RenderContext* drawing = nullptr;  // the context between begin and end
    // Separate from drawing, which stays null when begin() finds no context; begin and end still
    // pair up then.
    bool open = false;

    // The context to draw with, after pushing the canvas as its target; null without GL.
    RenderContext* push(const Canvas& node) {
        RenderContext* ctx = RenderContext::current();
        if (!ctx) return nullptr;
        // A canvas made before there was a context gets its pixels once there is one.
        if (!target && width > 0) target = RenderTarget::create(width, height, format);
        if (!target) return nullptr;
        // The transform is taken once, here, so moving the canvas while it is open does not shift
        // what is drawn. For a canvas merely shifted by (50, 20), world point (60, 25) lands at
        // (10, 5).
        ctx->pushTarget(*target, node.worldToNodeTransform());
        return ctx;
    }
};

Canvas::Canvas() : impl_(std::make_unique<Impl>()) { setAnchorPoint({0.5f, 0.5f}); }

Canvas::~Canvas() {
    // Pops the target from the context before Impl destroys it.
    if (impl_->open) end();
}

// Does not return null: a size below 1 gives a canvas with width 0, for which push() makes no
// target.
std::unique_ptr<Canvas> Canvas::create(int width, int height, PixelFormat format) {
    auto canvas = std::make_unique<Canvas>();
    if (width < 1 || height < 1) {
        log::warn("canvas %dx%d has no pixels", width, height);
        return canvas;
    }
    canvas->setContentSize({static_cast<float>(width), static_cast<float>(height)});
    canvas->impl_->width = width;
    canvas->impl_->height = height;
    canvas->impl_->format = format;
    if (RenderContext::current()) canvas->impl_->target = RenderTarget::create(width, height, format);
    return canvas;
}

void Canvas::begin() {
    // A second begin() must not push again, since end() pops only once.
    if (impl_->open) return;
    impl_->open = true;
    impl_->drawing = impl_->push(*this);
}

void Canvas::beginWithClear(Color4F color) {
    begin();
    if (impl_->drawing) impl_->drawing->clear(color);
}

void Canvas::visitInto(Node& node) {
    RenderContext* ctx = impl_->drawing;
    if (!ctx) return;
    // The node inherits its parent's transform, opacity and colour, as in the scene; without a
    // parent it gets identity, 255 and white.
    const Node* parent = node.parent();
    const Affine parentToWorld = parent ? parent->nodeToWorldTransform() : Affine::identity();
    const int opacity = parent ? parent->displayedOpacity() : 255;
    const Color3B color = parent ? parent->displayedColor() : kWhite;
    node.visit(*ctx, parentToWorld, static_cast<std::uint8_t>(opacity), color);
}

void Canvas::stamp(Sprite& brush) { stamp(brush, Affine::identity()); }

void Canvas::stamp(Sprite& brush, const Affine& parentToWorld) {
    if (RenderContext* ctx = impl_->drawing) brush.visit(*ctx, parentToWorld, 255, kWhite);
}

void Canvas::end() {
    if (!impl_->open) return;
    impl_->open = false;
    // popTarget() names no target, so canvases open together must be ended in reverse order.
    if (impl_->drawing) impl_->drawing->popTarget();
    impl_->drawing = nullptr;
}

void Canvas::clear(Color4F color) {
    if (impl_->drawing) {
        impl_->drawing->clear(color);
        return;
    }
    if (RenderContext* ctx = impl_->push(*this)) {
        ctx->clear(color);
        ctx->popTarget();
    }
}

bool Canvas::isOpen() const { return impl_->open; }

bool Canvas::copyPixelsFrom(const Canvas& source) {
    RenderContext* ctx = RenderContext::current();
    if (!ctx || !source.impl_->target) return false;
    // The destination's target is made on demand, but a source without one has nothing to copy.
    if (!impl_->target && impl_->width > 0) impl_->target = RenderTarget::create(impl_->width, impl_->height, impl_->format);
    if (!impl_->target) return false;
    return ctx->copyPixels(*source.impl_->target, *impl_->target);
}

Image Canvas::readPixels() const {
    // An open canvas is already the context's target, so it is read without another push.
    if (impl_->drawing) return impl_->drawing->readPixels();
    RenderContext* ctx = impl_->push(*this);
    if (!ctx) return {};
    Image image = ctx->readPixels();
    ctx->popTarget();
    return image;
}

bool Canvas::saveToFile(const std::string& path) const {
    const Image image = readPixels();
    if (image.empty()) {
        log::warn("canvas has no pixels to save to %s", path.c_str());
        return false;
    }
    return savePng(image, path);
}

TexturePtr Canvas::texture() const { return impl_->target ? impl_->target->texture() : nullptr; }

void Canvas::draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) {
    // A canvas drawn into itself would read the pixels it is writing.
    if (!impl_->target || impl_->open) return;
    const Texture& texture = *impl_->target->texture();
    const Size size = contentSize();
    ctx.drawQuad(texture, world, {0, 0, size.width, size.height}, texture.uv(), premultiplied, kBlendNormal);
}

}  // namespace engine
