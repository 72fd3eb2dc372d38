#include "autoplay/activity_finish.h"

#include "common/hand_indication.h"

namespace autoplay {

namespace {
constexpr int kReadyFrames = 15 * 60;
}  // namespace

void finishActivity(LevelRun& run, std::function<Activity*()> running) {
    auto nextReady = [running] {
        const Activity* view = running();
        return view && view->nextButton()->isVisible() && view->nextButton()->opacity() == Activity::kEnabled;
    };
    run.plan.waitUntil(nextReady, kReadyFrames, [&run] { run.fail("the next-level button did not appear"); });
    run.plan.decide([&run, running, nextReady] {
        run.reachEnding({
            [running, nextReady] { return nextReady() ? centreOnScreen(running()->nextButton()) : std::nullopt; },
            [running] { return running() ? centreOnScreen(running()->menuButton()) : std::nullopt; },
            [running] {
                const engine::Layer* prompt = running() ? running()->hint()->exitPrompt() : nullptr;
                return prompt ? centreOnScreen(prompt->childByTag(Hand_Indication::kYesTag)) : std::nullopt;
            },
        });
    });
}

}  // namespace autoplay
