#pragma once
// The spa on the real assets, and a way to reach any step: the autoplay plays the steps
// before it, through the same touch dispatch a finger uses.
#include "activities/spa/spa_layout.h"
#include "activities/spa/spa_view.h"
#include "autoplay/autoplay.h"
#include "action/action.h"
#include "autoplay/gesture_plan.h"
#include "autoplay/spa_autoplay.h"
#include "input/events.h"
#include "../support/game_test.h"

namespace spatest {

using engine::Vec2;
namespace L = spa_layout;

class SpaFixture : public gvtest::GameTest {
protected:
    SpaFixture() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        WhichCharacter = 1;
    }

    SpaView* start() {
        run(SpaView::createScene());
        spa = screen<SpaView>();
        return spa;
    }

    // True once the step's tool is enabled, at rest and takes input.
    bool ready(int step) const {
        const engine::Sprite* tool = spa->panelTool(step);
        return spa->toolStep() == step && tool->opacity() == L::kEnabled && tool->isVisible() &&
               tool->position().distance(SpaView::restPosition(step)) < 0.5f &&
               !engine::isRunningAnyAction(spa->background());
    }

    // Plays the steps before `step` and stops when its tool is ready.
    void playUntil(int step) {
        autoplay::GesturePlan plan;
        autoplay::LevelRun levelRun{1, plan};
        autoplay::playSpa(levelRun);
        std::vector<autoplay::Event> events;
        auto arrived = [&] { return ready(step) && !engine::EventDispatcher::shared().isTouchDown(0); };
        for (int frame = 0; frame < 200 * 60 && !arrived(); ++frame) {
            events.clear();
            plan.nextFrame(events);
            feed(events);
            driver.frames(1);
        }
        const engine::Sprite* tool = spa->panelTool(step);
        ASSERT_TRUE(arrived()) << "step " << spa->toolStep() << ", tool opacity " << tool->opacity() << " at "
                               << tool->position().x << "," << tool->position().y << (tool->isVisible() ? "" : " hidden")
                               << (engine::isRunningAnyAction(spa->background()) ? ", input locked" : "")
                               << (engine::EventDispatcher::shared().isTouchDown(0) ? ", touch down" : "");
    }

    // Finger input in the layer's space.
    Vec2 world(Vec2 p) const { return spa->convertToWorldSpace(p); }
    void down(Vec2 p) { driver.touchDown(world(p)); }
    void move(Vec2 p) { driver.touchMove(world(p)); }
    void up(Vec2 p) { driver.touchUp(world(p)); }
    Vec2 grip(int step) const { return spa->panelTool(step)->boundingBox().center(); }
    // Picks the step's tool up; the finger stays down.
    void pick(int step) {
        down(grip(step));
        ASSERT_EQ(spa->panelTool(step)->tag(), L::kHeldTag);
    }
    // The probe's offset from the finger in each step, as the steps are described (steps
    // 12 and 13 use none).
    static constexpr Vec2 kProbeOffsets[13] = {
        {0, 50}, {0, 150}, {0, 50}, {-60, 100}, {0, 150}, {0, 50}, {-80, 50}, {0, 130}, {0, 50}, {0, 130}, {0, 50},
        {0, 0},  {0, 0},
    };
    // The finger point that puts the step's probe on the node.
    Vec2 reaching(int step, const engine::Node* node) const { return node->position() - kProbeOffsets[step - 1]; }

    SpaView* spa = nullptr;
};

}  // namespace spatest
