#pragma once
// The end of a level's play-through, once its next-level button is out: the button when
// the next level is built, else the exit prompt's Yes, back to the level select, where the
// autoplay picks the next built level. Either way the level counts as completed.
#include <functional>

#include "autoplay/autoplay.h"
#include "common/activity.h"

namespace autoplay {

void leaveCompletedLevel(LevelRun& run, std::function<const Activity*()> activity);

}  // namespace autoplay
