/*
 * Keeps snapshots of a canvas in a ring whose slots are overwritten in place, with newest_ and
 * count_ marking which ones are live.
 */
#include "minigames/colouring/canvas_history.h"

#include <algorithm>

using engine::Canvas;

CanvasHistory::CanvasHistory(int depth) : ring_(static_cast<std::size_t>(std::max(depth, 1))) {}

void CanvasHistory::remember(const Canvas& canvas) {
    const int depth = static_cast<int>(ring_.size());
    newest_ = (newest_ + 1) % depth;
    count_ = std::min(count_ + 1, depth);
    auto& entry = ring_[static_cast<std::size_t>(newest_)];
    const engine::Size size = canvas.contentSize();
    if (!entry || entry->contentSize() != size) {
        entry = Canvas::create(static_cast<int>(size.width), static_cast<int>(size.height));
    }
    entry->copyPixelsFrom(canvas);
}

void CanvasHistory::forgetNewest() {
    if (count_ == 0) return;
    const int depth = static_cast<int>(ring_.size());
    // Adding depth - 1 steps back without going negative: with depth 10, index 0 becomes 9. The
    // slot's canvas stays allocated for a later remember.
    newest_ = (newest_ + depth - 1) % depth;
    --count_;
}

bool CanvasHistory::restore(Canvas& canvas) {
    if (count_ == 0) return false;
    canvas.copyPixelsFrom(*ring_[static_cast<std::size_t>(newest_)]);
    forgetNewest();
    return true;
}
