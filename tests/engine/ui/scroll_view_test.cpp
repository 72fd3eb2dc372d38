// Scroll views: offsets and their ends, animated offsets, touch scrolling with inertia
// and bounce, and which touches reach the nodes inside.

#include <gmock/gmock.h>

#include "action/action.h"
#include "ui/scroll_view.h"
#include "ui_fixture.h"

using namespace ui_test;
using ::testing::ElementsAre;
using E = TouchEventType;

namespace {

// A 100 x 200 view at (50, 100) on the screen, over a 100 x 600 (or 700 x 200) container.
class ScrollViewTest : public UiTest {
protected:
    ScrollView* addView(ScrollDirection d, bool bounce = true) {
        ScrollView* v = layer->addChild(ScrollView::create({100, 200}, d), 5);
        v->setPosition(50, 100);
        v->setInnerContainerSize(d == ScrollDirection::Vertical ? Size{100, 600} : Size{700, 200});
        v->setBounceEnabled(bounce);
        return v;
    }
    int framesUntilStill(ScrollView* v, int limit = 600) {
        int n = 0;
        while (v->isScrolling() && n < limit) {
            driver.frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(ScrollViewTest, TheEndsAreWhereTheContainerMeetsTheViewsEdges) {
    struct Case {
        const char* what;
        ScrollDirection direction;
        void (ScrollView::*scroll)(float);
        Vec2 offset;
    };
    const Case cases[] = {
        {"top", ScrollDirection::Vertical, &ScrollView::scrollToTop, {0, -400}},
        {"bottom", ScrollDirection::Vertical, &ScrollView::scrollToBottom, {0, 0}},
        {"left", ScrollDirection::Horizontal, &ScrollView::scrollToLeft, {0, 0}},
        {"right", ScrollDirection::Horizontal, &ScrollView::scrollToRight, {-600, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollView* v = addView(c.direction);
        v->setContentOffset({-37, -37});
        const Vec2 across = v->contentOffset();
        (v->*c.scroll)(0);  // at once
        const Vec2 expected = c.direction == ScrollDirection::Vertical ? Vec2{across.x, c.offset.y}
                                                                      : Vec2{c.offset.x, across.y};
        EXPECT_EQ(v->contentOffset(), expected);
        EXPECT_EQ(v->container()->position(), expected);
        EXPECT_FALSE(v->isScrolling());
        v->removeFromParent();
    }
}

TEST_F(ScrollViewTest, TheContainerIsNeverSmallerThanTheView) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->setInnerContainerSize({0, 1150});
    EXPECT_EQ(v->innerContainerSize(), (Size{100, 1150}));
    v->setViewSize({300, 1200});
    EXPECT_EQ(v->viewSize(), (Size{300, 1200}));
    EXPECT_EQ(v->innerContainerSize(), (Size{300, 1200}));
    v->setViewSize({100, 200});
    EXPECT_EQ(v->innerContainerSize(), (Size{100, 1150}));
    v->scrollToTop();
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -950}));
}

TEST_F(ScrollViewTest, AnAnimatedOffsetArrivesExactlyAfterItsTime) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->scrollToTop(1.0f);
    EXPECT_EQ(v->contentOffset(), (Vec2{0, 0}));  // starts with the next frame
    EXPECT_TRUE(v->isScrolling());
    driver.frames(30);
    EXPECT_NEAR(v->contentOffset().y, -200, 0.01);
    driver.frames(29);
    EXPECT_TRUE(v->isScrolling());
    driver.frames(1);
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -400}));
    EXPECT_FALSE(v->isScrolling());

    // A new offset replaces one still animating, from where the content is.
    v->setContentOffsetInDuration({0, -100}, 0.5f);
    driver.frames(15);
    v->setContentOffsetInDuration({0, 0}, 0.5f);
    driver.frames(30);
    EXPECT_EQ(v->contentOffset(), (Vec2{0, 0}));
    EXPECT_EQ(framesUntilStill(v), 0);
}

