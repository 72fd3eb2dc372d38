#pragma once
// Input planned ahead, one frame at a time, with decisions in between: a scripted
// player writes "press here, then look whether the tool came up, then drag along this
// path" and the plan hands out the events frame by frame.
//
// Every touch event takes a frame of its own (the game sees it, then a frame passes).
// A decision runs when the plan reaches it, looking at the screen as it is then; what it
// plans goes in right where it stood, before the rest of the plan.
#include <deque>
#include <functional>
#include <vector>

#include "base/geometry.h"

namespace autoplay {

// The points in the order of a walk from `from` that always goes to the nearest one left.
std::vector<engine::Vec2> nearestFirst(engine::Vec2 from, std::vector<engine::Vec2> points);

struct Event {
    enum class Type { TouchBegan, TouchMoved, TouchEnded, BackKey };
    Type type = Type::BackKey;
    engine::Vec2 location;  // design space
};

class GesturePlan {
public:
    void touchDown(engine::Vec2 at);
    void touchMove(engine::Vec2 at);
    void touchUp(engine::Vec2 at);
    void tap(engine::Vec2 at);
    // Moves from `from` through every point of the path, at most `stepPoints` per event.
    void moveAlong(engine::Vec2 from, const std::vector<engine::Vec2>& path, float stepPoints);
    void wait(int frames);
    // Waits until `ready` holds; after `timeoutFrames` without it, runs `timedOut` instead.
    void waitUntil(std::function<bool()> ready, int timeoutFrames, std::function<void()> timedOut);
    void decide(std::function<void()> decision);

    // This frame's events (none while waiting).
    void nextFrame(std::vector<Event>& out);
    bool empty() const { return items_.empty(); }
    void clear();

private:
    struct Item {
        enum class Kind { Input, Wait, WaitUntil, Decide } kind;
        Event event;
        int frames = 0;
        std::function<bool()> ready;
        std::function<void()> then;
    };
    void add(Item item);

    std::deque<Item> items_;
    std::vector<Item>* inserting_ = nullptr;  // where a running decision plans
};

}  // namespace autoplay
