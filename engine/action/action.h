#pragma once
// Timed actions. An action is a value built by the small free functions below and run
// on a node with `runAction`; composite actions (sequence, spawn, repeat) own their
// steps. Timing rules:
//  - "By" actions are relative to the node's state when the action starts; "to"
//    actions are absolute.
//  - A zero-length step takes effect on the first frame that reaches it (not at once
//    when the action is run).
//  - A step that ends part-way through a frame hands the rest of that frame's time to
//    the next step, so a chain ends exactly where the sum of its durations says.
//  - Repeat counts are unsigned: -1 means 4,294,967,295 repetitions.
// Actions tick only while their node is in the running scene.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "scene/node.h"

namespace engine {

// Shared by every action of one run; cleared when the run is stopped, so a call-back
// that stops its own run (or removes its node) ends the run right there.
struct RunToken {
    bool alive = true;
};

class Action {
public:
    virtual ~Action() = default;
    virtual std::unique_ptr<Action> clone() const = 0;
    // Infinite for actions that never finish.
    virtual double duration() const = 0;

    // Prepares a fresh run on `target`, capturing whatever start state it needs.
    virtual void start(Node* target, RunToken* token) { target_ = target; token_ = token; }
    // Advances by dt seconds. Returns the unused part of dt (>= 0) when the action has
    // finished during this step, or a negative number while it is still running.
    virtual double step(double dt) = 0;

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    Node* target() const { return target_; }

protected:
    bool alive() const { return !token_ || token_->alive; }
    Node* target_ = nullptr;
    RunToken* token_ = nullptr;

private:
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

// An action with a finite duration whose effect is a function of normalised time.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration > 0 ? duration : 0) {}
    double duration() const override { return duration_; }
    void start(Node* target, RunToken* token) override;
    double step(double dt) override;
    // t runs from 0 to 1 (easing may overshoot in between).
    virtual void update(double t) = 0;

private:
    double duration_;
    double elapsed_ = 0;
};

using IntervalPtr = std::unique_ptr<IntervalAction>;

// An action that happens at one moment.
class InstantAction : public Action {
public:
    double duration() const override { return 0; }
    double step(double dt) override {
        if (alive()) fire();
        return dt;
    }
    virtual void fire() = 0;
};

// --- intervals -----------------------------------------------------------------
IntervalPtr delay(double seconds);
IntervalPtr moveTo(double seconds, Vec2 position);
IntervalPtr moveBy(double seconds, Vec2 delta);
IntervalPtr scaleTo(double seconds, float scale);
IntervalPtr scaleTo(double seconds, float sx, float sy);
IntervalPtr scaleBy(double seconds, float factor);
IntervalPtr scaleBy(double seconds, float fx, float fy);
// Rotations in degrees, clockwise. "To" takes the shorter way round.
IntervalPtr rotateTo(double seconds, float degrees);
IntervalPtr rotateTo(double seconds, float skewX, float skewY);
IntervalPtr rotateBy(double seconds, float degrees);
IntervalPtr rotateBy(double seconds, float skewX, float skewY);
IntervalPtr fadeTo(double seconds, int opacity);
IntervalPtr fadeIn(double seconds);
IntervalPtr fadeOut(double seconds);
IntervalPtr tintTo(double seconds, Color3B color);
IntervalPtr tintBy(double seconds, int dr, int dg, int db);
// `jumps` arcs of the given height while travelling by delta (or to a position).
IntervalPtr jumpBy(double seconds, Vec2 delta, float height, int jumps);
IntervalPtr jumpTo(double seconds, Vec2 position, float height, int jumps);

// --- easing (wraps an interval) ------------------------------------------------------
IntervalPtr easeBackIn(IntervalPtr inner);
IntervalPtr easeBackOut(IntervalPtr inner);
IntervalPtr easeBackInOut(IntervalPtr inner);
IntervalPtr easeElasticInOut(IntervalPtr inner, double period = 0.3);

// --- instants --------------------------------------------------------------------
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 position);
ActionPtr removeSelf();
ActionPtr callFunc(std::function<void()> f);

// --- composition -------------------------------------------------------------------
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> steps);
template <class... A>
ActionPtr sequence(A&&... steps) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(steps));
    (v.push_back(ActionPtr(std::forward<A>(steps))), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr spawn(A&&... steps) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(steps));
    (v.push_back(ActionPtr(std::forward<A>(steps))), ...);
    return spawn(std::move(v));
}
// The count is unsigned: a count written as -1 repeats 4,294,967,295 times.
ActionPtr repeat(ActionPtr inner, std::uint32_t times);
ActionPtr repeatForever(ActionPtr inner);

// Builds an action from a caller-defined interval: f(node, t) with t from 0 to 1.
IntervalPtr customInterval(double seconds, std::function<void(Node*, double)> f);

// --- running ---------------------------------------------------------------------
// Runs the action on the node; returns it (valid until it finishes or is stopped).
Action* runAction(Node* node, ActionPtr action);
void stopAllActions(Node* node);
void stopAction(Action* action);
void stopActionByTag(Node* node, int tag);
// True while the node runs any action: the input locks of the screens rely on it.
bool isRunningAnyAction(const Node* node);
int runningActionCount(const Node* node);

// Steps every running action of nodes in the running scene; the director calls it.
void updateActions(double dt);
// Number of actions alive in the process (leak checks).
std::size_t liveActionCount();

}  // namespace engine
