// The spa drawn with the real assets in a 540 x 960 offscreen window while the autoplay
// plays it, stopping at the moments worth looking at. With GV_SCREENSHOT_DIR set the
// frames are saved there as PNGs.
#include <cstdlib>
#include <functional>

#include "gfx/screenshot.h"
#include "spa_fixture.h"
#include "../support/drawn.h"

namespace {

using namespace spatest;

class SpaDraw : public gvtest::Drawn<SpaFixture> {
protected:

    void shoot(const std::string& name) {
        drawFrame("spa_" + name);
        shots.push_back(name);
    }

    struct Moment {
        std::string name;
        std::function<bool()> reached;
        std::function<void()> check;
        int framesAfter = 0;  // shoot this many frames after the moment first holds
        std::function<bool()> holdsPlay;  // while true, the player waits for the moment
    };

    // Plays the whole level, taking each shot when its moment holds (framesAfter later).
    void playShooting(std::vector<Moment> moments) {
        autoplay::GesturePlan plan;
        autoplay::LevelRun levelRun{1, plan};
        autoplay::playSpa(levelRun);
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
            if (!moments[next].holdsPlay || !moments[next].holdsPlay()) plan.nextFrame(events);
            feed(events);
            driver.frames(1);
        }
        EXPECT_EQ(levelRun.failure, "");
        if (next < moments.size()) ADD_FAILURE() << "never reached " << moments[next].name;
    }

    bool ready3rdTool() const { return spa->panelTool(3)->position().distance(SpaView::restPosition(3)) < 0.5f; }

    std::vector<std::string> shots;
};

TEST_F(SpaDraw, TheSpaAtItsMoments) {
    start();
    // The first group has arrived and the cream pulses, untouched.
    for (int frame = 0; frame < 600 && !(ready(1) && ready3rdTool()); ++frame) driver.frames(1);
    shoot("1_start");
    playShooting({
        {"2_mid_cream", [&] { return spa->toolStep() == 1 && spa->stepCounter() >= 12; },
         [&] {
             // Where the sponge went, the snapshot is gone and the mask shows through;
             // elsewhere on the face the canvas still shows the face as it was.
             const engine::Image pixels = spa->maskCanvas()->readPixels();
             ASSERT_FALSE(pixels.empty());
             auto alphaAt = [&](Vec2 p) { return pixels.at(int(p.x), pixels.height - 1 - int(p.y)).a; };
             EXPECT_EQ(alphaAt(spa->useTool(1)->position()), 0);
             EXPECT_EQ(alphaAt({370, 900}), 0);  // above the head: nothing was drawn there
             int covered = 0;
             for (int k = 1; k <= 27; ++k) covered += spa->checkpoint(k)->opacity() == 255 ? 1 : 0;
             EXPECT_GT(covered, 0);
             EXPECT_TRUE(spa->faceMask(1)->isVisible());
             EXPECT_EQ(alphaAt(spa->character()->position()), 255);
         }},
        {"3_after_tweezers", [&] { return ready(8); }, nullptr},
        {"4_eye_pads", [&] { return spa->eyePad(2)->isVisible() && spa->eyePad(1)->isVisible(); }, nullptr},
        {"5_eye_covers", [&] { return spa->eyeCover(2)->isVisible() && spa->eyeCover(1)->isVisible(); }, nullptr},
        {"6_celebration",
         [&] { return spa->nextButton()->isVisible() && spa->finalStars()->particleCount() > 40; }, nullptr},
    });
    EXPECT_EQ(shots.size(), 6u) << ::testing::PrintToString(shots);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

// Every step of every character, three moments each: the tool waiting at the top of its
// pulse, the tool at work on the face, the step's burst.
class SpaStepTour : public SpaDraw, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kBurstFrames = 15;  // a quarter second into the burst

    bool held(int step) const { return spa->toolStep() == step && spa->panelTool(step)->tag() == L::kHeldTag; }
    bool atWork(int step) const {
        if (!held(step)) return false;
        const int counter = spa->stepCounter();
        switch (step) {
            case 1:
            case 4: return counter >= 12;
            case 2: return spa->faceMask(1)->opacity() <= 130;
            case 5: return spa->faceMask(2)->opacity() <= 130;
            case 3:
            case 6: return counter >= 7;
            case 7: return counter >= 5;
            case 8: return counter >= 3;
            case 9:
            case 10:
            case 11: return spa->useTool(step)->position().y > 480;
            default: return counter >= 35;
        }
    }
    // True from the frame the step's burst goes off: the tool is dimmed then, or the next
    // one is already up. The pads and covers keep their box enabled, so they count items.
    bool completed(int step) const {
        if (step == 10) return spa->toolStep() > 10 || (spa->eyeCover(2)->isVisible() && spa->eyeCover(1)->isVisible());
        return spa->toolStep() > step || (spa->toolStep() == step && spa->panelTool(step)->opacity() == L::kDimmed);
    }
    static constexpr int kLastStep = SpaView::kStepCount;

    std::string name(int step, const char* moment) const {
        return engine::log::format("c%d_%02d_%s", GetParam(), step, moment);
    }
};

TEST_P(SpaStepTour, EveryStepReadsOnScreen) {
    WhichCharacter = GetParam();
    start();
    std::vector<Moment> moments;
    for (int step = 1; step <= kLastStep; ++step) {
        moments.push_back({name(step, "a_waiting"),
                           [this, step] { return ready(step) && spa->panelTool(step)->scaleX() > 1.08f; }, nullptr, 0,
                           [this, step] { return spa->toolStep() == step; }});
        // A few frames on in step 8, so that the pimple's pop shows.
        moments.push_back({name(step, "b_at_work"), [this, step] { return atWork(step); }, nullptr, step == 8 ? 6 : 0});
        moments.push_back({name(step, "c_done"), [this, step] { return completed(step); }, nullptr, kBurstFrames,
                           [this, step] { return completed(step); }});
        if (step == 10) {
            moments.push_back({name(step, "d_covers_leave"), [this] { return spa->eyeCover(1)->opacity() < 200; },
                               nullptr, 10});
        }
        if (step == 11) {
            moments.push_back({name(step, "d_strip_peels"), [this] { return spa->noseStrip()->opacity() < 200; },
                               nullptr, 10});
        }
    }
    moments.push_back({name(kLastStep, "d_celebration"), [this] { return spa->nextButton()->isVisible(); }, nullptr,
                       60});
    playShooting(moments);
    EXPECT_EQ(shots.size(), moments.size()) << ::testing::PrintToString(shots);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

INSTANTIATE_TEST_SUITE_P(Characters, SpaStepTour, ::testing::Values(1, 2, 3));

}  // namespace
