#include "scene/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "gfx/render_context.h"

namespace engine {
namespace {

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

}  // namespace

ProgressBar::ProgressBar() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<ProgressBar> ProgressBar::create(const std::string& imageName) {
    auto bar = std::make_unique<ProgressBar>();
    bar->sprite_ = Sprite::create(imageName);
    bar->setContentSize(bar->sprite_->contentSize());
    return bar;
}

void ProgressBar::setPercentage(float percent) {
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

Rect ProgressBar::visibleRect() const {
    const Size size = contentSize();
    const float alpha = percent_ / 100.f;
    const Vec2 mid{clamp01(midpoint_.x), clamp01(midpoint_.y)};
    const Vec2 rate{clamp01(rate_.x), clamp01(rate_.y)};
    // The shown fraction of each axis: whole where the rate is 0, alpha where it is 1.
    const Vec2 shown{1 - rate.x + rate.x * alpha, 1 - rate.y + rate.y * alpha};
    // It grows from the midpoint towards both edges in proportion to the room on each side.
    const Vec2 lo{mid.x - shown.x * mid.x, mid.y - shown.y * mid.y};
    const Vec2 hi{mid.x + shown.x * (1 - mid.x), mid.y + shown.y * (1 - mid.y)};
    return {lo.x * size.width, lo.y * size.height, (hi.x - lo.x) * size.width, (hi.y - lo.y) * size.height};
}

void ProgressBar::draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) {
    if (!sprite_) return;
    const TexturePtr& texture = sprite_->texture();
    const Size size = contentSize();
    if (!texture || !texture->hasGL() || size.width <= 0 || size.height <= 0) return;
    const Rect shown = visibleRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;

    // The sprite's texture rectangle (design points of the image, top-left origin) within the texture's uv,
    // then the shown part of it; node y grows upwards while image rows grow downwards.
    const UvRect& whole = texture->uv();
    const Rect& pixels = sprite_->textureRect();
    const float du = (whole.right - whole.left) / texture->size().width;
    const float dv = (whole.bottom - whole.top) / texture->size().height;
    const float left = whole.left + pixels.minX() * du, top = whole.top + pixels.minY() * dv;
    const float width = pixels.size.width * du, height = pixels.size.height * dv;
    const float x0 = shown.minX() / size.width, x1 = shown.maxX() / size.width;
    const float y0 = shown.minY() / size.height, y1 = shown.maxY() / size.height;
    const bool flipX = sprite_->isFlippedX(), flipY = sprite_->isFlippedY();
    const auto u = [&](float fx) { return left + (flipX ? 1 - fx : fx) * width; };
    const auto v = [&](float fy) { return top + (flipY ? fy : 1 - fy) * height; };
    const UvRect uv{u(x0), v(y1), u(x1), v(y0)};
    ctx.drawQuad(*texture, world, shown, uv, premultiplied, sprite_->blendFunc());
}

}  // namespace engine
