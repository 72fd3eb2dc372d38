/*
 * Plays the spa level step by step, dragging each step's tool from its rest place over its
 * targets. playStep queues the drags, waits for the sign that the step is done, then moves on,
 * retries or fails. pickAndDrag presses the tool and checks that it came into the hand before drag
 * moves the same finger on, so drag must be entered with the touch already down. Targets are
 * worked out at the moment of the drag from what the view still shows as untreated.
 */
#include "autoplay/spa_autoplay.h"

#include <algorithm>
#include <vector>

#include "activities/spa/spa_layout.h"
#include "activities/spa/spa_view.h"
#include "app/game_state.h"
#include "autoplay/activity_finish.h"
#include "base/log.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::Vec2;
namespace L = spa_layout;

constexpr int kFramesPerSecond = 60;
constexpr float kMovePoints = 6;      // a finger's travel per event; over 2, so creams leave strokes
constexpr float kPluckPoints = 3;     // slower over the brows: one hair comes out per event
constexpr int kReadyFrames = 15 * kFramesPerSecond;
constexpr int kDoneFrames = 10 * kFramesPerSecond;
constexpr int kPickRetryFrames = 10;
// With kPickRetryFrames between them, 60 presses spread over at least 600 frames, or ten seconds.
constexpr int kPickTries = 60;
constexpr int kStepTries = 3;
constexpr int kLastStep = SpaView::kStepCount;
constexpr float kDropBobMiddle = 15;  // the drops bob 30 points down and back
constexpr float kZigzagLeft = 270, kZigzagRight = 470;
constexpr float kShowerFingerY = 470;  // the probe 150 above, over the face
constexpr float kMistFingerY = 560;    // the tool 50 above, well over y 496
constexpr int kShowerLegs = 4;
constexpr int kMistLegs = 3;

SpaView* spa() { return runningLayer<SpaView>(); }

Vec2 centreInLayer(const Node* node) { return node->boundingBox().center(); }

// A tool still sliding or faded would not be where the press lands, hence the half-point limit and
// the full opacity.
bool toolReady(const SpaView& view, int step) {
    const engine::Sprite* tool = view.panelTool(step);
    return tool->isVisible() && tool->opacity() == L::kEnabled &&
           tool->position().distance(SpaView::restPosition(step)) < 0.5f;
}

// A step shows as done when the following tool lights up. The last step has no following tool, so
// the next button stands in for it.
bool stepDone(const SpaView& view, int step) {
    if (step < kLastStep) return view.panelTool(step + 1)->opacity() == L::kEnabled;
    return view.nextButton()->isVisible();
}

// Starts on the right and alternates: four legs give x 470, 270, 470, 270 at one height, so the
// finger crosses the face in 200-point sweeps.
std::vector<Vec2> zigzag(float y, int legs) {
    std::vector<Vec2> path;
    for (int leg = 0; leg < legs; ++leg) path.push_back({leg % 2 ? kZigzagLeft : kZigzagRight, y});
    return path;
}

// Where the finger goes (layer space) so that the step's tool reaches its targets.
std::vector<Vec2> fingerPath(const SpaView& view, int step, Vec2 grip) {
    // Steps count from 1, the table from 0. The finger goes to the target less this offset, which
    // puts the tool's working point on the target rather than the finger.
    const Vec2 reach = L::kSteps[step - 1].probeOffset;
    std::vector<Vec2> targets;
    auto under = [&](const Node* node, Vec2 extra = {}) { targets.push_back(node->position() - reach - extra); };
    switch (L::kSteps[step - 1].kind) {
        case L::StepKind::Cream:
            // Unlike the cases that skip treated targets, this takes every checkpoint, so a retry
            // covers the whole face again.
            for (int k = 1; k <= L::kCheckpointCount; ++k) under(view.checkpoint(k));
            return nearestFirst(grip, targets);
        case L::StepKind::Shower: return zigzag(kShowerFingerY, kShowerLegs);
        case L::StepKind::Towel:
            for (int k = 1; k <= L::kWaterDropCount; ++k) {
                if (view.waterDrop(k)->isVisible()) under(view.waterDrop(k), {0, kDropBobMiddle});
            }
            return nearestFirst(grip, targets);
        case L::StepKind::Tweezers:
            for (int k = 1; k <= L::kEyebrowHairCount; ++k) {
                if (view.eyebrowHair(k)->opacity() == L::kEnabled) under(view.eyebrowHair(k));
            }
            return nearestFirst(grip, targets);
        case L::StepKind::PimplePop:
            for (int k = 1; k <= L::kPimpleCount; ++k) {
                if (view.pimple(k)->opacity() == L::kEnabled) under(view.pimple(k));
            }
            return nearestFirst(grip, targets);
        case L::StepKind::EyePads:
        case L::StepKind::EyeCovers:
            for (int k = 1; k <= 2; ++k) {
                const Node* item = L::kSteps[step - 1].kind == L::StepKind::EyePads ? view.eyePad(k) : view.eyeCover(k);
                // A pad or cover becomes visible once placed. Only the first one still hidden is
                // aimed at, because one drag places one item; if both are placed the path stays
                // empty.
                if (!item->isVisible()) {
                    under(item);
                    break;
                }
            }
            return targets;
        case L::StepKind::NoseStrip: under(view.noseStrip()); return targets;
        case L::StepKind::Mist: return zigzag(kMistFingerY, kMistLegs);
    }
    return targets;
}

