#include "autoplay/minigames_autoplay.h"

#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/hub/minigame_sub_level_screen.h"

namespace autoplay {

void playMinigames(LevelRun& run) { run.fail("not yet"); }

int minigameStep() {
    if (runningLayer<Minigame_MainLevelScreen>()) return 0;
    if (runningLayer<Minigame_SubLevelScreen>()) return 1;
    if (const auto* balloons = runningLayer<Minigame_BallonView>()) return 10 + balloons->livesLost();
    return -1;
}

}  // namespace autoplay