// The game's pattern: a call-back starts a 1 s scroll, a 1.05 s delay later another
// switches touches on; the scroll must be over by then.
TEST_F(ScrollViewTest, AScrollStartedFromASequenceEndsBeforeTheDelayAfterIt) {
    ScrollView* v = addView(ScrollDirection::Horizontal);
    v->scrollToRight();
    v->setTouchEnabled(false);
    bool enabledWhileScrolling = true;
    runAction(layer, sequence(callFunc([v] { v->scrollToLeft(1.0f); }), delay(1.05), callFunc([&] {
                                  enabledWhileScrolling = v->isScrolling();
                                  v->setTouchEnabled(true);
                              })));
    driver.advance(1.2);
    EXPECT_FALSE(enabledWhileScrolling);
    EXPECT_EQ(v->contentOffset(), (Vec2{0, 0}));
    EXPECT_TRUE(v->isTouchEnabled());
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAlongItsAxisOnly) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->scrollToTop();
    driver.touchDown({100, 150});
    driver.touchMove({130, 170});
    driver.touchMove({160, 190});
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -360}));
    EXPECT_TRUE(v->isScrolling());
    v->setContentOffset({0, -200});  // the game may move it under the finger
    driver.touchMove({160, 170});
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -220}));
    driver.touchUp({160, 170});
    // The touch was not swallowed: the layer below heard it too.
    EXPECT_EQ(touchesBelow, 1);
}

// The screens squash their layer to 0.8 vertically: the content must stay under the
// finger on the screen, and the view's rectangle is where it is drawn.
TEST_F(ScrollViewTest, InASquashedLayerTheContentStaysUnderTheFinger) {
    layer->setScaleY(0.8f);
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->scrollToTop();
    const Vec2 mark = v->container()->convertToWorldSpace({10, 450});
    driver.touchDown({100, 300});
    driver.touchMove({100, 340});
    const Vec2 moved = v->container()->convertToWorldSpace({10, 450});
    EXPECT_NEAR(moved.y - mark.y, 40, 0.01);
    driver.touchUp({100, 340});

    const Vec2 top = v->convertToWorldSpace({50, 200});
    EXPECT_TRUE(v->containsWorldPoint(top - Vec2{0, 0.5f}));
    EXPECT_FALSE(v->containsWorldPoint(top + Vec2{0, 0.5f}));
}

TEST_F(ScrollViewTest, AFlingCoastsOnInItsDirectionAndComesToRest) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->scrollToTop();
    driver.drag({{100, 120}, {100, 220}}, 10);  // upwards, 10 points a frame
    // The finger went 100 points up; lifted at 600 points a second, the frame after
    // the lift has already coasted 10 more.
    const float released = v->contentOffset().y;
    EXPECT_NEAR(released, -290, 0.5);
    EXPECT_TRUE(v->isScrolling());
    driver.frames(5);
    EXPECT_GT(v->contentOffset().y, released);
    const int coasting = framesUntilStill(v);
    EXPECT_GT(coasting, 10);
    EXPECT_LT(coasting, 300);
    EXPECT_GT(v->contentOffset().y, released + 50);
    EXPECT_LE(v->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, ASlowDragThatStopsBeforeLiftingDoesNotCoast) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->scrollToTop();
    driver.touchDown({100, 120});
    for (int y = 130; y <= 200; y += 10) driver.touchMove({100, static_cast<float>(y)});
    driver.frames(20);  // the finger rests
    driver.touchUp({100, 200});
    EXPECT_LE(framesUntilStill(v), 1);
    EXPECT_FLOAT_EQ(v->contentOffset().y, -320);
}

