/*
 * Plays the nail salon level by queuing touches on run.plan: a held drag per cleaning tool, then
 * taps and brush strokes for the painting. Steps wait for the view to come to rest and only then
 * read positions, inside a decide callback, because sprites move between steps. playTool queues
 * its retry or the next tool from its own callback, while playPainting queues its stages in one
 * go. That depends on steps added inside a decide running before those already queued behind it. A
 * wait for something to come up that runs out ends in run.fail.
 */
#include "autoplay/nailsalon_autoplay.h"

#include <algorithm>
#include <vector>

#include "action/action.h"
#include "activities/nailsalon/nailsalon_layout.h"
#include "activities/nailsalon/nailsalon_view.h"
#include "app/game_state.h"
#include "autoplay/activity_finish.h"
#include "base/log.h"
#include "common/handedness.h"
#include "screens/loading_screen.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;
namespace L = nailsalon_layout;

constexpr int kFramesPerSecond = 60;
constexpr float kMovePoints = 6;   // over 2 points an event, so the lemon and the brush stamp
constexpr float kRubPoints = 4;    // back and forth over a scrape: one fade an event
// 85 events of 3 bring 255 down to 0, so 90 leave five to spare.
constexpr int kRubEvents = 90;     // a scrape fades by 3 an event from 255
constexpr int kReadyFrames = 20 * kFramesPerSecond;
constexpr int kDoneFrames = 10 * kFramesPerSecond;
constexpr int kStepTries = 3;
constexpr float kDropBobMiddle = 15;

// Looked up afresh at each use and possibly null, so a callback either tests it or runs straight
// after a wait that did.
NailSalonView* salon() { return runningLayer<NailSalonView>(); }

Vec2 centreOf(const Node* node) { return node->boundingBox().center(); }
// The bounding box is in the parent's space, so the parent does the conversion; the node must have
// one.
Vec2 worldCentreOf(const Node* node) { return node->parent()->convertToWorldSpace(centreOf(node)); }

bool settled(const NailSalonView& view) { return !engine::isRunningAnyAction(view.background()); }

// The tool must be the current one, fully opaque and within half a point of its rest place. A grip
// measured while it still slides in would miss it by the time the touch lands.
bool toolReady(const NailSalonView& view, int n) {
    if (view.pass() != L::kCleaningPass) return false;
    const Sprite* tool = view.panelTool(n);
    return view.toolIndex() == n && tool->isVisible() &&
           tool->opacity() == L::kEnabled && tool->position().distance(view.toolRest(n)) < 0.5f &&
           settled(view);
}

// Tools finish in order, so an index of 4 means tools 1 to 3 are done. A null view counts as not
// done, which lets this be polled while no salon is running.
bool toolDone(int n) {
    const NailSalonView* view = salon();
    if (!view) return false;
    // The painting pass comes once every cleaning tool is done.
    return view->pass() == L::kPaintingPass || view->toolIndex() > n;
}

