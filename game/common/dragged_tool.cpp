#include "common/dragged_tool.h"

#include "action/action.h"
#include "audio/audio.h"
#include "common/handedness.h"

using namespace engine;

void DraggedTool::pickUp(Sprite* tool, Vec2 point, const ToolGrip& grip) {
    tool_ = tool;
    grip_ = grip;
    // For a left hand the tool sits on the finger's other side; its image is not flipped,
    // so the probe keeps its place on the image and moves with it.
    grip_.toolOffset = heldOffsetForHand(grip.toolOffset);
    grip_.probeOffset = withHeldImage(grip.probeOffset, grip.toolOffset);
    probe_->setScale(grip.probeScale);
    if (grip.heldSound) audio().playEffect(grip.heldSound, true);
    tool_->setPosition(point);
}

void DraggedTool::follow(Vec2 point) {
    if (!tool_) return;
    tool_->setPosition(point + grip_.toolOffset);
    probe_->setPosition(point + grip_.probeOffset);
}

void DraggedTool::drop(bool park) {
    if (!tool_) return;
    if (grip_.heldSound) audio().stopAllEffects();
    if (park) tool_->setPosition(parked_);
    tool_ = nullptr;
}

void DraggedTool::flyBack(Vec2 home, double seconds) {
    Sprite* tool = tool_;
    drop(false);
    if (tool) runAction(tool, sequence(moveTo(seconds, home), place(parked_)));
}

bool DraggedTool::probeMeets(const Node* target) const {
    return target && probe_->boundingBox().intersects(target->boundingBox());
}
