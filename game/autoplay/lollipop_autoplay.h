// The lollipop maker's player: the four ingredients, six moulds, the freezer, one decoration of
// each category, then the next-level button.
#pragma once
#include "autoplay/autoplay.h"

namespace autoplay {
void playLollipop(LevelRun& run);
}
