// The back spa drawn with the real assets in a 540 x 960 offscreen window while the
// autoplay plays it, stopping at the moments worth looking at. With GV_SCREENSHOT_DIR set
// the frames are saved there as PNGs.
#include <cstdlib>

#include "backspa_fixture.h"
#include "gfx/counters.h"
#include "gfx/screenshot.h"
#include "../support/decoding_worker.h"
#include "../support/drawn.h"

namespace {

using namespace backspatest;

class BackSpaDraw : public gvtest::Drawn<BackSpaFixture> {
protected:

    void shoot(const std::string& name) {
        drawFrame("backspa_" + name);
        shots.push_back(name);
    }

    struct Moment {
        std::string name;
        std::function<bool()> reached;
        std::function<void()> check;
        int framesAfter = 0;
    };

    void playShooting(std::vector<Moment> moments) {
        autoplay::GesturePlan plan;
        autoplay::LevelRun levelRun{2, plan};
        autoplay::playBackSpa(levelRun);
        std::vector<autoplay::Event> events;
        std::size_t next = 0;
        int heldFor = -1;
        for (int frame = 0; frame < 200 * 60 && next < moments.size(); ++frame) {
            if (heldFor < 0 && moments[next].reached()) heldFor = 0;
            if (heldFor >= moments[next].framesAfter) {
                shoot(moments[next].name);
                if (moments[next].check) moments[next].check();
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
    }

    int alphaAt(const engine::Image& pixels, Vec2 p) const {
        return pixels.at(static_cast<int>(p.x), pixels.height - 1 - static_cast<int>(p.y)).a;
    }

    std::vector<std::string> shots;
};

TEST_F(BackSpaDraw, TheBackSpaAtItsMoments) {
    start();
    driver.frames(30);
    shoot("1_start");
    playShooting({
        {"2_cream_half", [&] { return view->currentTool() == BackSpaView::kCream && view->coverCount() >= 12; },
         [&] {
             // The canvas holds the untreated back (opaque over the whole back) except where
             // the brush went; above y 768 it holds nothing.
             const engine::Image pixels = view->backCanvas()->readPixels();
             ASSERT_FALSE(pixels.empty());
             EXPECT_EQ(pixels.width, 1024);
             EXPECT_EQ(pixels.height, 768);
             EXPECT_EQ(alphaAt(pixels, view->brushDot()->position()), 0);
             EXPECT_EQ(alphaAt(pixels, {384, 700}), 255);
             EXPECT_TRUE(view->mask()->isVisible());
         }},
        {"3_towel_half", [&] { return view->currentTool() == BackSpaView::kTowel && view->coverCount() >= 12; },
         nullptr},
        {"4_popup_open", [&] { return view->popupOpen(); }, nullptr, 10},
        {"5_spray", [&] { return view->popupTool() == 1 && view->popupCount(1) >= 2; }, nullptr},
        {"6_after_spray_and_swab", [&] { return view->popupCount(2) == 5; }, nullptr, 20},
        {"7_ice", [&] { return view->popupCount(3) == 3; }, nullptr, 30},
        {"8_plasters", [&] { return view->popupCount(4) == 4; }, nullptr, 20},
        {"9_stones_ring", [&] { return view->placedCount() == 1 && view->currentTool() == BackSpaView::kStones; },
         nullptr, 20},
        {"10_ending", [&] { return view->nextButton()->isVisible(); }, nullptr, 30},
    });
    EXPECT_EQ(shots.size(), 10u) << ::testing::PrintToString(shots);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

// The close-up is built at the tap that opens it: its images are decoded and made into
// textures once the towel is done, so opening it decodes nothing on the main thread.
TEST_F(BackSpaDraw, TheCloseUpOpensWithItsImagesMadeAhead) {
    start();
    double decodedBefore = -1;
    playShooting({
        {"ahead_towel_done", [&] {
             if (view->panelTool(BackSpaView::kPimplePopup)->opacity() != 255) return false;
             gvtest::waitForTheDecodingWorker();
             decodedBefore = engine::renderCounters().decodeSeconds;
             return true;
         }, nullptr},
        {"ahead_close_up_open", [&] { return view->popupOpen(); }, nullptr, 10},
    });
    EXPECT_EQ(engine::renderCounters().decodeSeconds - decodedBefore, 0);
}

}  // namespace
