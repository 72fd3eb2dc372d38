#pragma once
// Small pieces every screen and activity builds with: bounding-box hit tests in the
// node's parent space, numbered image families and looping frame animations.
#include <string>
#include <vector>

#include "action/action.h"
#include "base/geometry.h"
#include "scene/node.h"

// True when the world point falls in the node's bounding box (taken in its parent's
// space, where the box lives). A node without a parent is never hit.
bool hitTest(const engine::Node* node, engine::Vec2 worldPoint);

// "Load_Pumpkin_%d.png" with 1 to count.
std::vector<std::string> numberedImages(const char* pattern, int count);

// Shows the numbered images in turn, `secondsPerFrame` each, for ever.
engine::ActionPtr animateForever(const char* pattern, int count, double secondsPerFrame);
