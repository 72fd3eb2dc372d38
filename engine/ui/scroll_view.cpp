/*
 * Scrolls a container node along one axis inside a clipped view. The container's position is the
 * scroll offset, and it is moved by a finger, by the per-frame update or by an animation the game
 * starts. Touch handlers put the motion state in Touched and pass it to Coasting on release;
 * update() then takes it through Bouncing, if needed, to Idle. Touches arrive from the view's own
 * listener or are forwarded by a button inside it, so the handlers check the state and touch id
 * before acting.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "action/action.h"
#include "gfx/render_context.h"
#include "input/events.h"
#include "sched/director.h"
#include "sched/scheduler.h"

namespace engine {
namespace {

// How the finger and the content behave, in points and seconds.
struct ScrollFeel {
    // The comparison is strict: exactly 10 points is not yet a scroll.
    float dragThreshold;        // movement along the axis after which a touch is a scroll
    double velocityWindow;      // release speed is measured over the last moves in this time
    // At 60 frames a second a release at 400 points per second coasts just under 100 points before
    // it drops below the minimum speed.
    float friction;             // per second, exponential: coasting speed * e^(-friction t)
    float minCoastSpeed;        // slower releases and coasts stop
    float overscrollResistance; // the content follows a finger past an end this much
    // Applied on top of the normal friction, so the two add up to 28 per second past an end.
    float overscrollFriction;   // extra braking while coasting past an end
    double bounceSeconds;       // the spring back to the nearest end
};
constexpr ScrollFeel kFeel{.dragThreshold = 10,
                           .velocityWindow = 0.1,
                           .friction = 4,
                           .minCoastSpeed = 20,
                           .overscrollResistance = 0.5f,
                           .overscrollFriction = 24,
                           .bounceSeconds = 0.3};

// Tags the container's offset animation, so a new one (or a finger) can stop it alone.

constexpr int kOffsetAnimationTag = 0x5c0;

// Shades of the optional scroll bar.
constexpr float kBarThickness = 6;
constexpr float kBarMargin = 2;
constexpr Color4B kBarColor{0, 0, 0, 110};  // premultiplied black

// Fast at first and slow at the end: t = 0.5 already gives 0.875.
float easeOutCubic(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

// A view scaled to 0 has no inverse transform, so callers must test this before inverting.
bool isDegenerate(const Affine& m) { return std::abs(m.a * m.d - m.b * m.c) <= 1e-12f; }

}  // namespace

struct ScrollView::Impl {
    // Touched means a finger is held, whether or not it drags. Coasting is also entered by a
    // release with no speed, so that update() can check for content left past an end.
    enum class Motion { Idle, Touched, Coasting, Bouncing };
    struct Sample {
        double time;
        float delta;
    };

    // What the game asked for, kept apart from the container's real size so that it can be applied
    // again when the view is resized.
    Size requestedInner;
    TouchListener* listener = nullptr;

    Motion motion = Motion::Idle;
    // Meaningful only while motion is Touched.
    int touchId = -1;
    bool dragging = false;
    double touchTime = 0;
    // Finger movement before clamping or overscroll resistance, so the release speed is that of
    // the finger and not of the content.
    std::vector<Sample> samples;
    float velocity = 0;  // along the axis, points per second
    float bounceFrom = 0, bounceTo = 0;
    double bounceElapsed = 0;
    // Separate from motion, because a finger may rest on the view while the game's animation goes
    // on.
    bool animating = false;
};

// With its anchor at the corner, the container's position can serve directly as the offset.
ScrollView::ScrollView() : impl_(std::make_unique<Impl>()) {
    container_ = addChild(Node::create());
    container_->setAnchorPoint({0, 0});
}

ScrollView::~ScrollView() = default;

std::unique_ptr<ScrollView> ScrollView::create(Size viewSize, ScrollDirection direction) {
    auto view = std::make_unique<ScrollView>();
    view->direction_ = direction;
    view->setContentSize(viewSize);
    return view;
}

// A resized view may have outgrown the container, so the inner size is worked out again.
void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    applyInnerSize();
}

void ScrollView::setInnerContainerSize(Size size) {
    impl_->requestedInner = size;
    applyInnerSize();
}

void ScrollView::applyInnerSize() {
    const Size view = viewSize();
    // A view of 300 x 400 with a requested 200 x 1000 gets 300 x 1000. Being at least as large as
    // the view keeps lowestOffset() at or below 0, which the clamps to [lowest, 0] depend on.
    container_->setContentSize({std::max(impl_->requestedInner.width, view.width),
                                std::max(impl_->requestedInner.height, view.height)});
}

Size ScrollView::innerContainerSize() const { return container_->contentSize(); }

// --- offsets -------------------------------------------------------------------------

namespace {

// The axis component of a point, and a point with that component replaced.
float along(ScrollDirection d, Vec2 p) { return d == ScrollDirection::Horizontal ? p.x : p.y; }
Vec2 withAlong(ScrollDirection d, Vec2 p, float v) {
    return d == ScrollDirection::Horizontal ? Vec2{v, p.y} : Vec2{p.x, v};
}

}  // namespace

Vec2 ScrollView::contentOffset() const { return container_->position(); }

// Jumps without clamping and ends an animation, coast or bounce. A held finger stays in charge,
// and its next move continues from the new offset.
void ScrollView::setContentOffset(Vec2 offset) {
    stopActionByTag(container_, kOffsetAnimationTag);
    impl_->animating = false;
    if (impl_->motion != Impl::Motion::Touched) impl_->motion = Impl::Motion::Idle;
    container_->setPosition(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    // Written as a negation so that a NaN duration also takes the direct jump.
    if (!(seconds > 0)) {
        setContentOffset(offset);
        return;
    }
    setContentOffset(contentOffset());  // ends any animation, coast or bounce
    const Vec2 from = contentOffset();
    auto slide = customInterval(seconds, [from, offset](Node* container, double t) {
        container->setPosition(from + (offset - from) * static_cast<float>(t));
    });
    // The closing call lowers the flag when the slide runs to its end. Stopping the action by tag
    // skips that call, so code that stops it must clear the flag itself.
    auto action = sequence(std::move(slide), callFunc([impl = impl_.get()] { impl->animating = false; }));
    action->setTag(kOffsetAnimationTag);
    runAction(container_, std::move(action));
    impl_->animating = true;
}

// Offset 0 shows the bottom of the content. With a view 400 high and content 1000 high, the top is
// at -600.
void ScrollView::scrollToTop(float seconds) {
    const Vec2 o = contentOffset();
    setContentOffsetInDuration({o.x, viewSize().height - innerContainerSize().height}, seconds);
}

void ScrollView::scrollToBottom(float seconds) { setContentOffsetInDuration({contentOffset().x, 0}, seconds); }

void ScrollView::scrollToLeft(float seconds) { setContentOffsetInDuration({0, contentOffset().y}, seconds); }

void ScrollView::scrollToRight(float seconds) {
    const Vec2 o = contentOffset();
    setContentOffsetInDuration({viewSize().width - innerContainerSize().width, o.y}, seconds);
}

// The offset that shows the top or the right end; the opposite end is at 0.
float ScrollView::lowestOffset() const {
    const Size view = viewSize(), inner = innerContainerSize();
    return along(direction_, Vec2{view.width - inner.width, view.height - inner.height});
}

// Also true while a finger merely rests on the view, and after a release until update() has
// settled the motion.
bool ScrollView::isScrolling() const {
    // The animation flag alone would stay up if someone stopped the container's actions.
    const bool animating = impl_->animating && isRunningAnyAction(container_);
    return animating || impl_->motion != Impl::Motion::Idle;
}

// PushButton reads this after each move it forwards, to learn when its press has turned into a
// scroll.
bool ScrollView::isDragging() const { return impl_->motion == Impl::Motion::Touched && impl_->dragging; }

// --- hit testing -------------------------------------------------------------------------

bool ScrollView::containsWorldPoint(Vec2 worldPoint) const {
    // The point is brought into the view's own space, so scaling and rotation of its ancestors are
    // taken into account.
    const Affine toWorld = nodeToWorldTransform();
    if (isDegenerate(toWorld)) return false;
    const Size view = viewSize();
    return Rect{0, 0, view.width, view.height}.contains(toWorld.inverse().apply(worldPoint));
}

// The search starts at the parent, so a scroll view passed in yields the one around it and not
// itself.
ScrollView* enclosingScrollView(const Node* node) {
    for (Node* p = node ? node->parent() : nullptr; p; p = p->parent())
        if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
    return nullptr;
}

// Content scrolled out of sight still has a position, so a hit must also lie within each enclosing
// view. Without an enclosing view the answer is true.
bool isInsideEveryScrollView(const Node* node, Vec2 worldPoint) {
    for (const ScrollView* v = enclosingScrollView(node); v; v = enclosingScrollView(v))
        if (!v->containsWorldPoint(worldPoint)) return false;
    return true;
}

// --- touch -------------------------------------------------------------------------------

namespace {

bool shownWithAncestors(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

// Returns whether the view takes the touch. It refuses while it already holds one, so a second
// finger cannot take over the drag.
bool ScrollView::touchBegan(const Touch& touch) {
    Impl& s = *impl_;
    if (!touchEnabled_ || !isRunning() || s.motion == Impl::Motion::Touched) return false;
    if (!shownWithAncestors(this) || !containsWorldPoint(touch.location)) return false;
    if (!isInsideEveryScrollView(this, touch.location)) return false;
    // A finger stops a coast or a bounce at once; an animation the game started goes
    // on unless the finger actually drags, so a tap on a button does not cut it short.
    s.motion = Impl::Motion::Touched;
    s.touchId = touch.id;
    s.dragging = false;
    // Keeps the speed measurement from reaching back to before the finger came down.
    s.touchTime = Director::shared().time();
    s.samples.clear();
    s.velocity = 0;
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    Impl& s = *impl_;
    if (s.motion != Impl::Motion::Touched || touch.id != s.touchId) return;
    if (!touchEnabled_) {
        // Touch scrolling was switched off under the finger: the content stays put.
        s.motion = Impl::Motion::Idle;
        s.dragging = false;
        return;
    }
    // Movement is measured in the view's own units: at scale 0.5, a finger moving 10 world points
    // moves the content 20.
    const Affine toNode = worldToNodeTransform();
    const float delta = along(direction_, toNode.apply(touch.location) - toNode.apply(touch.previousLocation));
    // Taken from the starting point rather than summed, so a trembling finger does not add up to a
    // scroll.
    const float travelled = along(direction_, toNode.apply(touch.location) - toNode.apply(touch.startLocation));
    // The content follows the finger even below the threshold, unless an animation is running.
    // Once set, dragging lasts for the rest of the touch, even if the finger returns to its start.
    if (!s.dragging && std::abs(travelled) > kFeel.dragThreshold) {
        s.dragging = true;
        stopActionByTag(container_, kOffsetAnimationTag);
        s.animating = false;
    }
    if (s.animating) return;  // the animation owns the offset until the finger drags

    const Vec2 offset = contentOffset();
    const float at = along(direction_, offset);
    const float lo = lowestOffset();
    float next = at + delta;
    if (!bounce_) next = std::clamp(next, lo, 0.0f);
    // Past an end, the content lags behind a finger that pulls it further out.
    else if ((at >= 0 && delta > 0) || (at <= lo && delta < 0)) next = at + delta * kFeel.overscrollResistance;
    container_->setPosition(withAlong(direction_, offset, next));

    const double time = Director::shared().time();
    s.samples.push_back({time, delta});
    std::erase_if(s.samples, [&](const Impl::Sample& x) { return x.time < time - kFeel.velocityWindow; });
}

void ScrollView::touchEnded(const Touch& touch) {
    Impl& s = *impl_;
    if (s.motion != Impl::Motion::Touched || touch.id != s.touchId) return;
    const double now = Director::shared().time();
    // For a finger down at 5.00 and lifted at 5.05 after 30 points, the window starts at 5.00 and
    // the speed is 600; the full 0.1 s would halve it.
    const double since = std::max(now - kFeel.velocityWindow, s.touchTime);
    float moved = 0;
    for (const Impl::Sample& x : s.samples)
        if (x.time >= since) moved += x.delta;
    // At least one frame long, since a touch can begin and end at the same virtual time.
    const double span = std::max(now - since, 1.0 / 60.0);
    s.velocity = s.dragging ? static_cast<float>(moved / span) : 0;
    s.motion = Impl::Motion::Coasting;  // the next frame decides whether it coasts
    s.dragging = false;
    s.touchId = -1;
}

// Ends the touch without a throw, but goes through Coasting so that content pulled past an end
// still springs back. Nothing but the id is read from the touch; PushButton relies on this when it
// leaves the scene with a finger held.
void ScrollView::touchCancelled(const Touch& touch) {
    Impl& s = *impl_;
    if (s.motion != Impl::Motion::Touched || touch.id != s.touchId) return;
    s.velocity = 0;
    s.motion = Impl::Motion::Coasting;
    s.dragging = false;
    s.touchId = -1;
}

// --- motion ------------------------------------------------------------------------------

void ScrollView::update(float dt) {
    Impl& s = *impl_;
    if (s.motion == Impl::Motion::Idle || s.motion == Impl::Motion::Touched) return;
    const Vec2 offset = contentOffset();
    const float lo = lowestOffset();
    float at = along(direction_, offset);
    const auto nearestEnd = [&](float v) { return std::clamp(v, lo, 0.0f); };

    if (s.motion == Impl::Motion::Coasting) {
        // The exponential makes the loss of speed depend on elapsed time and not on the number of
        // frames.
        at += s.velocity * dt;
        s.velocity *= std::exp(-kFeel.friction * dt);
        const bool past = at > 0 || at < lo;
        if (past && !bounce_) {
            at = nearestEnd(at);
            s.velocity = 0;
        } else if (past) {
            // Together with the friction above, at 60 frames a second the speed falls to about 63
            // percent with each frame past an end.
            s.velocity *= std::exp(-kFeel.overscrollFriction * dt);
        }
        container_->setPosition(withAlong(direction_, offset, at));
        if (std::abs(s.velocity) >= kFeel.minCoastSpeed) return;
        s.velocity = 0;
        // The exact comparison is sound because clamp returns a value already in range unchanged.
        if (at == nearestEnd(at)) {
            s.motion = Impl::Motion::Idle;
            return;
        }
        // The spring's two ends are fixed here, and the first step back comes with the next frame.
        s.motion = Impl::Motion::Bouncing;
        s.bounceFrom = at;
        s.bounceTo = nearestEnd(at);
        s.bounceElapsed = 0;
        return;
    }

    // Bouncing back to the nearest end.
    s.bounceElapsed += dt;
    // Capped so that a long frame cannot carry the content beyond the end. From 40 past an end at
    // 0, half the time gives t = 0.5 and an offset of 5.
    const float t = static_cast<float>(std::min(1.0, s.bounceElapsed / kFeel.bounceSeconds));
    at = s.bounceFrom + (s.bounceTo - s.bounceFrom) * easeOutCubic(t);
    container_->setPosition(withAlong(direction_, offset, at));
    if (t >= 1) s.motion = Impl::Motion::Idle;
}

// --- life and drawing --------------------------------------------------------------------

void ScrollView::onEnter() {
    Node::onEnter();
    if (!impl_->listener) {
        TouchHandlers h;
        h.began = [this](const Touch& t) { return touchBegan(t); };
        h.moved = [this](const Touch& t) { touchMoved(t); };
        h.ended = [this](const Touch& t) { touchEnded(t); };
        h.cancelled = [this](const Touch& t) { touchCancelled(t); };
        h.swallow = false;  // nodes inside and under the view still hear the touch
        impl_->listener = addTouchListener(this, std::move(h));
    }
    // The callback holds a bare pointer to the view, so onExit() has to cancel it. Scheduling
    // again replaces the earlier timer, leaving one update a frame.
    Scheduler::shared().scheduleUpdate(this, [this](float dt) { update(dt); });
}

// A coast or bounce keeps its state here and carries on if the view enters again.
void ScrollView::onExit() {
    if (impl_->listener) EventDispatcher::shared().removeListener(impl_->listener);
    impl_->listener = nullptr;
    Scheduler::shared().unscheduleUpdate(this);
    // A touch held while leaving never ends here.
    if (impl_->motion == Impl::Motion::Touched) impl_->motion = Impl::Motion::Idle;
    Node::onExit();
}

void ScrollView::visit(RenderContext& ctx, const Affine& parentToWorld, std::uint8_t parentOpacity,
                       Color3B parentColor) {
    if (!isVisible()) return;
    const Affine world = parentToWorld * nodeToParentTransform();
    const Size view = viewSize();
    // Must be matched by popScissor(), so a return added below would have to pop first. The bar is
    // drawn after the content to lie on top of it, still within the clip.
    ctx.pushScissor(world.applyToRect({0, 0, view.width, view.height}));
    Node::visit(ctx, parentToWorld, parentOpacity, parentColor);
    const Size inner = innerContainerSize();
    if (scrollBar_ && inner.width > 0 && inner.height > 0) {
        const Vec2 o = contentOffset();
        Rect bar;
        if (direction_ == ScrollDirection::Vertical) {
            // With a view 400 high and content 1000 high, the bar is 160 long; at offset -600 it
            // spans 240 to 400.
            const float length = view.height * view.height / inner.height;
            // The tiny term avoids dividing zero by zero when the content just fills the view, and
            // the clamp keeps the bar inside during overscroll.
            const float shown = std::clamp(-o.y / (inner.height - view.height + 1e-6f), 0.0f, 1.0f);
            bar = {view.width - kBarThickness - kBarMargin, shown * (view.height - length), kBarThickness, length};
        } else {
            const float length = view.width * view.width / inner.width;
            const float shown = std::clamp(-o.x / (inner.width - view.width + 1e-6f), 0.0f, 1.0f);
            bar = {shown * (view.width - length), kBarMargin, length, kBarThickness};
        }
        ctx.drawRect(world, bar, kBarColor);
    }
    ctx.popScissor();
}

}  // namespace engine
