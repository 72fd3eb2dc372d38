/*
 * Plays a scripted user against the shared Director and EventDispatcher. An input call sends its
 * event and then steps a frame, so actions, timers and scene changes have reacted before the next
 * event goes out. Lookups search the running scene, which during a transition is the incoming one.
 */
#include "testing/driver.h"

#include <algorithm>
#include <cmath>

#include "input/events.h"
#include "sched/director.h"

namespace engine::testkit {

// The director is shared by the process, so a second driver would wipe the scenes of the first;
// keep one alive at a time.
Driver::Driver(Size frame) {
    Director& d = Director::shared();
    d.reset();
    d.setFrameSize(frame);
    d.setDesignResolution({768, 1024});
}

Driver::~Driver() { Director::shared().reset(); }

void Driver::frames(int n) {
    Director& d = Director::shared();
    for (int i = 0; i < n; ++i) d.step(d.animationInterval());
}

void Driver::advance(double seconds) {
    const double interval = Director::shared().animationInterval();
    // The small deduction stops a quotient such as 6.0000000001 from being rounded up to 7 frames.
    frames(static_cast<int>(std::ceil(seconds / interval - 1e-6)));
}

Vec2 Driver::roundTrip(Vec2 design) const {
    const Director& d = Director::shared();
    return d.windowToDesign(d.designToWindow(design));
}

void Driver::touchDown(Vec2 p, int id) {
    EventDispatcher::shared().touchBegan(id, roundTrip(p));
    frames(1);
}
void Driver::touchMove(Vec2 p, int id) {
    EventDispatcher::shared().touchMoved(id, roundTrip(p));
    frames(1);
}
void Driver::touchUp(Vec2 p, int id) {
    EventDispatcher::shared().touchEnded(id, roundTrip(p));
    frames(1);
}
void Driver::hover(Vec2 p) {
    EventDispatcher::shared().pointerMoved(roundTrip(p));
    frames(1);
}
void Driver::tap(Vec2 p, int id) {
    touchDown(p, id);
    touchUp(p, id);
}

Vec2 Driver::worldCenter(const Node* node) {
    const Size s = node->contentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

void Driver::tapNode(const Node* node, int id) {
    if (node) tap(worldCenter(node), id);
}

void Driver::drag(const std::vector<Vec2>& path, float stepPoints, int id) {
    if (path.empty()) return;
    touchDown(path.front(), id);
    Vec2 at = path.front();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec2 to = path[i];
        const float len = at.distance(to);
        // A 20 point segment with steps of 8 gives 3 moves. A repeated point still sends one move,
        // and the floor of 0.01 prevents a division by zero.
        const int steps = std::max(1, static_cast<int>(std::ceil(len / std::max(stepPoints, 0.01f))));
        // Positions are computed from the segment's start, so rounding errors do not add up.
        for (int s = 1; s <= steps; ++s) touchMove(at + (to - at) * (static_cast<float>(s) / steps), id);
        at = to;
    }
    touchUp(at, id);
}

void Driver::back() {
    EventDispatcher::shared().backKey();
    frames(1);
}

// The scene keeps ownership; a returned pointer is good only while its node lives.
std::vector<Node*> Driver::findAll(const std::function<bool(const Node*)>& pred) const {
    std::vector<Node*> out;
    Scene* scene = Director::shared().runningScene();
    if (!scene) return out;
    scene->forEachInDrawOrder([&](Node* n) {
        if (pred(n)) out.push_back(n);
    });
    return out;
}

Node* Driver::find(const std::function<bool(const Node*)>& pred) const {
    auto all = findAll(pred);
    return all.empty() ? nullptr : all.front();
}

Node* Driver::findByTag(int tag) const {
    return find([tag](const Node* n) { return n->tag() == tag; });
}

Node* Driver::findByName(const std::string& name) const {
    return find([&](const Node* n) { return n->name() == name; });
}

}  // namespace engine::testkit
