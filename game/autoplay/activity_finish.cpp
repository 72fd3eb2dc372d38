#include "autoplay/activity_finish.h"

#include "app/game_state.h"
#include "app/levels.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"

namespace autoplay {

namespace {
constexpr int kFramesPerSecond = 60;
constexpr int kReadyFrames = 15 * kFramesPerSecond;

engine::Vec2 worldCentre(const engine::Node* node) {
    return node->parent()->convertToWorldSpace(node->boundingBox().center());
}
}  // namespace

void finishActivity(LevelRun& run, std::function<Activity*()> running) {
    run.plan.waitUntil(
        [running] {
            const Activity* view = running();
            return view && view->nextButton()->isVisible() && view->nextButton()->opacity() == Activity::kEnabled;
        },
        kReadyFrames, [&run] { run.fail("the next-level button did not appear"); });
    run.plan.decide([&run, running] {
        Activity* view = running();
        if (findLevel(run.level + 1)) {
            run.plan.tap(worldCentre(view->nextButton()));
            run.plan.waitUntil([] { return runningLayer<LoadingScreen>() != nullptr; }, kReadyFrames,
                               [&run] { run.fail("the next-level button did not lead on"); });
        } else {
            run.plan.tap(worldCentre(view->menuButton()));
            run.plan.waitUntil([running] { return running() && running()->hint()->exitPromptOpen(); }, kReadyFrames,
                               [&run] { run.fail("the exit prompt did not open"); });
            run.plan.wait(kFramesPerSecond / 2);
            run.plan.decide([&run, running] {
                const engine::Node* yes = running()->hint()->exitPrompt()->childByTag(Hand_Indication::kYesTag);
                run.plan.tap(worldCentre(yes));
            });
            run.plan.waitUntil([] { return runningLayer<Level_Screen>() != nullptr; }, kReadyFrames,
                               [&run] { run.fail("Yes did not lead to the level select"); });
        }
        run.plan.decide([&run] { run.completed = true; });
    });
}

}  // namespace autoplay
