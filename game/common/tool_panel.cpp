/*
 * Drives the tool sprites through a cycle of entering, being enabled, held and released. State is
 * read back from each sprite's opacity and tag, which toolAt uses to decide what may be picked.
 * Movement and pulse run as separate actions, and only the pulse carries a tag, so it can be
 * stopped without disturbing an entrance.
 */
#include "common/tool_panel.h"

#include "action/action.h"
#include "audio/audio.h"
#include "common/effects.h"
#include "common/handedness.h"
#include "common/screen_kit.h"

using namespace engine;

ToolPanel::ToolPanel(Node* parent, std::span<const PanelTool> tools, const PanelMotion& motion, int z)
    : motion_(motion) {
    for (const PanelTool& entry : tools) {
        // Mirrored for a left hand, the tools also wait off the other edge and leave by it.
        Sprite* sprite =
            createSprite(parent, entry.image, forHand(entry.rest + Vec2{motion_.entryOffsetX, 0}), 1, 1, z);
        sprite->setOpacity(motion_.dimmed);
        sprite->setTag(kFreeTag);
        tools_.push_back(sprite);
        // Pushed in step with tools_, so the same 1-based number finds a sprite and its rest
        // position.
        rests_.push_back(forHand(entry.rest));
    }
}

void ToolPanel::enter(std::span<const PanelEntry> entering, std::span<const PanelEntry> leaving) {
    for (const PanelEntry& entry : leaving) {
        Sprite* sprite = tool(entry.tool);
        // The height is read at the call, so the tool leaves level from wherever it is then.
        runAction(sprite, moveTo(motion_.leaveSeconds, {forHandX(motion_.exitX), sprite->position().y}));
    }
    const char* sound = motion_.entrySound;
    for (const PanelEntry& entry : entering) {
        const Vec2* scales = motion_.settleScales;
        // The sound sits after the delay, so tools with delays of 0 and 0.2 are heard 0.2 s apart.
        runAction(tool(entry.tool), sequence(delay(entry.delay), callFunc([sound] {
                                                 if (sound) audio().playEffect(sound);
                                             }),
                                             easeBackOut(moveTo(motion_.arriveSeconds, rest(entry.tool))),
                                             scaleTo(motion_.settleSeconds, scales[0].x, scales[0].y),
                                             scaleTo(motion_.settleSeconds, scales[1].x, scales[1].y),
                                             scaleTo(motion_.settleSeconds, scales[2].x, scales[2].y)));
    }
}

void ToolPanel::enable(int n) {
    Sprite* sprite = tool(n);
    sprite->setOpacity(kEnabled);
    // Clears an earlier pulse first, so enabling a tool twice doesn't leave two pulses scaling it.
    stopActionByTag(sprite, kPulseActionTag);
    Action* pulse = runAction(sprite, repeatForever(sequence(easeBackOut(scaleTo(motion_.pulseHalf, motion_.pulseScale)),
                                                             scaleTo(motion_.pulseHalf, 1), delay(motion_.pulseRest))));
    if (pulse) pulse->setTag(kPulseActionTag);
}

void ToolPanel::dim(int n) {
    stopPulse(n);
    tool(n)->setOpacity(motion_.dimmed);
}

void ToolPanel::stopPulse(int n) {
    stopActionByTag(tool(n), kPulseActionTag);
    tool(n)->setScale(1);
}

int ToolPanel::toolAt(Vec2 worldPoint) const {
    for (int n = 1; n <= count(); ++n) {
        const Sprite* sprite = tool(n);
        // Needs exactly 255, so a tool at any lower opacity can't be picked.
        if (sprite->opacity() == kEnabled && sprite->tag() == kFreeTag && sprite->isVisible() &&
            hitTest(sprite, worldPoint))
            return n;
    }
    return 0;
}

// Opacity stays as it was; the tag alone hides a held tool from toolAt.
void ToolPanel::hold(int n) {
    tool(n)->setTag(kHeldTag);
    stopPulse(n);
}

void ToolPanel::release(int n, int opacity) {
    Sprite* sprite = tool(n);
    sprite->setTag(kFreeTag);
    sprite->setOpacity(opacity);
    // Only 255 restarts the pulse; any other value, such as 150, leaves the tool still at scale 1.
    if (opacity == kEnabled) {
        enable(n);
    } else {
        stopPulse(n);
    }
}
