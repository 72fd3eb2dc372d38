/*
 * Keeps the touch and back-key listeners and the touches that are down, and routes each input
 * event to the right handlers. A touch is offered to listeners in the order touchOrder works out;
 * those that claim it record its id, and deliver later finds them by that id. Handlers may add or
 * remove listeners while they run, so removal only clears a flag, and compact destroys the dead
 * ones once no dispatch is in progress. Each listener is also counted on its owner node, which
 * lets node cleanup and the tree walks pass over nodes without any.
 */
#include "input/events.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// Runs as a node cleanup hook; the count spares nodes without listeners a search through both
// lists.
void releaseNode(Node* node) {
    if (node->attachments().listeners > 0) EventDispatcher::shared().removeListenersOf(node);
}

}  // namespace

EventDispatcher& EventDispatcher::shared() {
    static EventDispatcher d;
    // A static initializer runs once, so the hook is registered a single time, on the first use of
    // the dispatcher.
    static bool hooked = (addNodeCleanupHook(&releaseNode), true);
    (void)hooked;
    return d;
}

// The dispatcher owns the listener and the caller only borrows the pointer, which dangles once the
// listener has been removed and compacted.
TouchListener* EventDispatcher::addTouchListener(Node* owner, TouchHandlers handlers) {
    if (!owner) return nullptr;
    auto l = std::make_unique<TouchListener>();
    l->owner_ = owner;
    l->handlers_ = std::move(handlers);
    owner->attachments().listeners++;
    touchListeners_.push_back(std::move(l));
    return touchListeners_.back().get();
}

KeyListener* EventDispatcher::addBackKeyListener(Node* owner, std::function<void()> onBack, bool swallow) {
    if (!owner) return nullptr;
    auto l = std::make_unique<KeyListener>();
    l->owner_ = owner;
    l->onBack_ = std::move(onBack);
    l->swallow_ = swallow;
    owner->attachments().listeners++;
    keyListeners_.push_back(std::move(l));
    return keyListeners_.back().get();
}

void EventDispatcher::removeListener(TouchListener* l) {
    if (!l || !l->alive_) return;
    // Dead listeners are skipped even in a dispatch already under way. The owner's count drops
    // here rather than in compact, because the owner may be gone by then.
    l->alive_ = false;
    l->owner_->attachments().listeners--;
    compact();
}

void EventDispatcher::removeListener(KeyListener* l) {
    if (!l || !l->alive_) return;
    l->alive_ = false;
    l->owner_->attachments().listeners--;
    compact();
}

void EventDispatcher::removeListenersOf(Node* owner) {
    for (auto& l : touchListeners_)
        if (l->alive_ && l->owner_ == owner) { l->alive_ = false; owner->attachments().listeners--; }
    for (auto& l : keyListeners_)
        if (l->alive_ && l->owner_ == owner) { l->alive_ = false; owner->attachments().listeners--; }
    compact();
}

void EventDispatcher::compact() {
    // A dispatch up the stack still holds raw pointers to listeners and may be inside one of their
    // handlers, so erasing waits for the outermost one to finish.
    if (depth_ > 0) return;
    std::erase_if(touchListeners_, [](const auto& l) { return !l->alive_; });
    std::erase_if(keyListeners_, [](const auto& l) { return !l->alive_; });
}

// Counts living listeners only; dead ones may still sit in the lists until compact runs.
std::size_t EventDispatcher::listenerCount() const {
    std::size_t n = 0;
    for (auto& l : touchListeners_) n += l->alive_;
    for (auto& l : keyListeners_) n += l->alive_;
    return n;
}

// Ranks the nodes by draw order, later meaning higher, and leaves out listeners whose owner is not
// running or was not met in the walk from the root.
std::vector<TouchListener*> EventDispatcher::touchOrder() {
    std::vector<TouchListener*> out;
    if (!root_) return out;
    std::unordered_map<const Node*, int> rank;
    int next = 0;
    root_->forEachInDrawOrder([&](Node* n) {
        if (n->attachments().listeners > 0) rank[n] = next++;
    });
    for (auto& l : touchListeners_)
        if (l->alive_ && l->owner_->isRunning() && rank.count(l->owner_)) out.push_back(l.get());
    // Topmost node first; on one node, the listener added last first.
    std::stable_sort(out.begin(), out.end(), [&](TouchListener* a, TouchListener* b) { return rank[a->owner_] > rank[b->owner_]; });
    // The stable sort leaves one node's listeners in the order they were added, so each such run
    // is turned round. With a1, a2 on a lower node and b1 on a higher one, the sort gives b1, a1,
    // a2 and this loop b1, a2, a1.
    std::vector<TouchListener*> reversedTies;
    reversedTies.reserve(out.size());
    for (std::size_t i = 0; i < out.size();) {
        std::size_t j = i;
        while (j < out.size() && out[j]->owner_ == out[i]->owner_) ++j;
        for (std::size_t k = j; k > i; --k) reversedTies.push_back(out[k - 1]);
        i = j;
    }
    return reversedTies;
}

