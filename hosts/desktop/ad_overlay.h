#pragma once
// Labelled placeholder frames where a phone would show the advertisements, drawn over
// the game, so that the placement rules can be checked by eye: the banner along the top,
// the box in the lower half, the full-screen kinds over everything for a moment.

#include <memory>
#include <vector>

#include "base/geometry.h"
#include "desktop_host.h"

namespace engine {
class Label;
class RenderContext;
}

namespace host {

class AdOverlay {
public:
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