void pickAndDrag(LevelRun& run, int step, int tries);

void drag(LevelRun& run, int step, Vec2 grip) {
    const SpaView* view = spa();
    std::vector<Vec2> path = fingerPath(*view, step, grip);
    // With no targets left the path would be empty and path.back() below invalid, so the tool is
    // released where it was gripped.
    if (path.empty()) path.push_back(grip);
    for (Vec2& point : path) point = view->convertToWorldSpace(point);
    const bool plucking = L::kSteps[step - 1].kind == L::StepKind::Tweezers;
    // The brows are crossed at 3 points an event instead of 6, giving twice as many events over
    // the same distance, since one event takes out at most one hair.
    run.plan.moveAlong(view->convertToWorldSpace(grip), path, plucking ? kPluckPoints : kMovePoints);
    run.plan.touchUp(path.back());
}

// Presses the tool; when it came into the hand, drags it, else lets go and tries again.
void pickAndDrag(LevelRun& run, int step, int tries) {
    run.plan.waitUntil([step] { return spa() && toolReady(*spa(), step); }, kReadyFrames,
                       [&run, step] { run.fail(engine::log::format("the tool of step %d never came up", step)); });
    run.plan.decide([&run, step, tries] {
        const Vec2 grip = centreInLayer(spa()->panelTool(step));
        const Vec2 gripInWorld = spa()->convertToWorldSpace(grip);
        run.plan.touchDown(gripInWorld);
        // A nested decide, so the check runs after the press has been played. The tool is in the
        // hand when the one in use sits within a point of the grip.
        run.plan.decide([&run, step, tries, grip, gripInWorld] {
            if (spa() && spa()->useTool(step)->position().distance(grip) < 1) {
                drag(run, step, grip);
                return;
            }
            // The finger must lift before another press, or the next touchDown would come on top
            // of one still held.
            run.plan.touchUp(gripInWorld);
            run.plan.wait(kPickRetryFrames);
            if (tries + 1 < kPickTries) pickAndDrag(run, step, tries + 1);
            else run.fail(engine::log::format("the tool of step %d could not be picked", step));
        });
    });
}

void finishLevel(LevelRun& run) { finishActivity(run, [] { return spa(); }); }

void playStep(LevelRun& run, int step, int attempt) {
    // The eye pads and covers are two items: one drag for each still to place.
    const L::StepKind kind = L::kSteps[step - 1].kind;
    int drags = 1;
    if (kind == L::StepKind::EyePads || kind == L::StepKind::EyeCovers) {
        drags = 0;
        for (int k = 1; k <= 2; ++k) {
            // Counts the items not yet visible: two on a fresh step, one if an earlier attempt
            // placed the other, and none if both are on, which leaves just the wait below.
            drags += !(kind == L::StepKind::EyePads ? spa()->eyePad(k) : spa()->eyeCover(k))->isVisible();
        }
    }
    // The drags are queued together, but each one waits for the tool to be back at rest and picks
    // its target then, so the second finds the first item placed and goes to the other.
    for (int n = 0; n < drags; ++n) pickAndDrag(run, step, 0);
    // A timeout is not a failure yet; the decide below allows three attempts in all before failing
    // the run.
    run.plan.waitUntil([step] { return spa() && stepDone(*spa(), step); }, kDoneFrames, nullptr);
    run.plan.decide([&run, step, attempt] {
        if (spa() && stepDone(*spa(), step)) {
            if (step < kLastStep) playStep(run, step + 1, 0);
            else finishLevel(run);
        } else if (attempt + 1 < kStepTries) {
            playStep(run, step, attempt + 1);
        } else {
            run.fail(engine::log::format("step %d did not complete", step));
        }
    });
}

}  // namespace

// From the step the spa is at, so that a run can take over a level already begun.
void playSpa(LevelRun& run) {
    // The step is read when the plan gets here, not when playSpa is called; without a spa on
    // screen it falls back to step 1.
    run.plan.decide([&run] { playStep(run, spa() ? spa()->toolStep() : 1, 0); });
}

}  // namespace autoplay
