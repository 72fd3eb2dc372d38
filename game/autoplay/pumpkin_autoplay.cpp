/*
 * Plays the pumpkin level by choosing one part from each category in turn. For a category it taps
 * the category's button, then a part in the list that opens, and goes on only when the view
 * reports the category as chosen. Both taps go through scrollToAndTap, which drags a list in short
 * pushes and measures again after each. The lists and buttons are reached through plain function
 * pointers, so openCategory carries the current category to them and must be set before the item
 * list is used.
 */
#include "autoplay/pumpkin_autoplay.h"

#include <array>

#include "action/action.h"
#include "activities/pumpkin/pumpkin_view.h"
#include "app/game_state.h"
#include "autoplay/activity_finish.h"
#include "base/log.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::ScrollView;
using engine::Vec2;

constexpr int kFramesPerSecond = 60;
constexpr int kReadyFrames = 15 * kFramesPerSecond;
constexpr int kScrollTries = 12;
constexpr float kDragPoints = 180;  // one push of the list, in screen points
constexpr float kDragStep = 12;
// The parts chosen, category 1 to 5: most of them below the first screenful of their list.
constexpr std::array<int, PumpkinView::kCategoryCount> kChoices = {7, 4, 10, 2, 9};

PumpkinView* pumpkin() { return runningLayer<PumpkinView>(); }

Vec2 worldCentre(const Node* node) { return node->parent()->convertToWorldSpace(node->boundingBox().center()); }

// The button's centre and both its ends inside the list's window.
bool fullyShown(const ScrollView* list, const Node* button) {
    // Tests two points on the button's vertical middle line, 2 points in from its bottom and top:
    // a box from y 100 to 180 is tested at 102 and 178. The inset keeps a button flush with the
    // window's edge from failing.
    const engine::Rect box = button->boundingBox();
    const Node* container = button->parent();
    return list->containsWorldPoint(container->convertToWorldSpace({box.center().x, box.minY() + 2})) &&
           list->containsWorldPoint(container->convertToWorldSpace({box.center().x, box.maxY() - 2}));
}

// Drags the list until the button is wholly in its window, then taps it.
void scrollToAndTap(LevelRun& run, ScrollView* (*list)(), Node* (*button)(int), int which, int tries) {
    // Positions measured while the list still glides would be stale by the time of the tap, so
    // each try starts from a list at rest.
    run.plan.waitUntil([list] { return pumpkin() && list() && list()->isVisible() && !list()->isScrolling(); },
                       kReadyFrames, [&run] { run.fail("a list never came to rest"); });
    run.plan.decide([&run, list, button, which, tries] {
        ScrollView* view = list();
        Node* target = button(which);
        if (fullyShown(view, target)) {
            run.plan.tap(worldCentre(target));
            return;
        }
        // Checked after the visibility test, so the result of the twelfth and last drag is still
        // looked at before giving up.
        if (tries >= kScrollTries) {
            run.fail(engine::log::format("button %d could not be scrolled into view", which));
            return;
        }
        // Up brings the lower buttons in, down the upper ones.
        const Vec2 middle = view->convertToWorldSpace({view->viewSize().width / 2, view->viewSize().height / 2});
        // y grows upwards, and the content follows the finger: a button below the middle needs an
        // upward push of 180 points, made in 15 moves of 12.
        const bool below = worldCentre(target).y < middle.y;
        const Vec2 end = middle + Vec2{0, below ? kDragPoints : -kDragPoints};
        run.plan.touchDown(middle);
        run.plan.moveAlong(middle, {end}, kDragStep);
        run.plan.touchUp(end);
        scrollToAndTap(run, list, button, which, tries + 1);
    });
}

ScrollView* categoryList() { return pumpkin() ? pumpkin()->mainScroll() : nullptr; }
// No null test here: it is called right after the wait in scrollToAndTap has seen the pumpkin.
Node* categoryButton(int k) { return pumpkin()->categoryButton(k); }

int openCategory = 0;
ScrollView* openItemList() { return pumpkin() ? pumpkin()->itemScroll(openCategory) : nullptr; }
Node* openItemButton(int l) { return pumpkin()->itemButton(openCategory, l); }

void finishLevel(LevelRun& run) { finishActivity(run, [] { return pumpkin(); }); }

void playCategory(LevelRun& run, int k) {
    // Set as a step of the plan, so it changes when this category's turn comes and before
    // openItemList is polled.
    run.plan.decide([k] { openCategory = k; });
    scrollToAndTap(run, &categoryList, &categoryButton, k, 0);
    // Categories count from 1 and the array from 0: category 3 takes kChoices[2], which is part
    // 10.
    scrollToAndTap(run, &openItemList, &openItemButton, kChoices[k - 1], 0);
    run.plan.waitUntil([k] { return pumpkin() && pumpkin()->categoryChosen(k); }, kReadyFrames,
                       [&run, k] { run.fail(engine::log::format("no part of category %d went on", k)); });
    run.plan.decide([&run, k] {
        // The next category is queued from inside the callback, once this one is confirmed, so a
        // choice that failed to register is not passed over.
        if (k < PumpkinView::kCategoryCount) playCategory(run, k + 1);
        else finishLevel(run);
    });
}

}  // namespace

void playPumpkin(LevelRun& run) {
    // The category list scrolls in 2.5 s after the screen is built.
    run.plan.waitUntil([] { return pumpkin() && !engine::isRunningAnyAction(pumpkin()->mainPanel()) &&
                                   !pumpkin()->mainScroll()->isScrolling(); },
                       kReadyFrames, [&run] { run.fail("the category list never came in"); });
    playCategory(run, 1);
}

}  // namespace autoplay