// Finger points (layer space) that bring tool n's probe over what it treats.
std::vector<Vec2> fingerPath(const NailSalonView& view, int n, Vec2 grip) {
    // Tools count from 1 but the table from 0. The tool acts at its probe, not under the finger,
    // so the offset is taken off the target: with a probe 50 above the finger, a target at y 300
    // needs the finger at y 250.
    const Vec2 reach = L::kTools[n - 1].probeOffset;
    std::vector<Vec2> targets;
    auto under = [&](const Node* node, Vec2 extra = {}) { targets.push_back(node->position() - reach - extra); };
    switch (L::kTools[n - 1].kind) {
        case L::ToolKind::Soap:
            for (int k = 1; k <= L::kBubbleCount; ++k) {
                // Soap aims at bubbles still hidden and the shower at those showing, so a second
                // attempt visits just what the first one missed.
                if (!view.bubble(k)->isVisible()) under(view.bubble(k));
            }
            return nearestFirst(grip, targets);
        case L::ToolKind::Shower:
            for (int k = 1; k <= L::kBubbleCount; ++k) {
                if (view.bubble(k)->isVisible()) under(view.bubble(k));
            }
            return nearestFirst(grip, targets);
        case L::ToolKind::Towel:
            for (int k = 1; k <= L::kWaterDropCount; ++k) {
                if (view.waterDrop(k)->isVisible()) under(view.waterDrop(k), {0, kDropBobMiddle});
            }
            return nearestFirst(grip, targets);
        case L::ToolKind::Remover: {
            std::vector<Vec2> path;
            for (int k = 1; k <= 2; ++k) {
                // A scrape already faded out is skipped, so a retry spends its moves on the other
                // one.
                if (view.injury(k)->opacity() == 0) continue;
                const Vec2 at = view.injury(k)->position() - reach;
                path.push_back(at);
                // Even turns go 4 points left and odd ones 4 right, so after the first the finger
                // swings 8 points a turn while the probe stays around the scrape.
                for (int i = 0; i < kRubEvents; ++i) path.push_back(at + Vec2{i % 2 ? kRubPoints : -kRubPoints, 0});
            }
            return path;
        }
        case L::ToolKind::Clipper:
            for (int k = 1; k <= L::kHairCount; ++k) {
                if (view.nailHair(k)->opacity() == L::kEnabled) under(view.nailHair(k));
            }
            return nearestFirst(grip, targets);
        case L::ToolKind::Lemon:
            for (int k = 1; k <= L::kCheckpointCount; ++k) {
                if (view.checkpoint(k)->opacity() == L::kEnabled) under(view.checkpoint(k));
            }
            return nearestFirst(grip, targets);
    }
    return targets;
}

// Checks salon() before calling ready, so the conditions passed in may use the view without a null
// test of their own. Running out after 1200 frames fails the run with the given text.
void waitFor(LevelRun& run, std::function<bool()> ready, const char* what) {
    run.plan.waitUntil([ready] { return salon() && ready(); }, kReadyFrames,
                       [&run, what] { run.fail(engine::log::format("%s never happened", what)); });
}

void playPainting(LevelRun& run);

void playTool(LevelRun& run, int n, int attempt) {
    // Being done already also ends the wait: an earlier attempt may have completed late, and then
    // the tool never becomes ready again. The drag below is skipped in that case.
    waitFor(run, [n] { return toolDone(n) || toolReady(*salon(), n); }, "a cleaning tool coming up");
    run.plan.decide([&run, n, attempt] {
        if (!toolDone(n)) {
            const NailSalonView* view = salon();
            const Vec2 grip = centreOf(view->panelTool(n));
            std::vector<Vec2> path = fingerPath(*view, n, grip);
            // Nothing left to treat gives an empty path, and path.back() below needs at least one
            // point; the tool is then just pressed and released.
            if (path.empty()) path.push_back(grip);
            for (Vec2& p : path) p = view->convertToWorldSpace(p);
            const Vec2 from = view->convertToWorldSpace(grip);
            run.plan.touchDown(from);
            // For the remover the step equals the 8 points between the two ends of a rub, so a
            // swing is one move event. A smaller step would split the swings, a larger one could
            // skip them.
            run.plan.moveAlong(from, path, L::kTools[n - 1].kind == L::ToolKind::Remover ? kRubPoints * 2 : kMovePoints);
            run.plan.touchUp(path.back());
        }
        // No failure callback here: a timeout falls through to the decide below, which chooses
        // between moving on, retrying and failing.
        run.plan.waitUntil([n] { return toolDone(n); }, kDoneFrames, nullptr);
        run.plan.decide([&run, n, attempt] {
            if (toolDone(n)) {
                if (n < L::kToolCount) playTool(run, n + 1, 0);
                else playPainting(run);
            } else if (attempt + 1 < kStepTries) {
                // Attempts count from 0, so with kStepTries at 3 the attempts 0, 1 and 2 are
                // played before the run fails.
                playTool(run, n, attempt + 1);
            } else {
                run.fail(engine::log::format("cleaning tool %d did not complete", n));
            }
        });
    });
}

