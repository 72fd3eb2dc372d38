#pragma once
// The pumpkin's player: a part of each of the five categories, scrolling the lists to
// reach them, then the next-level button.
#include "autoplay/autoplay.h"

namespace autoplay {
void playPumpkin(LevelRun& run);
}
