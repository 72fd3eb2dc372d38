/*
 * Queues the steps that leave a finished level: a wait for the next-level button, then a decision
 * between two routes. Both routes tap something, wait for the layer it should bring up, and mark
 * the run completed only after that. The activity is passed as a function and asked for again at
 * each look, since the view may be replaced between frames.
 */
#include "autoplay/level_ending.h"

#include "app/game_state.h"
#include "app/levels.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"

namespace autoplay {

namespace {

// 900 calls of the plan's nextFrame, the limit for each wait below.
constexpr int kReadyFrames = 15 * 60;

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace

void leaveCompletedLevel(LevelRun& run, std::function<const Activity*()> activity) {
    run.plan.waitUntil(
        [activity] {
            const Activity* view = activity();
            return view && view->nextButton() && view->nextButton()->isVisible() &&
                   view->nextButton()->opacity() == Activity::kEnabled;
        },
        kReadyFrames, [&run] { run.fail("the next-level button did not appear"); });
    // Runs in the same nextFrame call in which the button was found enabled, so the view just
    // checked is the one used here.
    run.plan.decide([&run, activity] {
        const Activity* view = activity();
        if (findLevel(whichLevel + 1)) {
            run.plan.tap(centreOf(view->nextButton()));
            run.plan.waitUntil([] { return runningLayer<LoadingScreen>() != nullptr; }, kReadyFrames,
                               [&run] { run.fail("the next-level button did not lead on"); });
            run.plan.decide([&run] { run.completed = true; });
            return;
        }
        run.plan.tap(centreOf(view->menuButton()));
        run.plan.waitUntil([activity] { return activity() && activity()->hint()->exitPromptOpen(); }, kReadyFrames,
                           [&run] { run.fail("the exit prompt did not open"); });
        // The Yes button is looked up once the prompt is open, in a decision of its own, as it is
        // found among the prompt's children by tag.
        run.plan.decide([&run, activity] {
            const engine::Node* yes = activity()->hint()->exitPrompt()->childByTag(Hand_Indication::kYesTag);
            run.plan.tap(centreOf(yes));
            run.plan.waitUntil([] { return runningLayer<Level_Screen>() != nullptr; }, kReadyFrames,
                               [&run] { run.fail("Yes in the exit prompt did not lead to the level select"); });
            run.plan.decide([&run] { run.completed = true; });
        });
    });
}

}  // namespace autoplay
