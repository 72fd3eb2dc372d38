/*
 * Plays the back spa as a chain of steps in which each stage queues the next from inside a decide,
 * once the view shows that it is done. Two rubbing tools clear the checkpoints, the third panel
 * tool opens the close-up with its four tools, and the fourth places the pieces. Targets are read
 * afresh from the view before a drag, so a repeated stage aims only at what is still untreated. A
 * wait that runs out fails the run, which also clears the plan.
 */
#include "autoplay/backspa_autoplay.h"

#include <algorithm>
#include <vector>

#include "action/action.h"
#include "activities/backspa/backspa_layout.h"
#include "activities/backspa/backspa_view.h"
#include "app/game_state.h"
#include "autoplay/activity_finish.h"
#include "base/log.h"
#include "screens/loading_screen.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;
namespace L = backspa_layout;

constexpr int kFramesPerSecond = 60;
constexpr float kMovePoints = 6;  // a finger's travel per event: every move stamps
constexpr int kReadyFrames = 15 * kFramesPerSecond;
constexpr int kDoneFrames = 10 * kFramesPerSecond;
// Counts the first rub as well: attempts 0, 1 and 2.
constexpr int kStepTries = 3;

BackSpaView* backSpa() { return runningLayer<BackSpaView>(); }

Vec2 centreOf(const Node* node) { return node->boundingBox().center(); }

// A tool can be gripped only once it has come to rest: the half point allows for rounding in its
// position, and a running action would mean it is still moving or fading.
bool usable(const Sprite* tool, Vec2 rest) {
    return tool->isVisible() && tool->opacity() == L::kEnabledOpacity && tool->position().distance(rest) < 0.5f &&
           !engine::isRunningAnyAction(tool);
}

// Presses at `grip` (layer space), drags through `path` and lets go.
void dragThrough(LevelRun& run, Vec2 grip, const std::vector<Vec2>& path) {
    // The path is in layer space while touches are in world points, so both the grip and the path
    // are converted. An empty path becomes a press and release at the grip.
    const BackSpaView* view = backSpa();
    std::vector<Vec2> world;
    for (Vec2 p : path) world.push_back(view->convertToWorldSpace(p));
    const Vec2 from = view->convertToWorldSpace(grip);
    run.plan.touchDown(from);
    run.plan.moveAlong(from, world, kMovePoints);
    run.plan.touchUp(world.empty() ? from : world.back());
}

void waitFor(LevelRun& run, std::function<bool()> ready, const char* what) {
    // The view is checked before `ready` is called, so the conditions passed in may use backSpa()
    // without a check of their own.
    run.plan.waitUntil([ready] { return backSpa() && ready(); }, kReadyFrames,
                       [&run, what] {
                           // With the close-up present, the failure text also gives each of its
                           // tools' opacity, position, visibility, running action and count, which
                           // tells a tool that never arrived from one that was not used up.
                           const BackSpaView* v = backSpa();
                           std::string state;
                           if (v && v->pimplePopup()) {
                               for (int n = 1; n <= 4; ++n) {
                                   const Sprite* t = v->popupTool(n);
                                   state += engine::log::format(" t%d:%d,%.0f,%.0f,%d,%d,c%d", n, t->opacity(), t->position().x,
                                                                t->position().y, t->isVisible(), engine::isRunningAnyAction(t), v->popupCount(n));
                               }
                           }
                           run.fail(engine::log::format("%s never happened%s", what, state.c_str()));
                       });
}

// Rubs with main tool n until the next tool is enabled (or retries).
void rub(LevelRun& run, int tool, Vec2 stampOffset, int attempt);

void rubAgainOrGoOn(LevelRun& run, int tool, Vec2 stampOffset, int attempt, std::function<void()> next) {
    // The view enables the next panel tool when a rub is complete, so that tool's opacity is the
    // sign of success. The step after the wait tests it again, because the wait may also have
    // ended by running out of time.
    run.plan.waitUntil([tool] { return backSpa() && backSpa()->panelTool(tool + 1)->opacity() == L::kEnabledOpacity; },
                       kDoneFrames, nullptr);
    run.plan.decide([&run, tool, stampOffset, attempt, next] {
        if (backSpa() && backSpa()->panelTool(tool + 1)->opacity() == L::kEnabledOpacity) {
            next();
        } else if (attempt + 1 < kStepTries) {
            rub(run, tool, stampOffset, attempt + 1);
        } else {
            run.fail(engine::log::format("rubbing with tool %d did not complete", tool));
        }
    });
}

void playPopup(LevelRun& run);

