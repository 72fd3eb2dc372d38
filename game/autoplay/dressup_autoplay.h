#pragma once
// The dress-up's player: every category's button, then one item of its list, each scrolled
// to with a swipe where it is out of view; then the way on.
#include "autoplay/autoplay.h"

namespace autoplay {
void playDressup(LevelRun& run);
}
