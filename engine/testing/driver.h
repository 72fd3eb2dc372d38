#pragma once
// Drives the engine headless for tests: a virtual clock in frames of 1/60 s, touches
// and the back key fed through the same path as a window's input, and node lookup.

#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "scene/node.h"

namespace engine::testkit {

class Driver {
public:
    // Starts from a clean director and input dispatcher, a 768 x 1024 design space and
    // a window of `frame` pixels.
    explicit Driver(Size frame = {768, 1024});
    ~Driver();

    // Steps whole frames until at least `seconds` of virtual time have passed.
    void advance(double seconds);
    void frames(int n);

    // Input in design coordinates; converted to window pixels and back as a window's
    // events are. Each event is followed by one frame.
    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    void tap(Vec2 p, int id = 0);
    // The pointer moves with no touch down (a mouse with no button held).
    void hover(Vec2 p);
    // Tap at the centre of the node's box, wherever it is on screen.
    void tapNode(const Node* node, int id = 0);
    // Down at the first point, moves in steps of at most `stepPoints` along the path
    // (one event a frame), up at the last point.
    void drag(const std::vector<Vec2>& path, float stepPoints = 8, int id = 0);
    void back();

    // The world-space centre of a node's box.
    static Vec2 worldCenter(const Node* node);
    // Depth-first search of the running scene.
    Node* find(const std::function<bool(const Node*)>& pred) const;
    std::vector<Node*> findAll(const std::function<bool(const Node*)>& pred) const;
    Node* findByTag(int tag) const;
    Node* findByName(const std::string& name) const;

private:
    Vec2 roundTrip(Vec2 design) const;
};

}  // namespace engine::testkit