void rub(LevelRun& run, int tool, Vec2 stampOffset, int attempt) {
    waitFor(run, [tool] { return usable(backSpa()->panelTool(tool), L::kPanelTools[tool - 1].position); },
            "the rubbing tool coming up");
    run.plan.decide([&run, tool, stampOffset, attempt] {
        const BackSpaView* view = backSpa();
        const Vec2 grip = centreOf(view->panelTool(tool));
        // The last stamp of a move lands just ahead of the previous point, plus the offset.
        std::vector<Vec2> targets;
        // Only checkpoints still enabled are targets, so a second attempt covers just what the
        // first one missed. The finger is aimed short by the offset: for a checkpoint at (200,
        // 300) and an offset of (10, 20) it goes to (190, 280), which puts the stamp on the
        // checkpoint.
        for (int k = 1; k <= L::kCheckpointCount; ++k) {
            if (view->checkpoint(k)->opacity() == L::kEnabledOpacity) targets.push_back(view->checkpoint(k)->position() - stampOffset);
        }
        dragThrough(run, grip, nearestFirst(grip, targets));
        // Tool 2's own rub is judged by tool 3 coming up, the same tool that playPopup waits for
        // and taps.
        rubAgainOrGoOn(run, tool, stampOffset, attempt, [&run, tool] {
            if (tool == 1) rub(run, 2, L::kTowelRub.stampOffset, 0);
            else playPopup(run);
        });
    });
}

// One drag of popup tool n for each pimple (or mark) still to treat, until the tool is used.
void popupDrags(LevelRun& run, int tool, std::function<void()> next);

void playStones(LevelRun& run);

void playPopup(LevelRun& run) {
    waitFor(run, [] { return usable(backSpa()->panelTool(3), L::kTool3Arrives); }, "the close-up tool coming up");
    run.plan.decide([&run] { run.plan.tap(backSpa()->convertToWorldSpace(centreOf(backSpa()->panelTool(3)))); });
    waitFor(run, [] { return backSpa()->popupOpen(); }, "the close-up opening");
    // Nested because a tool's drags are queued only when the one before it has been used on the
    // full count of pimples.
    popupDrags(run, 1, [&run] {
        popupDrags(run, 2, [&run] { popupDrags(run, 3, [&run] { popupDrags(run, 4, [&run] { playStones(run); }); }); });
    });
}

Vec2 popupRest(int tool) { return tool == 4 ? L::kPopupTool4Arrives : L::kPopupTools[tool - 1].position; }

// False while the view is gone, so a missing view is not taken for a finished tool.
bool popupToolUsed(int tool) {
    const BackSpaView* view = backSpa();
    return view && view->popupCount(tool) == L::kPimpleCount;
}

void popupDrags(LevelRun& run, int tool, std::function<void()> next) {
    // A used-up tool need not return to its rest, so either state ends the wait; the step below
    // then tells them apart.
    waitFor(run, [tool] { return popupToolUsed(tool) || usable(backSpa()->popupTool(tool), popupRest(tool)); },
            "a close-up tool coming up");
    run.plan.decide([&run, tool, next] {
        if (popupToolUsed(tool)) {
            next();
            return;
        }
        const BackSpaView* view = backSpa();
        const Vec2 grip = centreOf(view->popupTool(tool));
        std::vector<Vec2> targets;
        for (int k = 1; k <= L::kPimpleCount; ++k) {
            const Sprite* pimple = view->popupPimple(k);
            // What is still to do shows differently for each tool: tool 1 looks for enabled
            // pimples, tool 2 for sprayed ones, tool 3 for the untreated tag, and tool 4 for its
            // own enabled marks rather than the pimples.
            switch (tool) {
                case 1:
                    if (pimple->opacity() == L::kEnabledOpacity) targets.push_back(pimple->position() - L::kSprayReach);
                    break;
                case 2:
                    if (pimple->opacity() == L::kSprayedOpacity) targets.push_back(pimple->position() - L::kRemoverReach);
                    break;
                case 3:
                    if (pimple->tag() == L::kUntreatedTag) targets.push_back(pimple->position() - L::kUseToolOffset);
                    break;
                default:
                    if (view->tool4Mark(k)->opacity() == L::kEnabledOpacity) {
                        targets.push_back(view->tool4Mark(k)->position() - L::kUseToolOffset);
                    }
                    break;
            }
        }
        // The ice and the plasters are one pimple per drag.
        if (tool >= 3 && !targets.empty()) targets.resize(1);
        dragThrough(run, grip, nearestFirst(grip, targets));
        run.plan.wait(2);
        // There is no count of tries here. The repeats end when the tool's count is full, or when
        // a wait or the level's time limit runs out.
        popupDrags(run, tool, next);
    });
}

void finishLevel(LevelRun& run) { finishActivity(run, [] { return backSpa(); }); }

void playStones(LevelRun& run) {
    waitFor(run,
            [] {
                // After the last piece the tool need not come back, so a full count ends the wait
                // as well.
                return backSpa()->placedCount() == L::kPieceCount || usable(backSpa()->panelTool(4), L::kTool4Arrives);
            },
            "the stones coming up");
    run.plan.decide([&run] {
        const BackSpaView* view = backSpa();
        if (view->placedCount() == L::kPieceCount) {
            finishLevel(run);
            return;
        }
        // Pieces count from 1 and are placed in order: with two placed, the next target is piece
        // 3.
        const Sprite* next = view->backPiece(view->placedCount() + 1);
        dragThrough(run, centreOf(view->panelTool(4)), {next->position() - L::kUseToolOffset});
        run.plan.wait(2);
        playStones(run);
    });
}

}  // namespace

// Queues only the first rub; the later stages add themselves as the plan is played.
void playBackSpa(LevelRun& run) { rub(run, 1, L::kCreamRub.stampOffset, 0); }

}  // namespace autoplay
