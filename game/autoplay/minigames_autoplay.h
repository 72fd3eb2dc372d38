#pragma once
// The mini-games' player: from the hub, the balloon game until its third bad balloon,
// the game-over pop-up and a replay, back to the hub; a colouring picture painted with
// several buckets, cleared, painted again and saved; a jigsaw completed. Its ending is the
// hub again, left by its back button.
#include "autoplay/autoplay.h"

namespace autoplay {
void playMinigames(LevelRun& run);
// The mini-games' progress for the monkey: 0 the hub, 1 the picture choice, 10 + lives
// lost in the balloon game, 20 + saves in the colouring, 30 + pieces placed in the jigsaw;
// -1 elsewhere.
int minigameStep();
}  // namespace autoplay
