// The dress-up drawn with the real assets in a 540 x 960 offscreen window while the autoplay
// plays it, for each friend: with the make-up carried over at its start, after each
// category's item, and finished; and once entered without a make-up pass. With
// GV_SCREENSHOT_DIR set the frames are saved there as PNGs. Also the draw calls a frame
// takes with a list open.
#include <cstdlib>

#include "activities/dressup/dressup_view.h"
#include "autoplay/dressup_autoplay.h"
#include "autoplay/gesture_plan.h"
#include "gfx/counters.h"
#include "gfx/screenshot.h"
#include "input/events.h"
#include "../support/game_test.h"
#include "../support/drawn.h"
#include "../support/left_hand.h"
#include "../support/level_tour.h"

namespace {

class DressupTour : public gvtest::Drawn<gvtest::GameTest>, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Drawn::SetUp();
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
    }
};

TEST_P(DressupTour, EveryCategoryReadsOnEveryFriend) {
    const int friendNumber = GetParam();  // 4: friend 1 without a make-up pass
    WhichCharacter = friendNumber == 4 ? 1 : friendNumber;
    if (friendNumber != 4) {
        const int picks[] = {0, 2 + friendNumber, 3 * friendNumber, friendNumber + 4, 2 * friendNumber,
                             7 - friendNumber, 4 + friendNumber, 1, 2 + 3 * friendNumber};
        for (int k = 1; k <= 8; ++k) MaintainMKToDP[k] = (picks[k] - 1) % 10 + 1;
    }
    run(DressupView::createScene());
    DressupView* view = screen<DressupView>();
    ASSERT_NE(view, nullptr);
    const std::string prefix =
        friendNumber == 4 ? "dressup_nomakeup_" : engine::log::format("dressup_c%d_", friendNumber);

    autoplay::GesturePlan plan;
    autoplay::LevelRun levelRun{4, plan};
    autoplay::playDressup(levelRun);
    std::vector<autoplay::Event> events;
    driver.advance(2);
    drawFrame(prefix + "0_start");
    int nextShot = 1, waited = 0, mostCalls = 0;
    for (int frame = 0; frame < 200 * 60 && nextShot <= 6; ++frame) {
        const bool reached = nextShot <= 5 ? view->categoryChosen(nextShot) : view->nextButton()->isVisible();
        if (reached && ++waited >= 40) {
            mostCalls = std::max(mostCalls, drawFrame(prefix + engine::log::format("%d_", nextShot) +
                                                  (nextShot <= 5 ? engine::log::format("category_%d", nextShot)
                                                                 : "finished")));
            ++nextShot;
            waited = 0;
            continue;
        }
        events.clear();
        if (!view->dressComplete()) plan.nextFrame(events);
        feed(events);
        driver.frames(1);
    }
    EXPECT_EQ(nextShot, 7) << levelRun.failure;
    std::printf("dress-up, %s: at most %d draw calls a frame with a list open\n", prefix.c_str(), mostCalls);
    EXPECT_LE(mostCalls, 30);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

INSTANTIATE_TEST_SUITE_P(Friends, DressupTour, ::testing::Values(1, 2, 3, 4));

// Played for a left hand: the items on the left, the categories on the right, the last
// item just put on.
class LeftHandedDressup : public gvtest::LevelTour {
protected:
    LeftHandedDressup() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        WhichCharacter = 2;
    }
    gvtest::LeftHandForTheTest leftHand;
};

TEST_F(LeftHandedDressup, ThePanelsChangeSidesWithAnItemOn) {
    run(DressupView::createScene());
    playShooting(4, "left_handed_dressup", &autoplay::playDressup, {
        // The last category: the player stays on its list until the next-level button.
        {"shoes", [this] { return screen<DressupView>()->categoryChosen(5); }, 20},
    });
}

}  // namespace
