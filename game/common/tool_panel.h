#pragma once
// The tools an activity offers, waiting off screen and brought into the panel in groups.
// Their state lives in node properties: opacity 255 enabled (pulsing while it waits to be
// picked), 150 dimmed; tag 1 while the finger holds it, 0 otherwise.
#include <span>
#include <vector>

#include "base/geometry.h"
#include "scene/node.h"
#include "scene/sprite.h"

struct PanelTool {
    const char* image;
    engine::Vec2 rest;  // where it stands in the panel
};

// A tool entering with a group, and its delay from the group's call.
struct PanelEntry {
    int tool;  // 1-based, as the level numbers its tools
    double delay;
};

struct PanelMotion {
    float entryOffsetX;      // tools wait this far right of their rest position
    float exitX;             // leaving tools go to this x at their own y
    double leaveSeconds;
    double arriveSeconds;    // back-out eased move to the rest position
    double settleSeconds;    // each of the three settling scales
    engine::Vec2 settleScales[3];
    const char* entrySound;  // as each tool starts moving in; null for none
    float pulseScale;        // the enabled tool's pulse: back-out up, down, rest
    double pulseHalf;
    double pulseRest;
    int dimmed;
};

class ToolPanel {
public:
    static constexpr int kEnabled = 255;
    static constexpr int kHeldTag = 1;
    static constexpr int kFreeTag = 0;
    static constexpr int kPulseActionTag = 0x7011;

    ToolPanel() = default;
    // Adds one sprite per tool to `parent` at `z`, waiting off screen, dimmed.
    ToolPanel(engine::Node* parent, std::span<const PanelTool> tools, const PanelMotion& motion, int z);

    engine::Sprite* tool(int n) const { return tools_[n - 1]; }
    // Where tool n stands in the panel (mirrored for a left hand).
    engine::Vec2 rest(int n) const { return rests_[n - 1]; }
    int count() const { return static_cast<int>(tools_.size()); }

    // The tools of `leaving` move out; those of `entering` come in after their delays.
    void enter(std::span<const PanelEntry> entering, std::span<const PanelEntry> leaving = {});

    // Enabled and pulsing until picked; the entrance, if still running, goes on.
    void enable(int n);
    void dim(int n);
    // Stops only the pulse and puts the scale back: a tool caught while it flies in
    // still lands at its rest position.
    void stopPulse(int n);

    // The enabled, free tool whose image holds the world point; 0 for none.
    int toolAt(engine::Vec2 worldPoint) const;
    // Held by the finger: tag 1, pulse stopped.
    void hold(int n);
    bool isHeld(int n) const { return tool(n)->tag() == kHeldTag; }
    // Back in the panel with the given opacity; an enabled tool pulses again.
    void release(int n, int opacity);

private:
    std::vector<engine::Sprite*> tools_;
    std::vector<engine::Vec2> rests_;
    PanelMotion motion_{};
};
