#pragma once
// A scroll view: a window of `viewSize` onto an inner container that the finger (or the
// game) moves, horizontally or vertically.
//
// The content offset is the inner container's position in the view (0 when its
// bottom-left is at the view's bottom-left; scrolling right moves it negative). Touch
// scrolling follows the finger, keeps its speed with inertia after release, and bounces
// back when pulled past an end. Children outside the view are clipped and cannot be
// touched through it.
#include <memory>
#include "scene/node.h"

namespace engine {

struct Touch;

enum class ScrollDirection { Horizontal, Vertical };

class ScrollView : public Node {
public:
    ScrollView();
    ~ScrollView() override;
    static std::unique_ptr<ScrollView> create(Size viewSize, ScrollDirection direction);

    Node* container() const { return container_; }
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const;
    void setViewSize(Size size) { setContentSize(size); }
    Size viewSize() const { return contentSize(); }
    ScrollDirection direction() const { return direction_; }

    // Offsets the game sets are taken as they are, past the ends too. The animated one
    // slides linearly, replaces one still running and, like the other actions, ticks
    // from the next frame on; 0 seconds is at once.
    void setContentOffset(Vec2 offset);                   // at once
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 contentOffset() const;
    // The offsets at the ends: the view shows the container's top / bottom / left / right.
    void scrollToTop(float seconds = 0);
    void scrollToBottom(float seconds = 0);
    void scrollToLeft(float seconds = 0);
    void scrollToRight(float seconds = 0);
    bool isScrolling() const;   // touched, animating, coasting or bouncing

    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    void setBounceEnabled(bool on) { bounce_ = on; }

    // True when a world point lies inside the view (children outside it are not hit).
    bool containsWorldPoint(Vec2 worldPoint) const;

    // The view's own touch handling. A push button inside the view holds the touches
    // that land on it and hands them on here, so that a drag starting on a button
    // still scrolls. Began returns true when the view takes the touch.
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    // True once the touch the view holds has moved far enough to be a scroll, not a tap.
    bool isDragging() const;

    // The view's size may change at any time; the container never gets smaller than it.
    void setContentSize(Size size) override;

    void onEnter() override;
    void onExit() override;
    void visit(RenderContext& ctx, const Affine& parentToWorld, std::uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    void update(float dt);
    void applyInnerSize();
    float lowestOffset() const;  // along the axis; the highest is 0
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Node* container_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Horizontal;
    bool touchEnabled_ = true;
    bool scrollBar_ = false;
    bool bounce_ = true;
};

// The scroll view nearest above a node, or null.
ScrollView* enclosingScrollView(const Node* node);
// False when a scroll view above the node clips the world point away.
bool isInsideEveryScrollView(const Node* node, Vec2 worldPoint);

}  // namespace engine
