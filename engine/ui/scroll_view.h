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

    void onEnter() override;
    void onExit() override;
    void visit(RenderContext& ctx, const Affine& parentToWorld, std::uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Node* container_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Horizontal;
    bool touchEnabled_ = true;
    bool scrollBar_ = false;
    bool bounce_ = true;
};

}  // namespace engine
