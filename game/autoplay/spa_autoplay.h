#pragma once
// The spa's player: all thirteen steps by dragging the tools, then the next-level button.
#include "autoplay/autoplay.h"

namespace autoplay {
void playSpa(LevelRun& run);
}
