#pragma once
// The tool in the finger: the use tool's image follows the touch at an offset, and an
// unseen probe, at its own offset and scale, is what meets the targets. A held sound
// loops while the tool is held.
#include "base/geometry.h"
#include "scene/node.h"
#include "scene/sprite.h"

struct ToolGrip {
    engine::Vec2 toolOffset;   // of the use tool's image from the touch point
    engine::Vec2 probeOffset;  // of the probe from the touch point
    float probeScale;
    const char* heldSound;     // looped while held; null for none
};

class DraggedTool {
public:
    DraggedTool() = default;
    // `probe` stays where it is, usually hidden beneath the background; `parked` is
    // where a use tool waits while nobody holds it.
    DraggedTool(engine::Node* probe, engine::Vec2 parked) : probe_(probe), parked_(parked) {}

    // The finger picked `tool` up at `point`: the tool stands at the point itself, the
    // probe takes its scale, the held sound starts. For a left hand the tool's offset is
    // mirrored, and the probe shifts with the image.
    void pickUp(engine::Sprite* tool, engine::Vec2 point, const ToolGrip& grip);
    // The finger moved: tool and probe follow at their offsets.
    void follow(engine::Vec2 point);
    // Stops the held sound (every effect, as the tools' sounds are the only ones that
    // loop) and forgets the tool; `park` also sends it to the parking place.
    void drop(bool park = true);
    // The tool flies back to `home` over `seconds`, then parks.
    void flyBack(engine::Vec2 home, double seconds);

    bool isHeld() const { return tool_ != nullptr; }
    engine::Sprite* tool() const { return tool_; }
    engine::Node* probe() const { return probe_; }
    engine::Vec2 parked() const { return parked_; }
    // The probe's box meets the node's box (both in the layer's space).
    bool probeMeets(const engine::Node* target) const;

private:
    engine::Node* probe_ = nullptr;
    engine::Vec2 parked_;
    engine::Sprite* tool_ = nullptr;
    ToolGrip grip_{};
};
