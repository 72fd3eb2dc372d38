/*
 * Holds a queue of input events, waits and callbacks, and plays it back frame by frame. The
 * planning methods build items and pass them to add, which appends them to the queue or, while a
 * callback runs, to that callback's own list. nextFrame works from the front until an input event
 * or an unfinished wait ends the frame. A finished callback's list is put at the front in its
 * planned order, so nested decisions unfold before whatever was queued behind them.
 */
#include "autoplay/gesture_plan.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

using engine::Vec2;

// Works on its own copy of the points and erases each one as it is visited, so the loop ends when
// the copy is empty. Of two equally near points, the earlier in the list goes first. An empty list
// gives an empty tour.
std::vector<Vec2> nearestFirst(Vec2 from, std::vector<Vec2> points) {
    std::vector<Vec2> tour;
    Vec2 at = from;
    while (!points.empty()) {
        auto nearest = std::min_element(points.begin(), points.end(),
                                        [at](Vec2 a, Vec2 b) { return at.distance(a) < at.distance(b); });
        at = *nearest;
        tour.push_back(at);
        points.erase(nearest);
    }
    return tour;
}

void GesturePlan::add(Item item) {
    if (inserting_) inserting_->push_back(std::move(item));
    else items_.push_back(std::move(item));
}

void GesturePlan::touchDown(Vec2 at) { add({Item::Kind::Input, {Event::Type::TouchBegan, at}}); }
void GesturePlan::touchMove(Vec2 at) { add({Item::Kind::Input, {Event::Type::TouchMoved, at}}); }
void GesturePlan::touchUp(Vec2 at) { add({Item::Kind::Input, {Event::Type::TouchEnded, at}}); }

void GesturePlan::tap(Vec2 at) {
    touchDown(at);
    touchUp(at);
}

void GesturePlan::moveAlong(Vec2 from, const std::vector<Vec2>& path, float stepPoints) {
    Vec2 at = from;
    for (const Vec2& to : path) {
        // A leg of 20 points at 8 per event gives ceil(2.5) = 3 moves. A leg of no length still
        // gives one, and the floor of 0.5 keeps a zero step from dividing by zero.
        const int steps = std::max(1, static_cast<int>(std::ceil(at.distance(to) / std::max(stepPoints, 0.5f))));
        for (int s = 1; s <= steps; ++s) touchMove(at + (to - at) * (static_cast<float>(s) / steps));
        at = to;
    }
}

void GesturePlan::wait(int frames) {
    Item item{Item::Kind::Wait};
    item.frames = frames;
    add(std::move(item));
}

void GesturePlan::waitUntil(std::function<bool()> ready, int timeoutFrames, std::function<void()> timedOut) {
    Item item{Item::Kind::WaitUntil};
    item.frames = timeoutFrames;
    item.ready = std::move(ready);
    item.then = std::move(timedOut);
    add(std::move(item));
}

void GesturePlan::decide(std::function<void()> decision) {
    Item item{Item::Kind::Decide};
    item.then = std::move(decision);
    add(std::move(item));
}

// Empties the queue only; items a running callback has planned so far sit in its own list and
// still go in afterwards.
void GesturePlan::clear() { items_.clear(); }

void GesturePlan::nextFrame(std::vector<Event>& out) {
    while (!items_.empty()) {
        Item& item = items_.front();
        switch (item.kind) {
            case Item::Kind::Input:
                out.push_back(item.event);
                items_.pop_front();
                return;
            case Item::Kind::Wait:
                // wait(3) uses up three calls; the fourth drops the item and goes straight on to
                // the next one, so wait(0) costs no frame.
                if (item.frames-- > 0) return;
                items_.pop_front();
                break;
            case Item::Kind::WaitUntil: {
                // Tested before the countdown, so a condition that comes true on the last call
                // still wins over the timeout.
                if (item.ready()) {
                    items_.pop_front();
                    break;
                }
                if (item.frames-- > 0) return;
                // Moved out before the pop, because item refers into the queue and is gone once it
                // is popped.
                std::function<void()> timedOut = std::move(item.then);
                items_.pop_front();
                std::vector<Item> planned;
                inserting_ = &planned;
                if (timedOut) timedOut();
                inserting_ = nullptr;
                items_.insert(items_.begin(), std::make_move_iterator(planned.begin()),
                              std::make_move_iterator(planned.end()));
                break;
            }
            case Item::Kind::Decide: {
                std::function<void()> decision = std::move(item.then);
                items_.pop_front();
                std::vector<Item> planned;
                // From here until the reset below, add collects into planned, so the decision does
                // not append behind items that should come after it.
                inserting_ = &planned;
                decision();
                inserting_ = nullptr;
                items_.insert(items_.begin(), std::make_move_iterator(planned.begin()),
                              std::make_move_iterator(planned.end()));
                break;
            }
        }
    }
}

}  // namespace autoplay
