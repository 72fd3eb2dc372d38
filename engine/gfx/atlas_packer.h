#pragma once
// Where small images go inside a square atlas page: shelves (rows) filled left to right,
// opened top to bottom. Space given back is kept as free slots and reused by images
// that fit, so that images loaded again after a cache purge land where they were.
// Pure bookkeeping, no GL.

#include <optional>
#include <vector>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

class AtlasPacker {
public:
    explicit AtlasPacker(int side) : side_(side) {}

    // A free rectangle of at least width × height, or nothing when the page is full.
    std::optional<PixelRect> allocate(int width, int height);
    // Gives back a rectangle that allocate returned.
    void release(const PixelRect& rect);

    int side() const { return side_; }
    int liveCount() const { return live_; }

private:
    struct Shelf {
        int y, height, usedWidth;
    };

    int side_;
    int nextShelfY_ = 0;
    int live_ = 0;
    std::vector<Shelf> shelves_;
    std::vector<PixelRect> freeSlots_;
};

}  // namespace engine
