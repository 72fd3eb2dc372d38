#pragma once
// The nail salon's player: the six cleaning tools, then the painting pass (a polish colour,
// paint on every nail, a design, done), then the next-level button.
#include "autoplay/autoplay.h"

namespace autoplay {
void playNailSalon(LevelRun& run);
}
