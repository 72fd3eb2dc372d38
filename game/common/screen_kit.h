#pragma once
// Small pieces every screen and activity builds with: bounding-box hit tests in the
// node's parent space, numbered image families and looping frame animations.
#include <string>
#include <vector>

#include <memory>

#include "action/action.h"
#include "base/geometry.h"
#include "scene/node.h"
#include "scene/scene.h"
#include "sched/director.h"

// True when the world point falls in the node's bounding box (taken in its parent's
// space, where the box lives). A node without a parent is never hit.
bool hitTest(const engine::Node* node, engine::Vec2 worldPoint);

// Replaces the running scene with `next`, unless `from` is no longer on the running
// scene: a screen the player has already left (still drawn while a transition takes it
// away, its timers and actions still running) must not navigate a second time.
void leaveScreen(const engine::Node* from, std::unique_ptr<engine::Scene> next,
                 engine::Transition transition = engine::Transition::none());

// True while the node is on the running scene (not on one being taken away).
bool isOnRunningScene(const engine::Node* node);

// As above, but the next scene is built only when `from` is still on the running scene,
// so that a change that is refused builds nothing and writes no shared state.
using SceneFactory = std::unique_ptr<engine::Scene> (*)();
void leaveScreen(const engine::Node* from, SceneFactory next,
                 engine::Transition transition = engine::Transition::none());

// "Load_Pumpkin_%d.png" with 1 to count.
std::vector<std::string> numberedImages(const char* pattern, int count);

// Shows the numbered images in turn, `secondsPerFrame` each, for ever.
engine::ActionPtr animateForever(const char* pattern, int count, double secondsPerFrame);
