#pragma once
// Changing a picture under the player's finger, shared by every rubbing and painting
// activity. A canvas over the target receives lines of brush stamps as the finger moves;
// hidden checkpoint sprites over the target, swept by a probe that follows the tool,
// say when enough has been rubbed (coverage is never measured in pixels).
//
// Erase to reveal: the canvas first receives a snapshot of the target as it looks now,
// the live nodes below switch to the new look, and erase stamps punch holes in the
// snapshot until the step is done and the canvas is cleared. Paint: coloured stamps stay
// on the canvas (optionally seen only through the holes of a masked overlay).
//
// Every activity passes its own brush, offsets, checkpoints and threshold.
#include <span>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "gfx/blend.h"
#include "gfx/texture.h"
#include "scene/canvas.h"
#include "scene/clipping_node.h"
#include "scene/node.h"

// A finger that moves this far or less in one event leaves no mark.
inline constexpr float kStrokeMinDistance = 2.0f;

// What one stamp is made of: an image file, or (when `texture` is set) a texture.
struct Brush {
    std::string image;
    engine::TexturePtr texture;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    engine::Color3B color = engine::kWhite;
    engine::BlendFunc blend = engine::kBlendErase;
};

// Where a stroke from `last` to `current` puts its stamps: for i = 0 .. floor(d) - 1,
// last + (i / d) (current - last) + offset, d being the distance; none when d is 2 or less.
std::vector<engine::Vec2> strokeStampPositions(engine::Vec2 last, engine::Vec2 current, engine::Vec2 offset);

// Draws the stamps of one stroke segment into the canvas and flushes them, so that the
// stroke shows in this frame. Points and offset are in the node space of `space` (the
// activity layer that holds the canvas). The last stroke point becomes the current one
// once stamps are drawn; a move too short to draw keeps it, so that slow moves add up.
// Returns the stamps drawn.
int StampStroke(engine::Canvas& canvas, const engine::Node& space, const Brush& brush, engine::Vec2 stampOffset,
                engine::Vec2& lastStrokePoint, engine::Vec2 currentStrokePoint);

// Checkpoint opacities: untouched, and covered in the current step.
inline constexpr int kCheckpointUntouched = 255;
inline constexpr int kCheckpointCovered = 254;

// Marks, in list order, every untouched checkpoint whose box meets the probe's box and
// counts it. True when the counter reaches the threshold; the sweep stops there, and the
// caller completes the step (reveal, counter back to 0, its own effects).
bool SweepCheckpoints(const engine::Node& probe, std::span<engine::Node* const> checkpoints, int& counter,
                      int threshold);

// Puts every checkpoint back to untouched, for the next step that reuses the list.
void ResetCheckpoints(std::span<engine::Node* const> checkpoints);

// The end of an erase step: the whole canvas becomes transparent and the new look shows.
void RevealCanvas(engine::Canvas& canvas);

// Draws the snapshot list into the canvas, cleared first, at the nodes' design size: the
// vertical squash of `layer` is lifted while drawing and put back after. The renderer is
// flushed before and after, so that the canvas holds the snapshot before the next frame.
void SnapshotInto(engine::Canvas& canvas, engine::Node& layer, std::span<engine::Node* const> nodes);

// The nail salon's overlay with holes: the content image (then "NailSalon_Hand.png") is
// drawn only where the stencil image is transparent. Replaces `overlay` (removed from the
// layer) with the new clipping node, added to the layer at z-order 2.
void MaskSprite(engine::Node& layer, engine::ClippingNode*& overlay, const std::string& stencilImage,
                engine::Vec2 stencilPosition, const std::string& contentImage, engine::Vec2 contentPosition);
