#pragma once
// The ways out of an activity built on the kit's frame, for the autoplay once the level's
// ending is reached: its next-level button, its menu button and its overlay's exit prompt.
#include <functional>

#include "autoplay/autoplay.h"
#include "common/activity.h"

namespace autoplay {

LevelExits activityExits(std::function<const Activity*()> activity);

}  // namespace autoplay
