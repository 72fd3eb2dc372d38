// The nail salon drawn with the real assets in a 540 x 960 offscreen window while the
// autoplay plays both passes, stopping at the moments worth looking at. With
// GV_SCREENSHOT_DIR set the frames are saved there as PNGs.
#include <cstdlib>

#include "gfx/counters.h"
#include "gfx/screenshot.h"
#include "gfx/texture_cache.h"
#include "nailsalon_fixture.h"
#include "../support/decoding_worker.h"
#include "../support/drawn.h"
#include "../support/left_hand.h"

namespace {

using namespace nailsalontest;

class NailSalonDraw : public gvtest::Drawn<NailSalonFixture> {
protected:

    void shoot(const std::string& name) {
        drawFrame("nailsalon_" + name);
        shots.push_back(name);
    }

    struct Moment {
        std::string name;
        std::function<bool()> reached;
        int framesAfter = 0;
    };

    void playShooting(std::vector<Moment> moments) {
        autoplay::GesturePlan plan;
        autoplay::LevelRun levelRun{5, plan};
        autoplay::playNailSalon(levelRun);
        std::vector<autoplay::Event> events;
        std::size_t next = 0;
        int heldFor = -1;
        for (int frame = 0; frame < 300 * 60 && next < moments.size(); ++frame) {
            view = screen<NailSalonView>();
            if (view && heldFor < 0 && moments[next].reached()) heldFor = 0;
            if (heldFor >= moments[next].framesAfter) {
                shoot(moments[next].name);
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

    bool cleaning(int tool) const { return view->pass() == 1 && view->toolIndex() == tool; }
    bool held(int tool) const { return cleaning(tool) && view->panelTool(tool)->tag() == 1; }

    std::vector<std::string> shots;
};

class NailSalonTour : public NailSalonDraw, public ::testing::WithParamInterface<int> {};

TEST_P(NailSalonTour, BothPassesAtTheirMoments) {
    WhichCharacter = GetParam();
    start();
    const std::string c = "c" + std::to_string(GetParam()) + "_";
    playShooting({
        {c + "01_first_tools", [&] { return cleaning(1) && view->panelTool(3)->position() == NailSalonView::restPosition(3); }},
        {c + "02_bubbles", [&] { return cleaning(1) && view->stepCounter() >= 28; }},
        {c + "03_shower", [&] { return held(2) && view->stepCounter() >= 14; }},
        {c + "04_drops", [&] { return cleaning(3) && view->panelTool(3)->opacity() == 255; }, 30},
        {c + "05_remover", [&] { return held(4) && view->injury(1)->opacity() < 150; }},
        {c + "06_clipper", [&] { return held(5) && view->stepCounter() >= 2; }, 10},
        {c + "07_lemon_half", [&] { return held(6) && view->stepCounter() >= 7; }},
        {c + "08_bottles", [&] { return view->pass() == 2 && view->bottle(2)->position() == engine::Vec2(451, 21); }},
        {c + "09_polish_list", [&] { return view->pass() == 2 && view->paintMode() == 1 && view->sidePanel()->position() == engine::Vec2(73, 332); }, 90},
        {c + "10_painting", [&] { return view->pass() == 2 && view->brush()->tag() == 1 && view->painted(); }, 120},
        {c + "11_pattern", [&] { return view->pass() == 2 && view->patternApplied(); }, 12},
        {c + "12_done", [&] { return view->pass() == 2 && view->doneButton()->isVisible(); }, 90},
        {c + "13_ending", [&] { return view->pass() == 2 && view->nextButton()->isVisible(); }, 40},
    });
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

INSTANTIATE_TEST_SUITE_P(Characters, NailSalonTour, ::testing::Values(1));

// The painting pass's images are decoded and made into textures while the cleaning pass
// ends (its last step done, a cheer and a second before the change): the change decodes
// nothing on the main thread.
TEST_F(NailSalonDraw, ThePaintingPassOpensWithItsImagesMadeAhead) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    WhichCharacter = 1;
    start();
    playUntil([&] { return view->pass() == 1 && cache.prefetchPending() > 0; }, "the painting pass's images asked for",
              true);
    gvtest::waitForTheDecodingWorker();
    const double decodedBefore = engine::renderCounters().decodeSeconds;
    playUntil([&] { return view->pass() == 2 && !engine::Director::shared().isInTransition(); }, "the painting pass",
              true);
    EXPECT_EQ(engine::renderCounters().decodeSeconds - decodedBefore, 0);
}

// Played for a left hand: the side list, the bottles and the brush on the other side,
// the hand and its nails where they always are.
TEST_F(NailSalonDraw, LeftHandedThePaintingWithTheBrushInUse) {
    gvtest::LeftHandForTheTest leftHand;
    WhichCharacter = 1;
    start(2);
    playShooting({
        {"left_handed_01_polish_list",
         [&] { return view->paintMode() == 1 && view->sidePanel()->position() == engine::Vec2(768 - 73, 332); }, 90},
        {"left_handed_02_painting", [&] { return view->brush()->tag() == 1 && view->painted(); }, 60},
        {"left_handed_03_pattern", [&] { return view->patternApplied(); }, 12},
    });
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

}  // namespace
