/*
 * Plays the make-up screen category by category, planning as it goes. playCategory scrolls the
 * strip to a category button, taps it, scrolls the item list to one item, taps that, and then
 * plans the next category from a decision. scrollTo does the searching: it swipes, looks again and
 * repeats until the node can be tapped, then runs the continuation it was given. As everything
 * after a scroll lives in that continuation, a scroll that gives up plans no further taps.
 */
#include "autoplay/makeup_autoplay.h"

#include <cmath>
#include <functional>

#include "action/action.h"
#include "activities/makeup/makeup_view.h"
#include "autoplay/activity_finish.h"
#include "base/log.h"
#include "screens/loading_screen.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::Vec2;

constexpr int kFramesPerSecond = 60;
constexpr int kReadyFrames = 10 * kFramesPerSecond;
constexpr int kSettleFrames = 20;
constexpr int kScrollTries = 20;
constexpr float kSwipePoints = 180;  // one swipe's travel across a scroll view
constexpr float kSwipeStep = 12;     // a finger's travel per event
constexpr int kHoldFrames = 8;
// An item 100 wide is tested at its centre and 45 to either side, and likewise up and down.
constexpr float kInsideMargin = 0.45f;  // the item's centre this far (of its size) inside the view

MakeUpView* makeup() { return runningLayer<MakeUpView>(); }

// A node without a parent gives the origin, since its box cannot be converted to world space.
Vec2 worldCentre(const Node* node) {
    const Node* parent = node->parent();
    return parent ? parent->convertToWorldSpace(node->boundingBox().center()) : Vec2{};
}

// True when the node stands well inside the scroll view, so a tap on its centre lands.
bool wellInside(const engine::ScrollView* view, const Node* node) {
    const engine::Rect box = node->boundingBox();
    const Vec2 reach{box.size.width * kInsideMargin, box.size.height * kInsideMargin};
    for (Vec2 offset : {Vec2{0, 0}, Vec2{reach.x, 0}, Vec2{-reach.x, 0}, Vec2{0, reach.y}, Vec2{0, -reach.y}}) {
        if (!view->containsWorldPoint(node->parent()->convertToWorldSpace(box.center() + offset))) return false;
    }
    return true;
}

// The background running an action is taken as the sign that the screen is still busy.
bool idle(const MakeUpView& view) { return !engine::isRunningAnyAction(view.background()); }

// Swipes the view so that `node` comes towards its middle, until it stands well inside.
void scrollTo(LevelRun& run, std::function<const engine::ScrollView*()> view, std::function<const Node*()> node,
              int tries, std::function<void()> then) {
    // The list must be at rest first, or the positions read below would be out of date by the time
    // the finger is down.
    run.plan.waitUntil([view] { return makeup() && !view()->isScrolling(); }, kReadyFrames,
                       [&run] { run.fail("a list never stopped scrolling"); });
    // One look and at most one swipe. What this plans goes in ahead of the rest of the plan, so a
    // repeated scrollTo still finishes before anything queued after the first.
    run.plan.decide([&run, view, node, tries, then] {
        if (!makeup()) return;
        const engine::ScrollView* scroll = view();
        if (wellInside(scroll, node())) {
            then();
            return;
        }
        // Counted from 0, so 20 swipes are made and the look after the last one fails the run if
        // the item is still not in place.
        if (tries >= kScrollTries) {
            run.fail("an item could not be scrolled into view");
            return;
        }
        const Vec2 middle = scroll->convertToWorldSpace({scroll->viewSize().width / 2, scroll->viewSize().height / 2});
        const Vec2 target = worldCentre(node());
        // The content follows the finger, so an item to the right of the middle needs a swipe to
        // the left, and one above it a swipe down.
        Vec2 swipe = scroll->direction() == engine::ScrollDirection::Horizontal
                         ? Vec2{target.x > middle.x ? -kSwipePoints : kSwipePoints, 0}
                         : Vec2{0, target.y > middle.y ? -kSwipePoints : kSwipePoints};
        const float distance = scroll->direction() == engine::ScrollDirection::Horizontal ? std::abs(target.x - middle.x)
                                                                                         : std::abs(target.y - middle.y);
        // Shortens the last swipe so it does not overshoot: an item 60 right of the middle turns
        // -180 into -180 * 60 / 180 = -60.
        if (distance < kSwipePoints) swipe = swipe * (distance / kSwipePoints);
        // Centres the swipe on the middle of the view: for -60 the finger goes from 30 right of it
        // to 30 left, which keeps both ends inside a view wider than the swipe.
        const Vec2 from = middle - swipe * 0.5f;
        run.plan.touchDown(from);
        run.plan.moveAlong(from, {from + swipe}, kSwipeStep);
        // Held still before letting go, so the list does not coast past the item.
        for (int frame = 0; frame < kHoldFrames; ++frame) run.plan.touchMove(from + swipe);
        run.plan.touchUp(from + swipe);
        run.plan.wait(kSettleFrames);
        scrollTo(run, view, node, tries + 1, then);
    });
}

void finishLevel(LevelRun& run) { finishActivity(run, [] { return makeup(); }); }

// The item each category's pick takes: spread over the list, so both ends get scrolled to.
int itemFor(int category) { return (category * 3) % MakeUpView::kItemCount + 1; }

// Categories count from 1. The strip must accept touches as well as be at rest before the search
// for button k begins.
void playCategory(LevelRun& run, int k) {
    run.plan.waitUntil([] { return makeup() && idle(*makeup()) && makeup()->toolStrip()->isTouchEnabled(); },
                       kReadyFrames, [&run] { run.fail("the strip never came ready"); });
    scrollTo(run, [] { return makeup()->toolStrip(); }, [k] { return makeup()->categoryButton(k); }, 0, [&run, k] {
        run.plan.tap(worldCentre(makeup()->categoryButton(k)));
        run.plan.waitUntil([k] { return makeup() && makeup()->currentCategory() == k; }, kReadyFrames,
                           [&run, k] { run.fail(engine::log::format("category %d did not open", k)); });
        // The category number can change before the list is usable, hence a second wait after the
        // one above.
        run.plan.waitUntil([] { return makeup() && idle(*makeup()) && makeup()->itemList()->isTouchEnabled(); },
                           kReadyFrames, [&run] { run.fail("the item list never came ready"); });
        const int n = itemFor(k);
        scrollTo(run, [] { return makeup()->itemList(); }, [n] { return makeup()->itemButton(n); }, 0, [&run, k, n] {
            run.plan.tap(worldCentre(makeup()->itemButton(n)));
            // Full opacity of the category's item on the face is the proof that the tap landed and
            // any fade is over.
            run.plan.waitUntil([k] { return makeup() && makeup()->faceItem(k)->opacity() == 255; }, kReadyFrames,
                               [&run, k] { run.fail(engine::log::format("no item of category %d was put on", k)); });
            // The next category is planned from here rather than in a loop, because its scrolling
            // depends on where this one left the strip.
            run.plan.decide([&run, k] {
                if (k < MakeUpView::kCategoryCount) playCategory(run, k + 1);
                else finishLevel(run);
            });
        });
    });
}

}  // namespace

void playMakeUp(LevelRun& run) { playCategory(run, 1); }

}  // namespace autoplay
