#pragma once
// Small pieces every screen and activity builds with: bounding-box hit tests in the
// node's parent space, numbered image families and looping frame animations.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "action/action.h"
#include "base/geometry.h"
#include "scene/node.h"
#include "scene/scene.h"
#include "sched/director.h"

// True when the world point falls in the node's bounding box (taken in its parent's
// space, where the box lives). A node without a parent, or under a parent squashed to
// nothing (whose space has no inverse), is never hit.
bool hitTest(const engine::Node* node, engine::Vec2 worldPoint);

using SceneFactory = std::function<std::unique_ptr<engine::Scene>()>;

// The one guarded change of scene. It is refused when `from` is no longer on the running
// scene (a screen the player has already left, still drawn while a transition takes it
// away, its timers and actions still running) or when another change was already asked
// for this frame: the first decides. Only once accepted does `change` run (the shared
// state the move sets, such as the level to open) and the next scene get built, so a
// refused move neither builds a scene nor touches the state. True when accepted.
bool leaveScreen(const engine::Node* from, const SceneFactory& next,
                 engine::Transition transition = engine::Transition::none(),
                 const std::function<void()>& change = {});

// True while `node` belongs to the running scene and no change of scene is on its way.
bool isOnRunningScreen(const engine::Node* node);

// "Load_Pumpkin_%d.png" with 1 to count.
std::vector<std::string> numberedImages(const char* pattern, int count);

// Shows the numbered images in turn, `secondsPerFrame` each, for ever.
engine::ActionPtr animateForever(const char* pattern, int count, double secondsPerFrame);
