#pragma once
// The make-up's player: every category's button, scrolled to in the strip, then one item of
// its list, scrolled to in the cabinet; then the next-level button.
#include "autoplay/autoplay.h"

namespace autoplay {
void playMakeUp(LevelRun& run);
}
