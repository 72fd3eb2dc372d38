#pragma once
// The nail salon on the real assets, and a way to reach any moment of it: the autoplay
// plays up to there, through the same touch dispatch a finger uses.
#include <functional>
#include <vector>

#include "action/action.h"
#include "activities/nailsalon/nailsalon_view.h"
#include "app/game_state.h"
#include "autoplay/autoplay.h"
#include "autoplay/gesture_plan.h"
#include "autoplay/nailsalon_autoplay.h"
#include "input/events.h"
#include "../support/game_test.h"

namespace nailsalontest {

using engine::Vec2;

class NailSalonFixture : public gvtest::GameTest {
protected:
    NailSalonFixture() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }

    NailSalonView* start(int pass = 1) {
        WhichSubLevel = pass;
        run(NailSalonView::createScene());
        view = screen<NailSalonView>();
        return view;
    }

    // Lets the autoplay play until `arrived` holds (with the finger up unless `fingerDown`).
    void playUntil(const std::function<bool()>& arrived, const char* what, bool anyFinger = false) {
        plan = std::make_unique<autoplay::GesturePlan>();
        levelRun = std::make_unique<autoplay::LevelRun>(autoplay::LevelRun{5, *plan});
        autoplay::playNailSalon(*levelRun);
        std::vector<autoplay::Event> events;
        auto there = [&] { return arrived() && (anyFinger || !engine::EventDispatcher::shared().isTouchDown(0)); };
        for (int frame = 0; frame < 300 * 60 && !there(); ++frame) {
            events.clear();
            plan->nextFrame(events);
            feed(events);
            driver.frames(1);
            view = screen<NailSalonView>();
            if (!view) break;
        }
        ASSERT_TRUE(view && there()) << "never reached " << what;
    }

    Vec2 world(Vec2 p) const { return view->convertToWorldSpace(p); }
    void down(Vec2 p) { driver.touchDown(world(p)); }
    void move(Vec2 p) { driver.touchMove(world(p)); }
    void up(Vec2 p) { driver.touchUp(world(p)); }

    NailSalonView* view = nullptr;
    std::unique_ptr<autoplay::GesturePlan> plan;
    std::unique_ptr<autoplay::LevelRun> levelRun;
};

}  // namespace nailsalontest
