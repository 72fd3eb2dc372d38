#pragma once
// The back spa on the real assets, and a way to reach any treatment: the autoplay plays
// the ones before it, through the same touch dispatch a finger uses.
#include <functional>
#include <vector>

#include "action/action.h"
#include "activities/backspa/backspa_view.h"
#include "autoplay/autoplay.h"
#include "autoplay/backspa_autoplay.h"
#include "autoplay/gesture_plan.h"
#include "input/events.h"
#include "../support/game_test.h"

namespace backspatest {

using engine::Vec2;

class BackSpaFixture : public gvtest::GameTest {
protected:
    BackSpaFixture() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }

    BackSpaView* start() {
        run(BackSpaView::createScene());
        view = screen<BackSpaView>();
        return view;
    }

    // Lets the autoplay play until `arrived` holds with the finger up.
    void playUntil(const std::function<bool()>& arrived, const char* what) {
        autoplay::GesturePlan plan;
        autoplay::LevelRun levelRun{2, plan};
        autoplay::playBackSpa(levelRun);
        std::vector<autoplay::Event> events;
        auto there = [&] { return arrived() && !engine::EventDispatcher::shared().isTouchDown(0); };
        for (int frame = 0; frame < 200 * 60 && !there(); ++frame) {
            events.clear();
            plan.nextFrame(events);
            feed(events);
            driver.frames(1);
        }
        ASSERT_TRUE(there()) << "never reached " << what << " (step " << view->toolStep() << ")";
    }

    // Finger input in the layer's space.
    Vec2 world(Vec2 p) const { return view->convertToWorldSpace(p); }
    void down(Vec2 p) { driver.touchDown(world(p)); }
    void move(Vec2 p) { driver.touchMove(world(p)); }
    void up(Vec2 p) { driver.touchUp(world(p)); }
    // Moves in steps of at most `step` points.
    void slide(Vec2 from, Vec2 to, float step) {
        const float d = from.distance(to);
        const int n = std::max(1, static_cast<int>(std::ceil(d / step)));
        for (int i = 1; i <= n; ++i) move(from + (to - from) * (static_cast<float>(i) / n));
    }
    int covered() const {
        int count = 0;
        for (int k = 1; k <= 28; ++k) count += view->checkpoint(k)->opacity() == 254 ? 1 : 0;
        return count;
    }

    BackSpaView* view = nullptr;
};

}  // namespace backspatest
