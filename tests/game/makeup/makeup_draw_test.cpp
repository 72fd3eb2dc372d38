// The make-up drawn with the real assets in a 540 x 960 offscreen window while the autoplay
// plays it, for each friend: at its start, after each category's pick, and finished. With
// GV_SCREENSHOT_DIR set the frames are saved there as PNGs. Also the draw calls a frame
// takes with a list open.
#include <cstdlib>
#include <functional>

#include "activities/makeup/makeup_view.h"
#include "autoplay/gesture_plan.h"
#include "autoplay/makeup_autoplay.h"
#include "gfx/counters.h"
#include "gfx/screenshot.h"
#include "input/events.h"
#include "../support/game_test.h"
#include "../support/drawn.h"
#include "../support/left_hand.h"
#include "../support/level_tour.h"

namespace {

class MakeUpTour : public gvtest::Drawn<gvtest::GameTest>, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Drawn::SetUp();
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
    }
};

TEST_P(MakeUpTour, EveryCategoryReadsOnEveryFriend) {
    WhichCharacter = GetParam();
    run(MakeUpView::createScene());
    MakeUpView* view = screen<MakeUpView>();
    ASSERT_NE(view, nullptr);
    const std::string prefix = engine::log::format("makeup_c%d_", GetParam());

    autoplay::GesturePlan plan;
    autoplay::LevelRun levelRun{3, plan};
    autoplay::playMakeUp(levelRun);
    std::vector<autoplay::Event> events;
    int nextShot = 0;  // 0 the start, 1 to 8 the categories, 9 the finished face
    int waited = 0;
    int mostCalls = 0;
    driver.advance(1.5);
    drawFrame(prefix + "0_start");
    nextShot = 1;
    for (int frame = 0; frame < 200 * 60 && nextShot <= 9; ++frame) {
        const bool reached = nextShot <= 8 ? view->faceItem(nextShot)->opacity() == 255 : view->nextButton()->isVisible();
        if (reached && ++waited >= 45) {
            const int calls = drawFrame(prefix + engine::log::format("%d_", nextShot) +
                                    (nextShot <= 8 ? engine::log::format("category_%d", nextShot) : "finished"));
            mostCalls = std::max(mostCalls, calls);
            ++nextShot;
            waited = 0;
            continue;
        }
        events.clear();
        // Once the face is finished the player would leave; the last shots are of the face.
        if (view->faceItem(8)->opacity() != 255) plan.nextFrame(events);
        feed(events);
        driver.frames(1);
    }
    EXPECT_EQ(nextShot, 10) << levelRun.failure;
    // With the cabinet's list open the screen stays a handful of batches.
    std::printf("make-up, friend %d: at most %d draw calls a frame with a list open\n", GetParam(), mostCalls);
    EXPECT_LE(mostCalls, 30);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

INSTANTIATE_TEST_SUITE_P(Friends, MakeUpTour, ::testing::Values(1, 2, 3));

// Played for a left hand: the cabinet on the right with the lips just put on.
class LeftHandedMakeUp : public gvtest::LevelTour {
protected:
    LeftHandedMakeUp() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        WhichCharacter = 1;
    }
    gvtest::LeftHandForTheTest leftHand;
};

TEST_F(LeftHandedMakeUp, TheCabinetOnTheRightWithAPickOnTheFace) {
    run(MakeUpView::createScene());
    playShooting(3, "left_handed_makeup", &autoplay::playMakeUp, {
        {"lips", [this] { return screen<MakeUpView>()->faceItem(2)->opacity() == 255; }, 20},
    });
}

}  // namespace
