#include "common/handedness.h"

#include "app/player_options.h"

bool isLeftHanded() { return playerOptions.leftHanded; }

float forHandX(float x) { return isLeftHanded() ? kScreenWidth - x : x; }

engine::Vec2 forHand(engine::Vec2 position) { return {forHandX(position.x), position.y}; }

engine::Vec2 heldOffsetForHand(engine::Vec2 offset) { return isLeftHanded() ? engine::Vec2{-offset.x, offset.y} : offset; }

engine::Vec2 withHeldImage(engine::Vec2 onImage, engine::Vec2 heldOffset) {
    return onImage + (heldOffsetForHand(heldOffset) - heldOffset);
}