bool listReady(const NailSalonView& view) {
    return view.sidePanel()->position().distance(forHand(L::kSidePanel.position)) < 0.5f &&
           view.swatchList()->isTouchEnabled() && !view.swatchList()->isScrolling() && settled(view);
}

// Taps the highest swatch shown in the list.
void tapSwatch(LevelRun& run) {
    waitFor(run, [] { return listReady(*salon()); }, "the swatch list");
    run.plan.decide([&run] {
        const NailSalonView* view = salon();
        for (int k = 1; k <= L::kSwatchCount; ++k) {
            const Vec2 at = worldCentreOf(view->swatch(k));
            // The list clips its content, so a swatch whose centre lies outside the window cannot
            // be tapped; the first one inside wins.
            if (view->swatchList()->containsWorldPoint(at)) {
                run.plan.tap(at);
                return;
            }
        }
        run.fail("no swatch shows in the list");
    });
}

void tapBottle(LevelRun& run, int n) {
    waitFor(run,
            [n] {
                const Sprite* bottle = salon()->bottle(n);
                // The pass is checked too, since the bottles belong to the painting and this wait
                // is queued right after the last cleaning tool.
                return salon()->pass() == L::kPaintingPass &&
                       bottle->position().distance(forHand(L::kBottles[n - 1])) < 0.5f && settled(*salon());
            },
            "a bottle coming in");
    run.plan.decide([&run, n] { run.plan.tap(worldCentreOf(salon()->bottle(n))); });
}

void paintNails(LevelRun& run) {
    waitFor(run,
            [] {
                const Sprite* brush = salon()->brush();
                return brush->position().distance(forHand(L::kBrush.position)) < 0.5f &&
                       brush->opacity() == L::kEnabled && !engine::isRunningAnyAction(salon()->background());
            },
            "the brush coming in");
    run.plan.decide([&run] {
        const NailSalonView* view = salon();
        const Vec2 grip = view->brush()->position();
        // The brush paints 50 below the finger: up each nail, from below its centre.
        std::vector<Vec2> path;
        for (Vec2 nail : L::kSparkleSpots) {
            // Taking off the stamp offset places the paint, not the finger, 20 and then 70 above
            // the spot, a 50-point stroke. The finger stays down from nail to nail, so one touch
            // paints them all.
            path.push_back(view->convertToWorldSpace(nail + Vec2{0, 20} - L::kPaintStampOffset));
            path.push_back(view->convertToWorldSpace(nail + Vec2{0, 70} - L::kPaintStampOffset));
        }
        const Vec2 from = view->convertToWorldSpace(grip);
        run.plan.touchDown(from);
        run.plan.moveAlong(from, path, kMovePoints);
        run.plan.touchUp(path.back());
    });
}

void finishLevel(LevelRun& run) {
    waitFor(run,
            [] {
                return salon()->doneButton()->isVisible() && salon()->doneButton()->opacity() == L::kEnabled &&
                       settled(*salon());
            },
            "the done button");
    run.plan.decide([&run] { run.plan.tap(worldCentreOf(salon()->doneButton())); });
    // Passes the lookup rather than a pointer, so the view is found again whenever it is needed.
    finishActivity(run, [] { return salon(); });
}

// The first bottle's swatch is brushed on; the second bottle's needs no brushing, so the done
// button follows directly. Each helper opens with its own wait, which is what keeps these calls in
// step with the screen.
void playPainting(LevelRun& run) {
    tapBottle(run, 1);
    tapSwatch(run);
    paintNails(run);
    tapBottle(run, 2);
    tapSwatch(run);
    finishLevel(run);
}

}  // namespace

void playNailSalon(LevelRun& run) { playTool(run, 1, 0); }

}  // namespace autoplay
