/*
 * Plays the cocktail level from a script queued in one go: a wait until the next supply stands
 * ready, then a drag of it onto the goblet, repeated from the goblet choice to the straw. The
 * drags look up their nodes only when their turn comes, since most supplies are not in place while
 * the script is being written. A wait that runs out fails the run, which clears the rest of the
 * script. The last step hands over the activity's exits.
 */
#include "autoplay/cocktail_autoplay.h"

#include <string>

#include "action/action.h"
#include "activities/cocktail/cocktail_view.h"
#include "common/handedness.h"
#include "autoplay/activity_exits.h"
#include "input/events.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::Vec2;

constexpr int kFramesPerSecond = 60;
constexpr int kReadyFrames = 20 * kFramesPerSecond;
constexpr int kSettleFrames = 3;
constexpr float kMovePoints = 10;
// A different choice each time the game is played through is not needed; these show
// that the choice reaches the goblet.
constexpr int kGlassChosen = 3;
constexpr int kFruitChosen = 2;
constexpr int kStrawChosen = 4;

CoktailView* cocktail() { return runningLayer<CoktailView>(); }

// A drag begun while input is locked or another touch is held could be lost, so the script's waits
// include this test.
bool ready(const CoktailView& v) { return engine::EventDispatcher::shared().isEnabled() && !v.isHoldingTouch(); }
bool idle(const Node* node) { return !engine::isRunningAnyAction(node); }
// A row counts as in when it stands at exactly y 0 with no action running on it.
bool rowIn(const Node* row) { return row->position().y == 0 && idle(row); }
// Where the supplies stand once they have slid in (layer space).
bool atRest(const Node* supply) {
    return supply->position().distance(forHand(cocktail_layout::kSupplyRest)) < 0.5f && idle(supply);
}

// The bounding box is in the parent's space, so it is the parent that converts it; the node must
// have one.
Vec2 screenCentre(const Node* node) { return node->parent()->convertToWorldSpace(node->boundingBox().center()); }

void waitFor(LevelRun& run, std::function<bool(const CoktailView&)> isReady, const std::string& what) {
    run.plan.waitUntil([isReady] { return cocktail() && isReady(*cocktail()); }, kReadyFrames,
                       [&run, what] { run.fail(what); });
    run.plan.wait(kSettleFrames);
}

// Drags the node onto the goblet; the drop happens as soon as they meet.
void dragToGlass(LevelRun& run, std::function<const Node*(const CoktailView&)> supply) {
    // `supply` picks the node from the view at this moment, so the drag starts where the supply
    // has come to rest and not where it stood when the script was queued.
    run.plan.decide([&run, supply] {
        const CoktailView* view = cocktail();
        const Vec2 from = screenCentre(supply(*view));
        const Vec2 to = screenCentre(view->cocktailGlass());
        run.plan.touchDown(from);
        run.plan.moveAlong(from, {to}, kMovePoints);
        run.plan.touchUp(to);
    });
}

}  // namespace

void playCocktail(LevelRun& run) {
    waitFor(run, [](const CoktailView& v) { return ready(v) && rowIn(v.glassRow()); }, "the goblets never came up");
    dragToGlass(run, [](const CoktailView& v) { return v.glassChoice(kGlassChosen); });
    waitFor(run, [](const CoktailView& v) { return ready(v) && atRest(v.jug()); }, "the jug never came");
    dragToGlass(run, [](const CoktailView& v) { return v.jug(); });
    // addCount reads n before the nth drag, so waiting for it proves that the drop before was
    // counted and one spoon is not dragged twice.
    for (int n = 1; n <= CoktailView::kAddCount; ++n) {
        waitFor(run, [n](const CoktailView& v) { return ready(v) && atRest(v.sugarPlate()) && v.addCount() == n; },
                "the sugar never came");
        dragToGlass(run, [](const CoktailView& v) { return v.sugarPlate(); });
    }
    // The count has to be back at 1 for the first ice cube, which also keeps the ice from starting
    // on the sugar's last count.
    for (int n = 1; n <= CoktailView::kAddCount; ++n) {
        waitFor(run, [n](const CoktailView& v) { return ready(v) && atRest(v.iceBowl()) && v.addCount() == n; },
                "the ice never came");
        dragToGlass(run, [](const CoktailView& v) { return v.iceBowl(); });
    }
    waitFor(run, [](const CoktailView& v) { return ready(v) && rowIn(v.fruitRow()); }, "the fruits never came up");
    dragToGlass(run, [](const CoktailView& v) { return v.fruitChoice(kFruitChosen); });
    waitFor(run, [](const CoktailView& v) { return ready(v) && rowIn(v.strawRow()); }, "the straws never came up");
    dragToGlass(run, [](const CoktailView& v) { return v.strawChoice(kStrawChosen); });
    waitFor(run, [](const CoktailView& v) { return ready(v) && v.toolStep() == CoktailView::kFinished; },
            "the straw did not go in");
    // The next-level button may not be up yet; the autoplay does its own waiting before it taps an
    // exit.
    run.plan.decide([&run] { run.reachEnding(activityExits([] { return cocktail(); })); });
}

}  // namespace autoplay
