#pragma once
// How a level's player leaves an activity it has finished: by the next-level button when
// the next level is built, else (the loading screen would wait for ever) through the exit
// prompt's Yes, back to the level select, which then offers the next built level.
#include <functional>

#include "autoplay/autoplay.h"
#include "common/activity.h"

namespace autoplay {
void finishActivity(LevelRun& run, std::function<Activity*()> running);
}
