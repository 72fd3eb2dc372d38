#pragma once
// How a level's player hands a finished activity on: once its next-level button is up, the
// ways out are the frame's own (the next-level button, the menu button, the exit prompt's
// Yes), and the autoplay takes whichever leads to the next built level.
#include <functional>

#include "autoplay/autoplay.h"
#include "common/activity.h"

namespace autoplay {
void finishActivity(LevelRun& run, std::function<Activity*()> running);
}
