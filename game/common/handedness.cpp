#include "common/handedness.h"

#include "app/player_options.h"

bool isLeftHanded() { return playerOptions.leftHanded; }

float forHandX(float x) { return isLeftHanded() ? kScreenWidth - x : x; }

engine::Vec2 forHand(engine::Vec2 position) { return {forHandX(position.x), position.y}; }
