#include "sched/director.h"

#include <algorithm>

#include "action/action.h"
#include "input/events.h"
#include "sched/scheduler.h"

namespace engine {

Director& Director::shared() {
    static Director d;
    return d;
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    if (!running_) return;
    running_->onEnter();
    EventDispatcher::shared().setRoot(running_.get());
    ++sceneChanges_;
}

void Director::replaceScene(std::unique_ptr<Scene> scene, Transition transition) {
    if (!scene) return;
    pending_ = std::move(scene);
    pendingTransition_ = transition;
    hasPending_ = true;
}

double Director::transitionProgress() const {
    if (!outgoing_ || transition_.duration <= 0) return 1;
    return std::clamp(transitionElapsed_ / transition_.duration, 0.0, 1.0);
}

void Director::setDesignResolution(Size design) {
    design_ = design;
    setDesignSize(design);
}

Vec2 Director::windowToDesign(Vec2 p) const {
    if (frame_.width <= 0 || frame_.height <= 0) return p;
    return {p.x * design_.width / frame_.width, (frame_.height - p.y) * design_.height / frame_.height};
}

Vec2 Director::designToWindow(Vec2 d) const {
    if (design_.width <= 0 || design_.height <= 0) return d;
    return {d.x * frame_.width / design_.width, frame_.height - d.y * frame_.height / design_.height};
}

void Director::finishTransition() {
    if (!outgoing_) return;
    outgoing_->onExit();
    outgoing_.reset();
    transition_ = {};
    transitionElapsed_ = 0;
    EventDispatcher::shared().setBlocked(false);
}

void Director::applyPending() {
    if (!hasPending_) return;
    hasPending_ = false;
    finishTransition();  // a change asked for during a transition cuts it short
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    running_->onEnter();
    EventDispatcher::shared().setRoot(running_.get());
    ++sceneChanges_;
    if (old && pendingTransition_.kind != Transition::Kind::None && pendingTransition_.duration > 0) {
        outgoing_ = std::move(old);
        transition_ = pendingTransition_;
        transitionElapsed_ = 0;
        EventDispatcher::shared().setBlocked(true);
    } else if (old) {
        old->onExit();
    }
}

void Director::step(double dt) {
    if (!animating_) return;
    time_ += dt;
    ++frames_;
    updateActions(dt);
    Scheduler::shared().update(dt);
    if (outgoing_) {
        transitionElapsed_ += dt;
        if (transitionElapsed_ + 1e-9 >= transition_.duration) finishTransition();
    }
    applyPending();
    Node::collectGarbage();
}

void Director::reset() {
    hasPending_ = false;
    pending_.reset();
    if (outgoing_) outgoing_->onExit();
    outgoing_.reset();
    if (running_) running_->onExit();
    running_.reset();
    transition_ = {};
    EventDispatcher::shared().setRoot(nullptr);
    EventDispatcher::shared().setBlocked(false);
    EventDispatcher::shared().setEnabled(true);
    Node::collectGarbage();
    animating_ = true;
    ended_ = false;
    view_.reset();
    time_ = 0;
    frames_ = 0;
    sceneChanges_ = 0;
}

}  // namespace engine
