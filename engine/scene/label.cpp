/*
 * Turns a string into one texture and draws it as a single quad. The text and style setters
 * compare their input with the stored value and call render() only on a change, so drawing a frame
 * does no text work. render() drops the old texture and size before anything can fail, then stacks
 * the layers from the bottom up: glow, outline, text. Layout reads the content size, which is set
 * even where there is no GL context to draw with.
 */
#include "scene/label.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "base/log.h"
#include "gfx/image.h"
#include "gfx/render_context.h"
#include "gfx/texture.h"
#include "gfx/texture_cache.h"
#include "scene/text_raster.h"

namespace engine {
namespace {

// Text beyond this is not a label any screen shows; it would only make a huge texture.
constexpr std::size_t kMaxTextBytes = 4096;

// Straight-alpha "over" of src onto dst at (x, y); both top row first.
void composite(Image& dst, const Image& src, int x, int y) {
    // Source pixels that fall outside dst are skipped, so x and y may be negative.
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst.width) continue;
            const Color4B s = src.at(sx, sy);
            // Skipping transparent pixels also keeps oa above zero, so mix can divide by it.
            if (s.a == 0) continue;
            const Color4B d = dst.at(dx, dy);
            const float sa = s.a / 255.f, da = d.a / 255.f;
            const float oa = sa + da * (1 - sa);
            const auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
                // Each colour is weighted by its share of the alpha, then divided by oa because
                // pixels are stored unpremultiplied. White at alpha 128 over opaque black gives
                // 128; over an empty pixel the source colour comes out unchanged.
                return static_cast<std::uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
            };
            dst.set(dx, dy, {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255))});
        }
    }
}

// A soft halo: the alpha of `shape` spread by three box blurs, in the glow colour.
Image glowOf(const Image& shape, int radius, Color4B color) {
    // The image grows by radius on each side to give the halo room, so the caller must put the
    // shape back at (radius, radius).
    const int w = shape.width + 2 * radius, h = shape.height + 2 * radius;
    std::vector<float> alpha(static_cast<std::size_t>(w) * h, 0.f), tmp(alpha.size());
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x)
            alpha[static_cast<std::size_t>(y + radius) * w + x + radius] = shape.at(x, y).a / 255.f;
    // Half-width of the blur window: radius 8 gives 4, so 9 pixels are averaged.
    const int box = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        // A box blur splits into a row pass and a column pass, which costs far fewer reads than a
        // square window. tmp is needed because writing in place would feed blurred values into the
        // next sums.
        for (int y = 0; y < h; ++y)  // horizontal
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                // Clamping repeats the edge pixel, so the divisor is the same everywhere.
                for (int k = -box; k <= box; ++k) sum += alpha[static_cast<std::size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
                tmp[static_cast<std::size_t>(y) * w + x] = sum / (2 * box + 1);
            }
        for (int y = 0; y < h; ++y)  // vertical
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -box; k <= box; ++k) sum += tmp[static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
                alpha[static_cast<std::size_t>(y) * w + x] = sum / (2 * box + 1);
            }
    }
    Image glow(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Doubled so the halo stays bright near the glyphs after the blur thins it.
            const float a = std::min(1.f, alpha[static_cast<std::size_t>(y) * w + x] * 2.f) * color.a / 255.f;
            // The colour is flat and only alpha varies: a blurred 0.3 doubles to 0.6, and with a
            // glow alpha of 128 is stored as 77.
            glow.set(x, y, {color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    return glow;
}

}  // namespace

struct Label::Impl {
    std::string fontFile;
    int fontSize = 0;
    Color4B textColor{255, 255, 255, 255};
    // Unset means no outline; the width below is in points and is scaled to pixels in render().
    std::optional<Color4B> outlineColor;
    int outlineWidth = 0;
    std::optional<Color4B> glowColor;
    TexturePtr texture;
    int renders = 0;
};

Label::Label() : impl_(std::make_unique<Impl>()) { setAnchorPoint({0.5f, 0.5f}); }

// Defined here because deleting Impl needs its complete type.
Label::~Label() = default;

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto label = std::make_unique<Label>();
    label->impl_->fontFile = fontFile;
    // The size is rounded, then clamped: 17.6 becomes 18 and 0.2 becomes 1. NaN and infinity fall
    // back to 12.
    label->impl_->fontSize = std::isfinite(fontSize) ? std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512) : 12;
    label->text_ = text;
    label->render();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setTextColor(Color4B color) {
    if (color == impl_->textColor) return;
    impl_->textColor = color;
    render();
}

void Label::enableOutline(Color4B color, int width) {
    // Clamped before the comparison, so asking for 100 twice compares 64 with 64 and renders once.
    width = std::clamp(width, 0, 64);
    if (impl_->outlineColor == color && impl_->outlineWidth == width) return;
    impl_->outlineColor = color;
    impl_->outlineWidth = width;
    render();
}

void Label::enableGlow(Color4B color) {
    if (impl_->glowColor == color) return;
    impl_->glowColor = color;
    render();
}

int Label::renderCount() const { return impl_->renders; }

const TexturePtr& Label::texture() const { return impl_->texture; }

void Label::render() {
    Impl& s = *impl_;
    // Counts attempts, including those that end without a texture.
    ++s.renders;
    s.texture.reset();
    setContentSize({0, 0});
    // Drawn at the density the images are taken for, and sized in points as at 1x.
    const int scale = TextureCache::shared().artScale();
    const int pixelSize = s.fontSize * scale;
    text::Font* font = text::openFont(s.fontFile, pixelSize);
    if (!font || text_.empty() || text_.size() > kMaxTextBytes) return;

    auto image = text::render(*font, text_, s.textColor, 0);
    if (!image) return;
    const int outline = s.outlineColor ? s.outlineWidth * scale : 0;
    if (outline > 0) {
        // The outlined rendering is larger on every side; the plain text goes on top, centred.
        if (auto outlined = text::render(*font, text_, *s.outlineColor, outline)) {
            // An outlined image 6 pixels wider than the plain one puts the text at x = 3.
            composite(*outlined, *image, (outlined->width - image->width) / 2, (outlined->height - image->height) / 2);
            image = std::move(outlined);
        }
    }
    if (s.glowColor) {
        // The halo grows with the text: 48 pixels give a radius of 8, and anything under 18 gets
        // 2.
        const int radius = std::max(2, pixelSize / 6);
        Image glow = glowOf(*image, radius, *s.glowColor);
        composite(glow, *image, radius, radius);
        image = std::move(glow);
    }
    // Without a GL context the texture only knows its size, which is all layout needs.
    s.texture = Texture::fromImage(*image, static_cast<float>(scale));
    // Back from pixels to points: an image 200 pixels wide at scale 2 is 100 points wide. The
    // glow's margin is part of the size.
    setContentSize({static_cast<float>(image->width) / scale, static_cast<float>(image->height) / scale});
}

void Label::draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) {
    const TexturePtr& texture = impl_->texture;
    if (!texture || !texture->hasGL()) return;
    const Size size = contentSize();
    ctx.drawQuad(*texture, world, {0, 0, size.width, size.height}, texture->uv(), premultiplied, kBlendNormal);
}

}  // namespace engine
