/*
 * Turns raw pixels, decoded images and PNG bytes into shared textures. With a GL context, an image
 * whose sides both fit the atlas limit goes into a slot of a shared page and a larger one gets a
 * page to itself; without a context only the size is kept. Textures own their page through a
 * shared pointer and hand their slot back when destroyed, while the page list holds weak pointers
 * and so keeps no page alive. That list and the white texture follow the context generation and
 * are renewed when it changes.
 */
#include "gfx/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "base/log.h"
#include "gfx/counters.h"
#include "gfx/image.h"
#include "gfx/texture_page.h"
#include "platform/clock.h"

namespace engine {
namespace {

std::atomic<long> liveTextures{0};

// Adds the processor time of its scope to a counter.
class CpuTimer {
public:
    explicit CpuTimer(double& total) : total_(total), start_(Clock::threadCpuSeconds()) {}
    ~CpuTimer() { total_ += Clock::threadCpuSeconds() - start_; }
    CpuTimer(const CpuTimer&) = delete;
    CpuTimer& operator=(const CpuTimer&) = delete;

private:
    // A reference, so the counter has to outlive the timer.
    double& total_;
    double start_;
};

// Atlas pages of the current context, newest last; a page lives while its images do.
struct AtlasPages {
    // The context the pages belong to; intoAtlas() empties the list when the current one differs.
    unsigned generation = 0;
    std::vector<std::weak_ptr<TexturePage>> pages;
};
AtlasPages& atlasPages() {
    static AtlasPages pages;
    return pages;
}

bool validSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// NaN would pass through clamp unchanged, so it becomes 1, as infinity does; 0.5 also gives 1, and
// 9 gives 4.
float validScale(float pointScale) { return std::isfinite(pointScale) ? std::clamp(pointScale, 1.f, 4.f) : 1.f; }

// The image with a 1-pixel border repeating its edge pixels, premultiplied.
std::vector<std::uint8_t> withBorder(int width, int height, const std::uint8_t* rgba) {
    const int bw = width + 2, bh = height + 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bw) * bh * 4);
    for (int y = 0; y < bh; ++y) {
        // With height 3, rows 0 to 4 read source rows 0, 0, 1, 2, 2; columns work the same way, so
        // corners are repeated too.
        const int sy = std::clamp(y - 1, 0, height - 1);
        for (int x = 0; x < bw; ++x) {
            const int sx = std::clamp(x - 1, 0, width - 1);
            std::copy_n(rgba + (static_cast<std::size_t>(sy) * width + sx) * 4, 4,
                        &out[(static_cast<std::size_t>(y) * bw + x) * 4]);
        }
    }
    // Done on the copy, so the caller's pixels stay straight-alpha and the border matches the edge
    // it repeats.
    premultiplyAlpha(out);
    return out;
}

TexturePtr intoAtlas(int width, int height, const std::uint8_t* rgba, float scale) {
    const CpuTimer timer(renderCounters().uploadSeconds);
    AtlasPages& atlas = atlasPages();
    // Pages of a replaced context can take no more images. Textures still holding them keep them
    // alive, but nothing new is placed there.
    if (atlas.generation != gl::contextGeneration()) atlas = {gl::contextGeneration(), {}};
    std::erase_if(atlas.pages, [](const auto& weak) { return weak.expired(); });

    const int slotWidth = width + 2, slotHeight = height + 2;
    std::shared_ptr<TexturePage> page;
    std::optional<PixelRect> slot;
    // Tries the newest page first and stops at the first slot granted, which leaves page pointing
    // at the page that granted it.
    for (auto it = atlas.pages.rbegin(); it != atlas.pages.rend() && !slot; ++it) {
        page = it->lock();
        if (page) slot = page->packer()->allocate(slotWidth, slotHeight);
    }
    if (!slot) {
        page = TexturePage::create(kAtlasPageSide, kAtlasPageSide, PixelFormat::RGBA8888, true);
        if (!page) return nullptr;
        atlas.pages.push_back(page);
        slot = page->packer()->allocate(slotWidth, slotHeight);
        if (!slot) return nullptr;
    }
    const std::vector<std::uint8_t> bordered = withBorder(width, height, rgba);
    page->upload(slot->x, slot->y, slotWidth, slotHeight, bordered.data());
    const float side = static_cast<float>(kAtlasPageSide);
    // Leaves the border out: a 30 x 20 image in the slot at (0, 0) spans 1/1024 to 31/1024 across
    // and 1/1024 to 21/1024 down.
    const UvRect uv{(slot->x + 1) / side, (slot->y + 1) / side, (slot->x + 1 + width) / side,
                    (slot->y + 1 + height) / side};
    // The slot is passed on exactly as the packer granted it, because the destructor releases it
    // by these numbers.
    return std::make_shared<const Texture>(page, width, height, uv, slot->x, slot->y, slot->width, slot->height,
                                           scale);
}

// Takes the straight-alpha pixels and premultiplies them in place: one full copy at most.
TexturePtr ownPage(int width, int height, std::vector<std::uint8_t> pixels, float scale) {
    const CpuTimer timer(renderCounters().uploadSeconds);
    auto page = TexturePage::create(width, height, PixelFormat::RGBA8888, false);
    if (!page) return nullptr;
    premultiplyAlpha(pixels);
    page->upload(0, 0, width, height, pixels.data());
    // The image fills its page, so the default 0 to 1 coordinates fit. This page has no packer, so
    // the slot is never released.
    return std::make_shared<const Texture>(page, width, height, UvRect{}, 0, 0, width, height, scale);
}

