#include "monkey_game.h"

#include "app/game_state.h"
#include "app/levels.h"
#include "sched/application.h"
#include "sched/director.h"
#include "screens/level_select.h"
#include "screens/main_menu.h"

namespace host {
namespace {

template <class Screen>
const Screen* runningAs() {
    const engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (const auto* screen = dynamic_cast<const Screen*>(child.get())) return screen;
    return nullptr;
}

// A screen's step is its own measure of progress: the page of the level select, the
// tool step of an activity.
ScreenState probeGame() {
    ScreenState state = Monkey::layerName();
    if (const auto* menu = runningAs<MainScreen>()) {
        state.promptOpen = menu->exitPromptOpen();
    } else if (runningAs<Level_Screen>()) {
        state.step = Counter + 1;
    } else {
        for (const LevelEntry& level : levels()) {
            const int step = level.currentStep();
            if (step < 0) continue;
            state.step = step;
            state.promptOpen = isPopupOpen;
            break;
        }
    }
    return state;
}

}  // namespace

MonkeyHooks gameMonkeyHooks(engine::Application& app) {
    return {probeGame, [&app] {
                // As a fresh process would: first values, no scene, then the launch.
                resetGameState();
                engine::Director::shared().reset();
                app.applicationDidFinishLaunching();
            }};
}

}  // namespace host
