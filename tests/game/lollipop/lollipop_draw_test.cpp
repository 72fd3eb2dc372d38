// The lollipop maker at its moments, drawn with the real assets: each ingredient going
// into the bowl, the moulds, the freezer and its bar, each decoration, the ending.
#include "action/action.h"
#include "activities/lollipop/lollipop_view.h"
#include "autoplay/lollipop_autoplay.h"
#include "gfx/counters.h"
#include "gfx/texture_cache.h"
#include "../support/decoding_worker.h"
#include "../support/left_hand.h"
#include "../support/level_tour.h"

namespace {

class LollipopTour : public gvtest::LevelTour {
protected:
    LollipopTour() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }
    const LollipopView* v() const { return screen<LollipopView>(); }
};

TEST_F(LollipopTour, EveryViewAtItsMoments) {
    run(LollipopView::createScene());
    auto view = [this] { return v(); };
    playShooting(7, "lollipop", &autoplay::playLollipop, {
        {"01_bowl", [=] { return !engine::isRunningAnyAction(view()->tool(1)) && view()->tool(1)->position().x < 700; }, 20},
        {"02_water", [=] { return view()->inBowl(1)->isVisible() && view()->inBowl(1)->opacity() > 150; }},
        {"03_sugar", [=] { return view()->landingSugar()->isVisible() && view()->landingSugar()->position().y < 330; }},
        {"04_syrup", [=] { return view()->inBowl(2)->isVisible() && view()->inBowl(2)->opacity() > 150; }},
        {"05_secret", [=] { return view()->inBowl(3)->isVisible() && view()->inBowl(3)->opacity() > 150; }},
        {"06_cream", [=] { return view()->viewCount() == 2 && view()->creamPour()->isVisible(); }, 20},
        {"07_moulds_filled", [=] { return view()->viewCount() == 2 && view()->mould(6)->opacity() == 255; }},
        {"08_freezer", [=] { return view()->toolStep() == 6 && view()->freezer()->isVisible(); }, 30},
        {"09_freezer_open", [=] { return view()->toolStep() == 7; }, 10},
        {"10_freezing", [=] { return view()->viewCount() == 2 && view()->freezeBar()->percentage() > 60; }},
        {"11_decoration", [=] { return view()->viewCount() == 3 && !engine::isRunningAnyAction(view()->categoryThumb(2)); }},
        {"12_toppings", [=] { return view()->viewCount() == 3 && view()->decorImage(0)->isVisible(); }, 30},
        {"13_face", [=] { return view()->viewCount() == 3 && view()->decorImage(1)->isVisible(); }, 30},
        {"14_bow", [=] { return view()->viewCount() == 3 && view()->decorImage(2)->isVisible(); }, 10},
        {"15_ending", [=] { return view()->nextButton()->isVisible(); }, 40},
    });
    EXPECT_EQ(shots.size(), 15u);
}

// The moulds and the decoration are built in the middle of the level: their images are
// decoded and made into textures while the last ingredient pours and while the freezer
// runs, so building them decodes nothing on the main thread.
TEST_F(LollipopTour, TheMouldsAndTheDecorationOpenWithTheirImagesMadeAhead) {
    struct Case {
        const char* part;
        std::function<bool()> before, built;
    };
    const Case cases[] = {
        {"moulds", [&] { return v()->viewCount() == 1 && engine::TextureCache::shared().prefetchPending() > 0; },
         [&] { return v()->viewCount() == 2 && v()->creamTool()->isVisible(); }},
        {"decoration", [&] { return v()->viewCount() == 2 && v()->freezeBarBack()->isVisible(); },
         [&] { return v()->viewCount() == 3 && !engine::isRunningAnyAction(v()->categoryThumb(2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        run(LollipopView::createScene());
        double decodedBefore = -1;
        playShooting(7, std::string("lollipop_ahead_") + c.part, &autoplay::playLollipop, {
            {"before", [&] {
                 if (!c.before()) return false;
                 gvtest::waitForTheDecodingWorker();
                 decodedBefore = engine::renderCounters().decodeSeconds;
                 return true;
             }},
            {"built", c.built},
        });
        EXPECT_EQ(engine::renderCounters().decodeSeconds - decodedBefore, 0);
    }
}

// Played for a left hand: the ingredients on the other side of the bowl, the bowl and
// the places where they pour unmoved.
TEST_F(LollipopTour, LeftHandedWithTheIngredientsInTheHand) {
    gvtest::LeftHandForTheTest leftHand;
    run(LollipopView::createScene());
    auto view = [this] { return v(); };
    // Past the middle of the way from the ingredient's place to where it pours (the drag
    // image waits far off screen until the first move).
    auto carried = [=](int tool, float fromX, float toX) {
        const float x = view()->dragImage()->position().x;
        return view()->dragged() == tool && x > fromX && x < toX;
    };
    playShooting(7, "left_handed_lollipop", &autoplay::playLollipop, {
        {"01_jug_in_hand", [=] { return carried(LollipopView::kWaterJug, 300, 768); }},
        {"02_sugar_bowl", [=] { return view()->toolStep() == 2 && !engine::isRunningAnyAction(view()->tool(2)); }, 10},
        {"03_sugar_in_hand", [=] { return carried(LollipopView::kSugar, 0, 500); }},
        {"04_syrup_in_hand", [=] { return carried(LollipopView::kSyrup, 300, 768); }},
    });
    EXPECT_EQ(shots.size(), 4u);
}

}  // namespace
