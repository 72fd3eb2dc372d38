#pragma once
// The director: which scene runs, how scenes replace each other, the frame step, the
// design resolution and the window size.
//
// Scene changes take effect at the end of the frame in which they were asked for
// (after actions and timers, before drawing). With a transition, the incoming scene
// enters at once and runs its actions and timers during the transition; the outgoing
// scene keeps running until the transition ends and then exits. No scene receives
// input while a transition runs.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/geometry.h"
#include "scene/scene.h"
#include "sched/application.h"

namespace engine {

class RenderContext;

struct Transition {
    enum class Kind { None, FadeThroughBlack, CrossFade, TiledFadeFromTopRight };
    Kind kind = Kind::None;
    double duration = 0;

    static Transition none() { return {}; }
    static Transition fade(double seconds) { return {Kind::FadeThroughBlack, seconds}; }
    static Transition crossFade(double seconds) { return {Kind::CrossFade, seconds}; }
    static Transition tiledFadeFromTopRight(double seconds) { return {Kind::TiledFadeFromTopRight, seconds}; }
};

class Director {
public:
    static Director& shared();

    // --- scenes ---------------------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene, Transition transition = Transition::none());
    // The scene that receives input and that game code sees as running: during a
    // transition, the incoming one.
    Scene* runningScene() const { return running_.get(); }
    // The outgoing scene while a transition runs, else null.
    Scene* outgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    // A replacement asked for this frame and not yet applied.
    bool hasPendingScene() const { return hasPending_; }
    const Transition& transition() const { return transition_; }
    // 0 to 1 through the running transition.
    double transitionProgress() const;
    // Counts scene changes that have taken effect (tests, the soak and the monkey).
    std::uint64_t sceneChanges() const { return sceneChanges_; }

    // --- frame ------------------------------------------------------------------------
    // One frame of dt seconds: actions, timers, scene changes, end-of-frame clean-up.
    void step(double dt);
    // Draws the frame (the gfx-backed drawing sets this up; without it nothing draws).
    void draw(RenderContext& ctx);
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Virtual time: seconds and frames stepped since the process started.
    double time() const { return time_; }
    std::uint64_t frames() const { return frames_; }

    // Ends the application; the host leaves its loop when it sees this.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // --- view -----------------------------------------------------------------------
    // The window view the host installed (or the game made), or null.
    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view) { view_ = std::move(view); }

    // --- resolution -----------------------------------------------------------------
    // The window's drawable size in pixels; with the design resolution it sets the
    // density the images and labels are made for.
    void setFrameSize(Size pixels);
    Size frameSize() const { return frame_; }
    // Exact fit: the design space is stretched over the whole window on both axes.
    void setDesignResolution(Size design);
    Size designResolution() const { return design_; }
    // Once a design resolution is set, the window size the game sees is the design size.
    Size windowSize() const { return design_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    // A point in window pixels (origin top-left, y down) to design space, and back.
    Vec2 windowToDesign(Vec2 pixels) const;
    Vec2 designToWindow(Vec2 design) const;

    // Forgets every scene and state (tests start from a clean director).
    void reset();

private:
    void updateDensity();
    void applyPending();
    void finishTransition();

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    Transition pendingTransition_;
    std::unique_ptr<Scene> outgoing_;
    Transition transition_;
    double transitionElapsed_ = 0;
    bool hasPending_ = false;
    bool sceneDropped_ = false;

    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    double time_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t sceneChanges_ = 0;
    std::unique_ptr<View> view_;
    Size frame_{768, 1024};
    Size design_{768, 1024};
};

}  // namespace engine
