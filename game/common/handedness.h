#pragma once
// Left-handed play: the tool panels and where a held tool sits beside the finger are
// mirrored across the screen's vertical centre line, so that a left hand reaching for a
// tool does not cover the face. What the tools work on stays where it is, and no image is
// flipped (letters and numbers on them must not read backwards), so everything placed on
// a tool's image keeps its place on it.
#include "base/geometry.h"

inline constexpr float kScreenWidth = 768;  // design points

bool isLeftHanded();
// A panel position, mirrored for a left hand (x' = 768 - x in the layer's space).
engine::Vec2 forHand(engine::Vec2 position);
float forHandX(float x);
// A held tool's offset from the finger (mirrored for a left hand), and how far whatever
// is placed on its unflipped image (a probe, a stamp) moves with it.
engine::Vec2 heldOffsetForHand(engine::Vec2 offset);
engine::Vec2 withHeldImage(engine::Vec2 onImage, engine::Vec2 heldOffset);
// The same inside a panel or a list `width` wide (x' = width - x), for what stands in a
// mirrored panel whose image is drawn flipped, or in a list whose window moved across.
float forHandXWithin(float x, float width);
// The left edge of something `span` wide whose left edge stands at `left` (a list anchored
// at its corner) inside a box `width` wide, mirrored for a left hand: its mirror image's
// left edge (x' = width - left - span).
float forHandLeftEdge(float left, float span, float width = kScreenWidth);
// A move along the screen (a decoration walking on a mirrored panel), mirrored for a left
// hand.
engine::Vec2 forHandBy(engine::Vec2 by);
