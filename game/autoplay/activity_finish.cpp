/*
 * Queues a wait of up to 15 s (900 frames) for the next-level button, failing the run without it,
 * then marks the ending reached with the exits.
 */
#include "autoplay/activity_finish.h"

#include "autoplay/activity_exits.h"

namespace autoplay {

namespace {
constexpr int kReadyFrames = 15 * 60;
}  // namespace

void finishActivity(LevelRun& run, std::function<Activity*()> running) {
    const LevelExits exits = activityExits(running);
    run.plan.waitUntil([exits] { return exits.nextLevel().has_value(); }, kReadyFrames,
                       [&run] { run.fail("the next-level button did not appear"); });
    run.plan.decide([&run, exits] { run.reachEnding(exits); });
}

}  // namespace autoplay
