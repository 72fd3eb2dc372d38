#pragma once
// A level drawn with the real assets in a 540 x 960 offscreen window while its autoplay
// plays it, stopping at the moments worth looking at: each moment's frame is drawn, its
// draw calls counted (printed as "draw calls <level> <moment> N"), and, with
// GV_SCREENSHOT_DIR set, saved there as a PNG.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "autoplay/gesture_plan.h"
#include "drawn.h"
#include "game_test.h"

namespace gvtest {

class LevelTour : public Drawn<GameTest> {
protected:
    struct Moment {
        std::string name;
        std::function<bool()> reached;
        int framesAfter = 0;  // shoot this many frames after the moment first holds
    };

    void shoot(const std::string& level, const std::string& name) {
        const int calls = drawFrame(level + "_" + name);
        std::printf("draw calls %s %s %d\n", level.c_str(), name.c_str(), calls);
        drawCalls.push_back(calls);
        shots.push_back(name);
    }

    // Plays the level with its player, taking each shot when its moment holds.
    void playShooting(int levelNumber, const std::string& level, autoplay::LevelPlayer player,
                      const std::vector<Moment>& moments) {
        autoplay::GesturePlan plan;
        autoplay::LevelRun levelRun{levelNumber, plan};
        player(levelRun);
        std::vector<autoplay::Event> events;
        std::size_t next = 0;
        int heldFor = -1;
        for (int frame = 0; frame < 300 * 60 && next < moments.size(); ++frame) {
            if (heldFor < 0 && moments[next].reached()) heldFor = 0;
            if (heldFor >= moments[next].framesAfter) {
                shoot(level, moments[next].name);
                ++next;
                heldFor = -1;
                continue;
            }
            if (heldFor >= 0) ++heldFor;
            events.clear();
            plan.nextFrame(events);
            feed(events);
            driver.frames(1);
        }
        EXPECT_EQ(levelRun.failure, "");
        if (next < moments.size()) ADD_FAILURE() << "never reached " << moments[next].name;
        EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
            << ::testing::PrintToString(engine::Files::shared().missingAssets());
    }

    std::vector<std::string> shots;
    std::vector<int> drawCalls;
};

}  // namespace gvtest
