#include "autoplay/gesture_plan.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

using engine::Vec2;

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

void GesturePlan::clear() {
    items_.clear();
    carry_ = Carry::None;
    release_ = Release::None;
}

// The taps that end a carried tool's ride, one event a frame.
bool GesturePlan::releaseStep(std::vector<Event>& out) {
    switch (release_) {
        case Release::None: return false;
        case Release::LiftAt:
            out.push_back({Event::Type::TouchEnded, liftAt_});
            release_ = Release::PutBackDown;
            return true;
        case Release::PutBackDown:
            if (!carrying_()) {
                release_ = Release::None;
                return false;
            }
            out.push_back({Event::Type::TouchBegan, pickedAt_});
            release_ = Release::PutBackUp;
            return true;
        case Release::PutBackUp:
            out.push_back({Event::Type::TouchEnded, pickedAt_});
            release_ = Release::None;
            return true;
    }
    return false;
}

void GesturePlan::rewrite(Event& event) {
    switch (carry_) {
        case Carry::LetGo:
        case Carry::None:
            if (event.type == Event::Type::TouchBegan) {
                carry_ = Carry::Pressed;
                pickedAt_ = event.location;
            }
            return;
        case Carry::Pressed:
            return;  // handled by the caller, which sees the press through first
        case Carry::Carrying:
            if (event.type == Event::Type::TouchMoved) {
                event.type = Event::Type::PointerMoved;
            } else if (event.type == Event::Type::TouchEnded) {
                carry_ = Carry::None;
                liftAt_ = event.location;
                release_ = Release::LiftAt;
                event.type = Event::Type::TouchBegan;
            }
            return;
    }
}

void GesturePlan::nextFrame(std::vector<Event>& out) {
    if (carrying_ && releaseStep(out)) return;
    while (!items_.empty()) {
        Item& item = items_.front();
        switch (item.kind) {
            case Item::Kind::Input:
                if (carrying_ && carry_ == Carry::Pressed) {
                    // The game has seen the press: did it pick a tool up? Then lift the finger.
                    if (carrying_()) {
                        carry_ = Carry::Carrying;
                        out.push_back({Event::Type::TouchEnded, pickedAt_});
                        return;
                    }
                    carry_ = Carry::None;
                }
                if (carrying_) {
                    // The tool was let go by the game: this drag's rest never touches.
                    if (carry_ == Carry::Carrying && !carrying_()) carry_ = Carry::LetGo;
                    if (carry_ == Carry::LetGo) {
                        if (item.event.type != Event::Type::TouchBegan) {
                            items_.pop_front();
                            break;
                        }
                        carry_ = Carry::None;
                    }
                    rewrite(item.event);
                }
                out.push_back(item.event);
                items_.pop_front();
                return;
            case Item::Kind::Wait:
                if (item.frames-- > 0) return;
                items_.pop_front();
                break;
            case Item::Kind::WaitUntil: {
                if (item.ready()) {
                    items_.pop_front();
                    break;
                }
                if (item.frames-- > 0) return;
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