// Both sides must fit: 512 x 512 shares a page, 513 x 10 does not.
bool fitsAtlas(int width, int height) { return width <= kAtlasMaxImageSide && height <= kAtlasMaxImageSide; }

TexturePtr outOfMemory(int width, int height) {
    log::warn("no memory for a %d x %d texture", width, height);
    return nullptr;
}

}  // namespace

TexturePtr Texture::fromPixels(int width, int height, std::span<const std::uint8_t> rgba, float pointScale) {
    // The size is tested first, so no negative side reaches the unsigned product. Bytes beyond the
    // needed count are accepted and ignored.
    if (!validSize(width, height) || rgba.size() < static_cast<std::size_t>(width) * height * 4) return nullptr;
    const float scale = validScale(pointScale);
    if (!gl::hasContext()) return sizeOnly(width, height, scale);
    // The pixel copies can be large; failing to allocate one gives a logged null instead of an
    // exception.
    try {
        if (fitsAtlas(width, height)) return intoAtlas(width, height, rgba.data(), scale);
        return ownPage(width, height, {rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(width) * height * 4},
                       scale);
    } catch (const std::bad_alloc&) {
        return outOfMemory(width, height);
    }
}

TexturePtr Texture::fromImage(const Image& image, float pointScale) {
    return fromPixels(image.width, image.height, image.pixels, pointScale);
}

TexturePtr Texture::fromImage(Image&& image, float pointScale) {
    const int width = image.width, height = image.height;
    // Taking over the buffer helps only an image with a page of its own, and needs exactly the
    // right byte count, since ownPage() premultiplies the whole vector. Other cases go to the
    // copying overload, which also deals with bad sizes and a missing context.
    if (!gl::hasContext() || !validSize(width, height) || fitsAtlas(width, height) ||
        image.pixels.size() != static_cast<std::size_t>(width) * height * 4)
        return fromImage(std::as_const(image), pointScale);
    try {
        return ownPage(width, height, std::move(image.pixels), validScale(pointScale));
    } catch (const std::bad_alloc&) {
        return outOfMemory(width, height);
    }
}

TexturePtr Texture::fromPng(std::span<const std::uint8_t> bytes, float pointScale, std::string* why) {
    if (!gl::hasContext()) {
        const std::optional<ImageSize> size = pngSize(bytes, why);
        return size ? sizeOnly(size->width, size->height, pointScale) : nullptr;
    }
    std::optional<Image> image;
    {
        // The inner scope ends this timing before the upload, which is timed separately.
        const CpuTimer timer(renderCounters().decodeSeconds);
        image = decodePng(bytes, why);
    }
    if (!image) return nullptr;
    TexturePtr texture = fromImage(std::move(*image), pointScale);
    if (!texture && why) *why = "no room for its texture";
    return texture;
}

TexturePtr Texture::sizeOnly(int width, int height, float pointScale) {
    if (!validSize(width, height)) return nullptr;
    return std::make_shared<const Texture>(nullptr, width, height, UvRect{}, 0, 0, 0, 0, validScale(pointScale));
}

// The reference lasts until a later call replaces the texture, so fetch it again after a context
// change.
const Texture& Texture::white() {
    static TexturePtr white;
    static unsigned generation = 0;
    static bool withGL = false;
    if (!white || generation != gl::contextGeneration() || withGL != gl::hasContext()) {
        constexpr int kSide = 4;
        const std::vector<std::uint8_t> pixels(kSide * kSide * 4, 255);
        white = fromPixels(kSide, kSide, pixels);
        // Keeps the dereference below valid when the upload fails.
        if (!white) white = sizeOnly(kSide, kSide);
        generation = gl::contextGeneration();
        // Records what was achieved: after a failed upload this is false while a context exists,
        // so the next call tries again.
        withGL = white->hasGL();
    }
    return *white;
}

long Texture::liveCount() { return liveTextures.load(); }

Texture::Texture(std::shared_ptr<TexturePage> page, int width, int height, UvRect uv, int slotX, int slotY,
                 int slotWidth, int slotHeight, float pointScale)
    : page_(std::move(page)),
      width_(width),
      height_(height),
      uv_(uv),
      slotX_(slotX),
      slotY_(slotY),
      slotWidth_(slotWidth),
      slotHeight_(slotHeight),
      pointScale_(validScale(pointScale)) {
    ++liveTextures;
}

Texture::~Texture() {
    // Only atlas pages have a packer. Members are destroyed after this body, so the page is still
    // there even when this was its last image.
    if (page_ && page_->packer()) page_->packer()->release({slotX_, slotY_, slotWidth_, slotHeight_});
    --liveTextures;
}

unsigned Texture::glName() const { return page_ ? page_->glName() : 0; }
bool Texture::inAtlas() const { return page_ && page_->packer(); }
int Texture::pageWidth() const { return page_ ? page_->width() : width_; }
int Texture::pageHeight() const { return page_ ? page_->height() : height_; }

}  // namespace engine
