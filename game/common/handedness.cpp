/*
 * Mirrors positions, offsets and moves for a left hand; the option is read on each call, so values
 * already handed out keep their side.
 */
#include "common/handedness.h"

#include "app/player_options.h"

bool isLeftHanded() { return playerOptions.leftHanded; }

float forHandX(float x) { return isLeftHanded() ? kScreenWidth - x : x; }

engine::Vec2 forHand(engine::Vec2 position) { return {forHandX(position.x), position.y}; }

engine::Vec2 heldOffsetForHand(engine::Vec2 offset) { return isLeftHanded() ? engine::Vec2{-offset.x, offset.y} : offset; }

// For a left hand an offset of (-60, 20) becomes (60, 20), so the point moves by (120, 0).
engine::Vec2 withHeldImage(engine::Vec2 onImage, engine::Vec2 heldOffset) {
    return onImage + (heldOffsetForHand(heldOffset) - heldOffset);
}

float forHandXWithin(float x, float width) { return isLeftHanded() ? width - x : x; }

float forHandLeftEdge(float left, float span, float width) { return isLeftHanded() ? width - left - span : left; }

engine::Vec2 forHandBy(engine::Vec2 by) { return isLeftHanded() ? engine::Vec2{-by.x, by.y} : by; }
