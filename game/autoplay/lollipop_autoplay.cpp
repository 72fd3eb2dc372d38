/*
 * Queues the whole lollipop play-through at once, as waits on the view's state alternating with
 * taps and drags. waitFor holds the plan until the view reports the expected step, is unlocked and
 * has stopped moving. The gestures then read node positions inside decisions, when the plan gets
 * to them. The steps must stay in this order, because each wait expects the state that the gesture
 * before it brings about.
 */
#include "autoplay/lollipop_autoplay.h"

#include <string>

#include "action/action.h"
#include "activities/lollipop/lollipop_view.h"
#include "autoplay/activity_exits.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::Vec2;

constexpr int kFramesPerSecond = 60;
// 1200 frames, the limit for one wait before the run is failed with that wait's message.
constexpr int kReadyFrames = 20 * kFramesPerSecond;
constexpr float kMovePoints = 8;
constexpr int kSettleFrames = 3;
// Where the finger takes each ingredient (layer space): the jug and the bottles to where
// they pour, the sugar so that the cubes (50 above the finger) come over the bowl.
constexpr Vec2 kJugPours{543, 480};
constexpr Vec2 kBottlePours{504, 421};
constexpr Vec2 kSugarFinger{389, 345};
constexpr int kNoneChosen = -1;
// One item of each category: sugar hearts, a happy face, a bat bow.
constexpr int kChosenItems[] = {2, 0, 4};

LollipopView* lollipop() { return runningLayer<LollipopView>(); }

// A node still running an action may be moving, and a touch aimed at where it was could miss.
bool idle(const Node* node) { return node->isVisible() && !engine::isRunningAnyAction(node); }
bool unlocked(const LollipopView& view) { return !engine::isRunningAnyAction(view.touchLock()); }
// The next ingredient waits off screen while the last one pours.
bool onScreen(const Node* node) { return node->position().x > 0 && node->position().x < 768; }

Vec2 screenCentre(const Node* node) {
    return node->parent()->convertToWorldSpace(node->boundingBox().center());
}

// The view is checked for null before ready sees it, so conditions can take a reference. The
// settle frames follow once the condition holds, and the next gesture comes after them.
void waitFor(LevelRun& run, std::function<bool(const LollipopView&)> ready, const std::string& what) {
    run.plan.waitUntil([ready] { return lollipop() && ready(*lollipop()); }, kReadyFrames,
                       [&run, what] { run.fail(what); });
    run.plan.wait(kSettleFrames);
}

// Takes a function rather than a node, because at planning time the view may not yet show the node
// where it will be tapped.
void tapNode(LevelRun& run, std::function<const Node*(const LollipopView&)> node) {
    run.plan.decide([&run, node] { run.plan.tap(screenCentre(node(*lollipop()))); });
}

// Both ends of the drag are in world space: the start is read from the tool when the drag begins,
// the end converted from the layer point given.
void dragTool(LevelRun& run, int n, Vec2 fingerTo) {
    // The step number alone is not enough: the tool may already be current while it is still
    // sliding in or the screen is locked.
    waitFor(run, [n](const LollipopView& v) { return v.toolStep() == n && unlocked(v) && idle(v.tool(n)) && onScreen(v.tool(n)); },
            "ingredient " + std::to_string(n) + " never came up");
    run.plan.decide([&run, n, fingerTo] {
        const LollipopView* view = lollipop();
        const Vec2 from = screenCentre(view->tool(n));
        const Vec2 to = view->convertToWorldSpace(fingerTo);
        run.plan.touchDown(from);
        run.plan.moveAlong(from, {to}, kMovePoints);
        run.plan.touchUp(to);
    });
}

// Opens category c, picks its item and waits for the decoration to show. The first wait also
// covers the return from the category before, as the thumbs must be visible and at rest again.
void decorate(LevelRun& run, int c) {
    waitFor(run, [](const LollipopView& v) { return v.viewCount() == 3 && unlocked(v) && idle(v.categoryThumb(0)); },
            "the decoration categories never came up");
    tapNode(run, [c](const LollipopView& v) { return v.categoryThumb(c); });
    waitFor(run, [c](const LollipopView& v) {
        // Item 4 stands for the whole list here, whatever item is tapped next; for category 0 that
        // is item 2.
        return unlocked(v) && v.category() == c && idle(v.subPanel()) && idle(v.itemThumb(c, 4));
    }, "the decoration list did not open");
    tapNode(run, [c](const LollipopView& v) { return v.itemThumb(c, kChosenItems[c]); });
    // The image's tag is -1 until an item is chosen, so any other tag means that the tap took
    // effect.
    waitFor(run, [c](const LollipopView& v) { return unlocked(v) && v.decorImage(c)->tag() != kNoneChosen; },
            "the decoration was not put on");
}

}  // namespace

void playLollipop(LevelRun& run) {
    dragTool(run, LollipopView::kWaterJug, kJugPours);
    dragTool(run, LollipopView::kSugar, kSugarFinger);
    dragTool(run, LollipopView::kSyrup, kBottlePours);
    dragTool(run, LollipopView::kSecret, kBottlePours);
    // Moulds count from 1, and the cream tool's tag names the one it stands at. Waiting for tag k
    // keeps the taps to one per mould; without it, a second tap could come before the cream has
    // moved on.
    for (int k = 1; k <= LollipopView::kMouldCount; ++k) {
        waitFor(run, [k](const LollipopView& v) {
            return v.viewCount() == 2 && unlocked(v) && v.creamTool()->tag() == k && idle(v.creamTool());
        }, "the cream did not come to mould " + std::to_string(k));
        tapNode(run, [](const LollipopView& v) { return v.creamTool(); });
    }
    // Steps 6 and 7 part the two freezer taps: the closed freezer first, then the plate inside it.
    waitFor(run, [](const LollipopView& v) { return v.toolStep() == 6 && unlocked(v) && idle(v.freezer()); },
            "the freezer did not come");
    tapNode(run, [](const LollipopView& v) { return v.freezer(); });
    waitFor(run, [](const LollipopView& v) { return v.toolStep() == 7 && unlocked(v) && idle(v.freezerPlate()); },
            "the freezer did not open");
    tapNode(run, [](const LollipopView& v) { return v.freezerPlate(); });
    for (int c = 0; c < LollipopView::kCategoryCount; ++c) decorate(run, c);
    waitFor(run, [](const LollipopView& v) { return v.nextButton()->isVisible() && unlocked(v); },
            "the ending did not come");
    // Put in a decision so that the ending is reported when the plan gets there, not while it is
    // being queued.
    run.plan.decide([&run] { run.reachEnding(activityExits([] { return lollipop(); })); });
}

}  // namespace autoplay
