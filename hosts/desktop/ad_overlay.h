#pragma once
// Labelled placeholder frames where a phone would show the advertisements, drawn over
// the game, so that the placement rules can be checked by eye: a banner along the top as
// tall as a phone's (about 7.5 % of the height), the box in the upper half where a phone
// app puts it (the exit prompt it comes with holds the middle and its buttons the lower
// part), the full-screen kinds over everything for a moment.

#include <memory>
#include <vector>

#include "base/geometry.h"
#include "desktop_host.h"

namespace engine {
class Label;
class RenderContext;
}

namespace host {

enum class AdKind { Banner, Box, FullScreen, Rewarded, AppOpen };

class AdOverlay {
public:
    // Where the frame of `kind` stands in a design space of `design` (origin bottom-left).
    static engine::Rect frameOf(AdKind kind, engine::Size design);

    AdOverlay();
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Draws the frames of what is showing at `now` (host seconds), in design space.
    void draw(engine::RenderContext& ctx, const AdvertisementState& ads, double now, engine::Size design);

private:
    std::vector<std::unique_ptr<engine::Label>> labels_;  // one per frame of the table
};

}  // namespace host
