#pragma once
// The back spa's player: cream, towel, the pimple close-up's four tools, the four stones,
// then the next-level button.
#include "autoplay/autoplay.h"

namespace autoplay {
void playBackSpa(LevelRun& run);
}