Touch* EventDispatcher::findTouch(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

// Clears the id from the listeners too; a stale one would keep an ordinary listener busy and deaf
// to new touches.
void EventDispatcher::forgetTouch(int id) {
    std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
    for (auto& l : touchListeners_) std::erase(l->held_, id);
}

void EventDispatcher::forgetTouches() {
    touches_.clear();
    for (auto& l : touchListeners_) l->held_.clear();
}

bool TouchListener::holds(int id) const { return std::find(held_.begin(), held_.end(), id) != held_.end(); }

bool EventDispatcher::isTouchDown(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    // A new touch with a known id means the old one's end was lost (input was off).
    forgetTouch(id);
    // Recorded even while input is off, so isTouchDown and pointerMoved still know about the
    // finger.
    touches_.push_back({id, location, location, location});
    if (!active()) return;
    // A copy, since a handler that feeds in or forgets touches can change the vector under a
    // reference.
    const Touch touch = touches_.back();
    ++depth_;
    for (TouchListener* l : touchOrder()) {
        // An earlier handler may have removed this listener or taken its node off the scene. The
        // flag is tested first, as a dead listener's owner may no longer exist.
        if (!l->alive_ || !l->owner_->isRunning()) continue;
        const bool takesEvery = l->handlers_.takesEveryTouch;
        // A listener already holding a touch is passed over entirely, so even a swallowing one
        // leaves a second touch to those below.
        if (!takesEvery && (!l->held_.empty() || !l->handlers_.began)) continue;
        const bool claimed = l->handlers_.began ? l->handlers_.began(touch) || takesEvery : true;
        if (claimed) {
            // A handler that removed its own node still took the touch.
            if (l->alive_) l->held_.push_back(id);
            if (takesEvery || l->handlers_.swallow) break;
        }
        if (!active()) break;  // the handler switched input off
    }
    --depth_;
    compact();
}

// Shared path of move, end and cancel. The position is updated even when input is off, and an end
// or cancel then drops the touch without calling any handler.
void EventDispatcher::deliver(int id, Vec2 location, Phase phase) {
    Touch* t = findTouch(id);
    if (!t) return;
    t->previousLocation = t->location;
    t->location = location;
    const Touch touch = *t;
    if (active()) {
        // Collected before any handler runs, because a handler that adds a listener can reallocate
        // the list.
        std::vector<TouchListener*> holders;
        for (auto& l : touchListeners_)
            if (l->alive_ && l->holds(id)) holders.push_back(l.get());
        ++depth_;
        for (TouchListener* l : holders) {
            if (!l->alive_ || !l->holds(id)) continue;
            // Let go before the handler is called, so the listener is already free for a new touch
            // if the handler starts one.
            if (phase != Phase::Moved) std::erase(l->held_, id);
            const auto& h = phase == Phase::Moved ? l->handlers_.moved
                            : phase == Phase::Ended ? l->handlers_.ended
                                                    : l->handlers_.cancelled;
            if (h) h(touch);
        }
        --depth_;
        compact();
    }
    if (phase != Phase::Moved) forgetTouch(id);
}

void EventDispatcher::touchMoved(int id, Vec2 location) { deliver(id, location, Phase::Moved); }
void EventDispatcher::touchEnded(int id, Vec2 location) { deliver(id, location, Phase::Ended); }
void EventDispatcher::touchCancelled(int id, Vec2 location) { deliver(id, location, Phase::Cancelled); }

// Every listener in the order hears the hover, swallowing or not; only one that takes every touch
// ends the walk.
void EventDispatcher::pointerMoved(Vec2 location) {
    if (!active() || !touches_.empty()) return;
    ++depth_;
    for (TouchListener* l : touchOrder()) {
        if (!l->alive_ || !l->owner_->isRunning()) continue;
        if (l->handlers_.hovered) l->handlers_.hovered(location);
        if (l->handlers_.takesEveryTouch) break;
    }
    --depth_;
    compact();
}

void EventDispatcher::backKey() {
    if (!active() || !root_) return;
    std::unordered_map<const Node*, int> rank;
    int next = 0;
    root_->forEachInDrawOrder([&](Node* n) {
        if (n->attachments().listeners > 0) rank[n] = next++;
    });
    std::vector<KeyListener*> order;
    for (auto& l : keyListeners_)
        if (l->alive_ && l->owner_->isRunning() && rank.count(l->owner_)) order.push_back(l.get());
    // Ties are not reversed here as they are for touches: on one node, the listener added first
    // hears the key first.
    std::stable_sort(order.begin(), order.end(), [&](KeyListener* a, KeyListener* b) { return rank[a->owner_] > rank[b->owner_]; });
    ++depth_;
    for (KeyListener* l : order) {
        // Once a handler switches input off, the remaining listeners are skipped.
        if (!l->alive_ || !active()) continue;
        if (l->onBack_) l->onBack_();
        if (l->swallow_) break;
    }
    --depth_;
    compact();
}

}  // namespace engine
