#include "gfx/atlas_packer.h"

namespace engine {
namespace {

// A free slot or a shelf is used for an image only while it wastes at most this share
// of its height; otherwise small images would scatter over tall shelves.
constexpr int kMaxWastePercent = 50;

bool fitsSnugly(int have, int need) { return have >= need && (have - need) * 100 <= have * kMaxWastePercent; }

}  // namespace

std::optional<PixelRect> AtlasPacker::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > side_ || height > side_) return std::nullopt;

    // A slot given back, the one with the least area to spare.
    int best = -1;
    for (int i = 0; i < static_cast<int>(freeSlots_.size()); ++i) {
        const PixelRect& s = freeSlots_[i];
        if (!fitsSnugly(s.width, width) || !fitsSnugly(s.height, height)) continue;
        if (best < 0 || s.width * s.height < freeSlots_[best].width * freeSlots_[best].height) best = i;
    }
    if (best >= 0) {
        const PixelRect slot = freeSlots_[best];
        freeSlots_.erase(freeSlots_.begin() + best);
        ++live_;
        return slot;
    }

    // The lowest shelf that has room.
    Shelf* shelf = nullptr;
    for (Shelf& s : shelves_) {
        if (fitsSnugly(s.height, height) && side_ - s.usedWidth >= width && (!shelf || s.height < shelf->height)) shelf = &s;
    }
    if (!shelf) {
        if (side_ - nextShelfY_ < height) return std::nullopt;
        shelves_.push_back({nextShelfY_, height, 0});
        nextShelfY_ += height;
        shelf = &shelves_.back();
    }
    const PixelRect rect{shelf->usedWidth, shelf->y, width, shelf->height};
    shelf->usedWidth += width;
    ++live_;
    return rect;
}

void AtlasPacker::release(const PixelRect& rect) {
    freeSlots_.push_back(rect);
    --live_;
}

}  // namespace engine
