#pragma once
// The mini-games on the real assets, as a launch leaves the shared state (isIphone5 set,
// so every layer is squashed), with points written as the layer's own coordinates and
// turned into screen points the way the squash shows them.
#include "app/entry_points.h"
#include "platform/settings.h"
#include "../support/game_test.h"

namespace mgtest {

using engine::Vec2;

class MinigameFixture : public gvtest::GameTest {
protected:
    MinigameFixture() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        isIphone5 = true;
        i5Width = 130;
        for (int game = 1; game <= 3; ++game) setGameOpen(game, true);
    }

    static void setGameOpen(int game, bool open) {
        engine::Settings::shared().setBool(engine::log::format("isLevelOpen%d", game), open);
    }
    static bool gameOpen(int game) {
        return engine::Settings::shared().getBool(engine::log::format("isLevelOpen%d", game));
    }

    // A layer point of a layer squashed vertically by `squash` about the screen centre.
    static Vec2 onScreen(Vec2 layerPoint, float squash) { return {layerPoint.x, 512 + squash * (layerPoint.y - 512)}; }

    void tapLayer(Vec2 layerPoint, float squash) { driver.tap(onScreen(layerPoint, squash)); }

    // Waits out a scene change: the press, the transition and a frame.
    void settle(double seconds = 3) { driver.advance(seconds); }
};

}  // namespace mgtest
