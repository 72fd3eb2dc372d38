// The pumpkin drawn with the real assets in a 540 x 960 offscreen window at the moments worth
// looking at, with the draw calls of a frame while each full list is open. With
// GV_SCREENSHOT_DIR set the frames are saved there as PNGs.
#include <cstdio>
#include <cstdlib>

#include "autoplay/pumpkin_autoplay.h"
#include "gfx/counters.h"
#include "gfx/screenshot.h"
#include "pumpkin_fixture.h"
#include "../support/drawn.h"
#include "../support/left_hand.h"
#include "../support/level_tour.h"

namespace {

using namespace pumpkintest;

class PumpkinDraw : public gvtest::Drawn<PumpkinFixture> {
protected:
    int shoot(const std::string& name) { return drawFrame("pumpkin_" + name); }
};

TEST_F(PumpkinDraw, ThePumpkinAtItsMoments) {
    start();
    driver.advance(kCategoriesInAfter);
    shoot("0_start");
    // A part of each category, most of them from low down their lists.
    constexpr int kChoices[5] = {7, 4, 10, 2, 9};
    for (int k = 1; k <= 5; ++k) {
        openCategory(k);
        const int calls = shoot(engine::log::format("%d_list_open", k));
        std::printf("draw calls with the list of category %d open: %d\n", k, calls);
        EXPECT_LE(calls, 30) << "category " << k;
        tapItem(k, kChoices[k - 1]);
        driver.advance(0.45);  // the burst under way
        shoot(engine::log::format("%d_chosen", k));
    }
    driver.advance(0.6);
    shoot("6_ending");
    driver.advance(3);
    shoot("7_finished");
    EXPECT_TRUE(view->nextButton()->isVisible());
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

// Played for a left hand: the parts on the left, the categories on the right, the eyes just
// put on.
class LeftHandedPumpkin : public gvtest::LevelTour {
protected:
    LeftHandedPumpkin() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }
    gvtest::LeftHandForTheTest leftHand;
};

TEST_F(LeftHandedPumpkin, ThePanelsChangeSidesWithAPartOn) {
    run(PumpkinView::createScene());
    playShooting(6, "left_handed_pumpkin", &autoplay::playPumpkin, {
        {"eyes", [this] { return screen<PumpkinView>()->categoryChosen(3); }, 20},
    });
}

}  // namespace
