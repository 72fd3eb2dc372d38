#pragma once
// A push button: an image that reports touches to a callback with itself as sender.
//
// An enabled, visible button under the finger takes the touch (it claims and swallows
// it), whether or not it has a callback, so a backdrop button shields what lies below.
// A disabled button lets touches through. The callback hears Began when the finger goes
// down on it, Moved while it moves, Ended when it is lifted inside the button and
// Canceled when lifted outside. While pressed the image is drawn a little darker. A
// second finger landing on a held button is taken too, and not reported.
//
// Inside a scroll view the button shares its touch with the view: once the finger drags
// the list, the press is over and the lift reports Canceled.
#include <functional>
#include <memory>
#include <string>
#include "scene/sprite.h"

namespace engine {

class ScrollView;
class TouchListener;
struct Touch;

enum class TouchEventType { Began, Moved, Ended, Canceled };

class PushButton : public Sprite {
public:
    using Callback = std::function<void(PushButton* sender, TouchEventType event)>;

    PushButton();
    ~PushButton() override;
    static std::unique_ptr<PushButton> create(const std::string& imageName);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void addTouchEventListener(Callback callback) { callback_ = std::move(callback); }
    bool isPressed() const { return pressed_; }

    void onEnter() override;
    void onExit() override;
    void draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) override;

private:
    // Enabled, shown with every ancestor, the point inside its box (in the parent's
    // space) and inside every scroll view above it.
    bool hit(Vec2 worldPoint) const;
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch, bool cancelled);
    void report(TouchEventType event);
    Callback callback_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool listening_ = false;
    TouchListener* listener_ = nullptr;
    TouchListener* guard_ = nullptr;    // takes a second finger while one is held
    ScrollView* scrollView_ = nullptr;  // the scroll view that shares the touch held now
    bool scrolled_ = false;             // the touch held now became a scroll
    int touchId_ = -1;                  // the touch held now
};

}  // namespace engine
