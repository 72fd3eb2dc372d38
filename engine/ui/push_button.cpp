#include "ui/push_button.h"

#include <cmath>

#include "input/events.h"
#include "ui/scroll_view.h"

namespace engine {
namespace {

// A pressed button's colour channels are scaled by this (out of 255).
constexpr int kPressedShade = 200;

std::uint8_t shade(std::uint8_t channel) { return static_cast<std::uint8_t>(channel * kPressedShade / 255); }

}  // namespace

PushButton::PushButton() = default;

PushButton::~PushButton() = default;

std::unique_ptr<PushButton> PushButton::create(const std::string& imageName) {
    auto button = std::make_unique<PushButton>();
    button->setImage(imageName);
    return button;
}

bool PushButton::hit(Vec2 worldPoint) const {
    if (!enabled_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    const Rect box = boundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    // An ancestor scaled to 0 (a closed prompt) maps the whole screen onto one point:
    // nothing in it can be touched.
    const Affine parentToWorld = parent() ? parent()->nodeToWorldTransform() : Affine::identity();
    if (std::abs(parentToWorld.a * parentToWorld.d - parentToWorld.b * parentToWorld.c) <= 1e-12f) return false;
    if (!box.contains(parentToWorld.inverse().apply(worldPoint))) return false;
    return isInsideEveryScrollView(this, worldPoint);
}

void PushButton::report(TouchEventType event) {
    if (!callback_) return;
    // A copy: the callback may replace itself, or remove the button.
    const Callback callback = callback_;
    callback(this, event);
}

bool PushButton::touchBegan(const Touch& touch) {
    if (!hit(touch.location)) return false;
    pressed_ = true;
    scrolled_ = false;
    touchId_ = touch.id;
    scrollView_ = enclosingScrollView(this);
    if (scrollView_ && !scrollView_->touchBegan(touch)) scrollView_ = nullptr;
    report(TouchEventType::Began);
    return true;
}

void PushButton::touchMoved(const Touch& touch) {
    if (scrollView_) {
        scrollView_->touchMoved(touch);
        if (!scrolled_ && scrollView_->isDragging()) {
            scrolled_ = true;
            pressed_ = false;
        }
    }
    if (scrolled_) return;  // the list has the finger now
    pressed_ = hit(touch.location);
    report(TouchEventType::Moved);
}

void PushButton::touchEnded(const Touch& touch, bool cancelled) {
    if (scrollView_) {
        if (cancelled) scrollView_->touchCancelled(touch);
        else scrollView_->touchEnded(touch);
    }
    const bool inside = !cancelled && !scrolled_ && hit(touch.location);
    pressed_ = false;
    scrolled_ = false;
    scrollView_ = nullptr;
    touchId_ = -1;
    report(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void PushButton::onEnter() {
    Sprite::onEnter();
    if (listening_) return;
    // A listener holds one touch at a time. While the button holds one, this guard takes
    // a second finger landing on it, unreported, so a backdrop still shields what is below.
    // (Added first: the listener added last is asked first.)
    TouchHandlers guard;
    guard.began = [this](const Touch& t) { return hit(t.location); };
    guard.swallow = true;
    guard_ = addTouchListener(this, std::move(guard));
    TouchHandlers h;
    h.began = [this](const Touch& t) { return touchBegan(t); };
    h.moved = [this](const Touch& t) { touchMoved(t); };
    h.ended = [this](const Touch& t) { touchEnded(t, false); };
    h.cancelled = [this](const Touch& t) { touchEnded(t, true); };
    h.swallow = true;
    listener_ = addTouchListener(this, std::move(h));
    listening_ = listener_ != nullptr;
}

void PushButton::onExit() {
    if (listening_) {
        EventDispatcher::shared().removeListener(listener_);
        EventDispatcher::shared().removeListener(guard_);
    }
    listener_ = nullptr;
    guard_ = nullptr;
    listening_ = false;
    // A touch held while leaving never ends here: the view sharing it must not wait.
    if (scrollView_) {
        Touch lost;
        lost.id = touchId_;
        scrollView_->touchCancelled(lost);
    }
    touchId_ = -1;
    pressed_ = false;
    scrolled_ = false;
    scrollView_ = nullptr;
    Sprite::onExit();
}

void PushButton::draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) {
    if (pressed_) premultiplied = {shade(premultiplied.r), shade(premultiplied.g), shade(premultiplied.b), premultiplied.a};
    Sprite::draw(ctx, world, premultiplied);
}

}  // namespace engine
