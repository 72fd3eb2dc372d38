#pragma once
// Touch and back-key dispatch.
//
// Touch listeners belong to a node and hold one touch at a time: a listener that has
// claimed a touch (its began handler returned true) hears nothing of other touches
// until that one ends, so a second finger cannot grab a second tool. Began goes to the
// listeners of nodes in the running scene in visual order, topmost first; a
// swallowing listener that claims a touch hides it from the listeners below. Moved,
// ended and cancelled go to the listeners that claimed the touch.
//
// A listener that takes every touch (a pop-up that nothing under it may answer) holds
// any number at once: every touch that begins while it listens is its own, whatever its
// began handler returns, and none reaches a listener below it, nor does a pointer move.
// A touch that began before it listened still moves and ends where it was claimed.
//
// Back-key listeners all hear the key, topmost first, down to the first swallowing one
// (a pop-up that the key closes, so that the screen below does not also answer it).
//
// The dispatch switch turns all input off (touches and the back key) until it is
// switched on again; the director also blocks input while a transition runs.

#include <functional>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "scene/node.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;          // world (design) space
    Vec2 previousLocation;  // where the last event of this touch was
    Vec2 startLocation;
};

struct TouchHandlers {
    std::function<bool(const Touch&)> began;  // true claims the touch
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
    // The pointer moved with no touch down (a mouse with no button held), world space.
    std::function<void(Vec2)> hovered;
    bool swallow = false;
    // Every touch that begins is claimed and hidden from below, several at once.
    bool takesEveryTouch = false;
};

class TouchListener;
class KeyListener;

class EventDispatcher {
public:
    static EventDispatcher& shared();

    TouchListener* addTouchListener(Node* owner, TouchHandlers handlers);
    KeyListener* addBackKeyListener(Node* owner, std::function<void()> onBack, bool swallow = false);
    void removeListener(TouchListener* l);
    void removeListener(KeyListener* l);
    void removeListenersOf(Node* owner);

    // The game's switch for the whole input dispatch.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The director's block while scenes change.
    void setBlocked(bool blocked) { blocked_ = blocked; }
    bool isBlocked() const { return blocked_; }

    // The scene whose nodes receive input.
    void setRoot(Node* root) { root_ = root; }

    // Input in world (design) coordinates.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // A mouse moving with no button held; heard only while no touch is down.
    void pointerMoved(Vec2 location);
    void backKey();
    // No finger is down any more (the director's reset starts afresh).
    void forgetTouches();

    std::size_t listenerCount() const;
    // Touches currently down (for the test driver and the monkey).
    bool isTouchDown(int id) const;

private:
    enum class Phase { Moved, Ended, Cancelled };
    void deliver(int id, Vec2 location, Phase phase);
    std::vector<TouchListener*> touchOrder();
    bool active() const { return enabled_ && !blocked_; }
    void compact();
    Touch* findTouch(int id);
    void forgetTouch(int id);

    std::vector<std::unique_ptr<TouchListener>> touchListeners_;
    std::vector<std::unique_ptr<KeyListener>> keyListeners_;
    std::vector<Touch> touches_;
    Node* root_ = nullptr;
    bool enabled_ = true;
    bool blocked_ = false;
    int depth_ = 0;
};

class TouchListener {
public:
    Node* owner() const { return owner_; }
    bool isAlive() const { return alive_; }

private:
    friend class EventDispatcher;
    bool holds(int id) const;
    Node* owner_ = nullptr;
    TouchHandlers handlers_;
    std::vector<int> held_;  // ids of the touches it holds: one at most unless it takes every touch
    bool alive_ = true;
};

class KeyListener {
public:
    Node* owner() const { return owner_; }

private:
    friend class EventDispatcher;
    Node* owner_ = nullptr;
    std::function<void()> onBack_;
    bool swallow_ = false;
    bool alive_ = true;
};

// Shorthands for screens.
inline TouchListener* addTouchListener(Node* owner, TouchHandlers h) {
    return EventDispatcher::shared().addTouchListener(owner, std::move(h));
}
inline KeyListener* addBackKeyListener(Node* owner, std::function<void()> onBack, bool swallow = false) {
    return EventDispatcher::shared().addBackKeyListener(owner, std::move(onBack), swallow);
}
inline void setInputEnabled(bool on) { EventDispatcher::shared().setEnabled(on); }

}  // namespace engine
