/*
 * Dresses the figure one category after another: scroll the main list to the category's button,
 * tap it, scroll the list that opens to one item, tap that and wait until the category counts as
 * chosen. playCategory queues its successor from the last step, and after the last category the
 * run goes to finishActivity. scrollTo calls itself once per swipe and goes on with `then` as soon
 * as the button is far enough inside the list.
 */
#include "autoplay/dressup_autoplay.h"

#include <cmath>
#include <functional>

#include "action/action.h"
#include "activities/dressup/dressup_view.h"
#include "autoplay/activity_finish.h"
#include "base/log.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::Vec2;

constexpr int kFramesPerSecond = 60;
constexpr int kReadyFrames = 10 * kFramesPerSecond;
constexpr int kSettleFrames = 20;
constexpr int kScrollTries = 20;
constexpr float kSwipePoints = 180;
constexpr float kSwipeStep = 12;
constexpr int kHoldFrames = 8;
constexpr float kInsideMargin = 0.4f;

DressupView* dressup() { return runningLayer<DressupView>(); }

Vec2 worldCentre(const Node* node) { return node->parent()->convertToWorldSpace(node->boundingBox().center()); }

// Tests the centre and the points 40% of the height above and below it, so a 100 point high button
// needs its middle 80 points inside the view. The width is not tested.
bool wellInside(const engine::ScrollView* view, const Node* node) {
    const engine::Rect box = node->boundingBox();
    for (Vec2 offset : {Vec2{0, 0}, Vec2{0, box.size.height * kInsideMargin}, Vec2{0, -box.size.height * kInsideMargin}}) {
        if (!view->containsWorldPoint(node->parent()->convertToWorldSpace(box.center() + offset))) return false;
    }
    return true;
}

// Swipes the list so that the button comes into view, then runs `then`.
void scrollTo(LevelRun& run, std::function<const engine::ScrollView*()> view, std::function<const Node*()> node,
              int tries, std::function<void()> then) {
    run.plan.waitUntil([view] { return dressup() && !view()->isScrolling(); }, kReadyFrames,
                       [&run] { run.fail("a list never stopped scrolling"); });
    run.plan.decide([&run, view, node, tries, then] {
        // Nothing is queued on this way out, so the plan runs empty and the autoplay reports a
        // player that stopped.
        if (!dressup()) return;
        const engine::ScrollView* scroll = view();
        // Tested before the try count, so the result of the twentieth swipe still gets its look.
        if (wellInside(scroll, node())) {
            then();
            return;
        }
        if (tries >= kScrollTries) {
            run.fail("a button could not be scrolled into view");
            return;
        }
        const Vec2 middle = scroll->convertToWorldSpace({scroll->viewSize().width / 2, scroll->viewSize().height / 2});
        const float distance = worldCentre(node()).y - middle.y;
        // The swipe moves the button towards the middle and is centred on it. For a button 300
        // points above, travel is 180 and the finger goes from 90 above the middle to 90 below. If
        // the list follows one to one, 120 remain for the next swipe.
        const float travel = std::min(kSwipePoints, std::abs(distance));
        const Vec2 swipe{0, distance > 0 ? -travel : travel};
        const Vec2 from = middle - swipe * 0.5f;
        run.plan.touchDown(from);
        run.plan.moveAlong(from, {from + swipe}, kSwipeStep);
        // Holding still for 8 frames lets the finger lift without speed, so the list is less
        // likely to glide on past the button.
        for (int frame = 0; frame < kHoldFrames; ++frame) run.plan.touchMove(from + swipe);
        run.plan.touchUp(from + swipe);
        run.plan.wait(kSettleFrames);
        scrollTo(run, view, node, tries + 1, then);
    });
}

// Varies the item from category to category and stays within 1 to kItemCount: with 10 items,
// category 3 would give 21 % 10 + 1 = 2.
int itemFor(int category) { return (category * 7) % DressupView::kItemCount + 1; }

void playCategory(LevelRun& run, int k) {
    run.plan.waitUntil([] { return dressup() && !dressup()->mainScroll()->isScrolling() &&
                                   !engine::isRunningAnyAction(dressup()->mainPanel()); },
                       kReadyFrames, [&run] { run.fail("the category panel never came ready"); });
    scrollTo(run, [] { return dressup()->mainScroll(); }, [k] { return dressup()->categoryButton(k); }, 0, [&run, k] {
        // The centre is read after the scrolling, when the button has its final place.
        run.plan.tap(worldCentre(dressup()->categoryButton(k)));
        run.plan.waitUntil(
            [k] {
                // The list must be visible and both it and its panel at rest, or the button
                // positions read next would be out of date by the time of the touch.
                return dressup() && dressup()->itemScroll(k)->isVisible() && !dressup()->itemScroll(k)->isScrolling() &&
                       !engine::isRunningAnyAction(dressup()->itemPanel());
            },
            kReadyFrames, [&run, k] { run.fail(engine::log::format("the list of category %d did not open", k)); });
        const int l = itemFor(k);
        scrollTo(run, [k] { return dressup()->itemScroll(k); }, [k, l] { return dressup()->itemButton(k, l); }, 0,
                 [&run, k, l] {
                     run.plan.tap(worldCentre(dressup()->itemButton(k, l)));
                     // The tap alone proves nothing; the next category starts only once the view
                     // has this one as chosen.
                     run.plan.waitUntil([k] { return dressup() && dressup()->categoryChosen(k); }, kReadyFrames,
                                        [&run, k] { run.fail(engine::log::format("no item of category %d was worn", k)); });
                     run.plan.decide([&run, k] {
                         if (k < DressupView::kCategoryCount) playCategory(run, k + 1);
                         else finishActivity(run, [] { return dressup(); });
                     });
                 });
    });
}

}  // namespace

void playDressup(LevelRun& run) { playCategory(run, 1); }

}  // namespace autoplay