TEST_F(ScrollViewTest, PulledPastAnEndItLagsAndBouncesBackToTheEnd) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->scrollToBottom();  // offset 0 is the highest: pulling up goes past the end
    driver.drag({{100, 110}, {100, 190}}, 10);
    const float pulled = v->contentOffset().y;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 80);  // lags behind the 80-point drag
    const int frames = framesUntilStill(v);
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 120);
    EXPECT_EQ(v->contentOffset(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtTheEnds) {
    ScrollView* v = addView(ScrollDirection::Horizontal, /*bounce=*/false);
    driver.drag({{60, 200}, {140, 200}}, 10);  // rightwards, past the left end
    EXPECT_EQ(v->contentOffset(), (Vec2{0, 0}));
    v->scrollToRight();
    driver.drag({{140, 200}, {60, 200}}, 20);  // a fast fling past the right end
    framesUntilStill(v);
    EXPECT_EQ(v->contentOffset(), (Vec2{-600, 0}));
}

TEST_F(ScrollViewTest, IgnoresTouchesWhenSwitchedOffOrOutsideTheView) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->scrollToTop();
    v->setTouchEnabled(false);
    driver.drag({{100, 120}, {100, 220}});
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -400}));

    v->setTouchEnabled(true);
    driver.drag({{300, 120}, {300, 220}});  // beside the view
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -400}));

    v->setVisible(false);
    driver.drag({{100, 120}, {100, 220}});
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -400}));

    // Switched off in the middle of a drag: the content stays where the finger left it.
    v->setVisible(true);
    driver.touchDown({100, 120});
    driver.touchMove({100, 140});
    v->setTouchEnabled(false);
    driver.touchMove({100, 200});
    driver.touchUp({100, 200});
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -380}));
    EXPECT_EQ(framesUntilStill(v), 0);
}

TEST_F(ScrollViewTest, ATouchOnTheContentStopsACoast) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    v->scrollToTop();
    driver.drag({{100, 120}, {100, 220}}, 10);
    driver.frames(3);
    driver.touchDown({100, 150});
    const Vec2 held = v->contentOffset();
    driver.frames(10);
    EXPECT_EQ(v->contentOffset(), held);
    driver.touchUp({100, 150});
    EXPECT_LE(framesUntilStill(v), 1);
    EXPECT_EQ(v->contentOffset(), held);
}

TEST_F(ScrollViewTest, ButtonsOutsideTheViewCannotBeTouched) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    // In the container at y 500: above the view until the list is scrolled to its top.
    PushButton* b = addButton(v->container(), {50, 500});
    driver.tap({100, 600});  // where the button sits, outside the view
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(touchesBelow, 1);

    v->scrollToTop();  // the button is now at y 100 + 500 - 400 = 200 on the screen
    driver.tap({100, 200});
    EXPECT_THAT(heard, ElementsAre(Record{b, E::Began}, Record{b, E::Ended}));
    EXPECT_FALSE(isInsideEveryScrollView(b, {100, 600}));
    EXPECT_TRUE(isInsideEveryScrollView(b, {100, 200}));
    EXPECT_EQ(enclosingScrollView(b), v);
}

TEST_F(ScrollViewTest, ADragStartingOnAButtonScrollsAndCancelsThePress) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    // At the list's top the button's centre is at (100, 250) on the screen.
    PushButton* b = addButton(v->container(), {50, 550}, "Thumb.png");
    v->scrollToTop();
    driver.touchDown({100, 250});
    EXPECT_TRUE(b->isPressed());
    driver.touchMove({100, 255});  // a small wobble is still a press
    EXPECT_TRUE(b->isPressed());
    driver.touchMove({100, 270});
    driver.touchMove({100, 290});
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -360}));  // the content followed the finger
    driver.touchUp({100, 290});
    EXPECT_THAT(heard, ElementsAre(Record{b, E::Began}, Record{b, E::Moved}, Record{b, E::Canceled}));
    // The button kept the touch: nothing under the view heard it.
    EXPECT_EQ(touchesBelow, 0);

    framesUntilStill(v);
    v->scrollToTop();
    heard.clear();
    driver.tapNode(b);
    EXPECT_THAT(heard, ElementsAre(Record{b, E::Began}, Record{b, E::Ended}));
    EXPECT_EQ(v->contentOffset(), (Vec2{0, -400}));
}

TEST_F(ScrollViewTest, RemovingAButtonThatSharesATouchLeavesTheViewFree) {
    ScrollView* v = addView(ScrollDirection::Vertical);
    PushButton* b = addButton(v->container(), {50, 550}, "Thumb.png");
    v->scrollToTop();
    driver.touchDown({100, 250});
    driver.touchMove({100, 280});
    EXPECT_TRUE(v->isScrolling());
    b->removeFromParent();
    driver.frames(1);
    driver.touchUp({100, 280});
    EXPECT_LE(framesUntilStill(v), 1);
    // And the view takes new touches.
    v->scrollToTop();
    driver.drag({{100, 150}, {100, 200}});
    EXPECT_GT(v->contentOffset().y, -400);
}

}  // namespace
