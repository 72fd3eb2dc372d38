#pragma once
// The paint canvas as it was before each of its last few changes (a stroke, a clear),
// newest last, so that they can be taken back one at a time. Each entry is a canvas of
// the same size holding a GPU copy of the pixels: remembering or restoring costs one
// texture copy whatever the stroke was, where replaying strokes would grow with their
// length. The copies are made on first use and then reused round a ring, so the memory
// is at most `depth` canvases and nothing is allocated once the ring is full.
// Without GL the entries are still counted (the tools' states follow them), but hold
// no pixels.
#include <memory>
#include <vector>

#include "scene/canvas.h"

class CanvasHistory {
public:
    explicit CanvasHistory(int depth);

    // Keeps the canvas's pixels as they are now; the oldest entry goes when full.
    void remember(const engine::Canvas& canvas);
    // Forgets the newest entry (a change that turned out to change nothing).
    void forgetNewest();
    // Puts the newest entry back into the canvas and forgets it; false when empty.
    bool restore(engine::Canvas& canvas);

    int size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    std::vector<std::unique_ptr<engine::Canvas>> ring_;
    int newest_ = -1;  // index in ring_ of the newest entry
    int count_ = 0;
};
