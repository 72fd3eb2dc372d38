/*
 * Keeps a sprite's texture, the part of it to draw and the node's content size in step. Setting an
 * image fetches it from the texture cache and passes through setTexture to setTextureRect, which
 * resizes the node, so a new image discards an earlier rectangle but keeps the flips and the
 * blend. Drawing maps that rectangle into the texture's own uv range and stretches it over the
 * content box.
 */
#include "scene/sprite.h"

#include "gfx/render_context.h"
#include "gfx/texture_cache.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create() { return std::make_unique<Sprite>(); }

std::unique_ptr<Sprite> Sprite::create(const std::string& imageName) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setImage(imageName);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

void Sprite::setImage(const std::string& imageName) {
    setTexture(TextureCache::shared().get(imageName));
    // Stored after setTexture, which clears the name.
    imageName_ = imageName;
}

void Sprite::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    imageName_.clear();
    const Size size = texture_ ? texture_->size() : Size{};
    setTextureRect({0, 0, size.width, size.height});
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) {
    if (!texture_ || !texture_->hasGL()) return;
    const Size size = contentSize();
    if (size.width <= 0 || size.height <= 0) return;

    // The texture rectangle (design points of the image, top-left origin) inside the image's uv.
    const UvRect& whole = texture_->uv();
    // uv per design point: with uv 0 to 0.5 across an image 100 points wide, du is 0.005 and minX
    // 20 samples from 0.1.
    const float du = (whole.right - whole.left) / texture_->size().width;
    const float dv = (whole.bottom - whole.top) / texture_->size().height;
    UvRect uv{whole.left + textureRect_.minX() * du, whole.top + textureRect_.minY() * dv,
              whole.left + textureRect_.maxX() * du, whole.top + textureRect_.maxY() * dv};
    // Swapping the edges mirrors the sampling only; the quad stays where it is.
    if (flipX_) std::swap(uv.left, uv.right);
    if (flipY_) std::swap(uv.top, uv.bottom);
    ctx.drawQuad(*texture_, world, {0, 0, size.width, size.height}, uv, premultiplied, blend_);
}

}  // namespace engine
