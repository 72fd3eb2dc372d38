// The cocktail maker at its moments, drawn with the real assets: the empty goblet, each
// choice made, the juice filling, the straw, the ending.
#include "activities/cocktail/cocktail_view.h"
#include "autoplay/cocktail_autoplay.h"
#include "../support/level_tour.h"

namespace {

class CocktailTour : public gvtest::LevelTour {
protected:
    CocktailTour() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }
    const CoktailView* v() const { return screen<CoktailView>(); }
};

TEST_F(CocktailTour, EveryStepAtItsMoments) {
    run(CoktailView::createScene());
    auto view = [this] { return v(); };
    playShooting(8, "cocktail", &autoplay::playCocktail, {
        {"1_goblets", [] { return true; }, 30},
        {"2_goblet_chosen", [=] { return view()->cocktailGlass()->isVisible(); }, 20},
        {"3_juice_filling", [=] { return view()->juiceBase()->percentage() > 50; }},
        {"4_sugar", [=] { return view()->toolStep() == CoktailView::kSugar && view()->addCount() == 2; }, 6},
        {"5_ice", [=] { return view()->toolStep() == CoktailView::kIce && view()->addCount() == 3; }, 6},
        {"6_fruits", [=] { return view()->fruitRow()->position().y == 0; }, 10},
        {"7_fruit_top", [=] { return view()->juiceTop()->percentage() > 70; }},
        {"8_straws", [=] { return view()->strawRow()->position().y == 0; }, 10},
        {"9_straw_in", [=] { return view()->glassStraw()->isVisible(); }, 10},
        {"10_ending", [=] { return view()->nextButton()->isVisible(); }, 50},
    });
    EXPECT_EQ(shots.size(), 10u);
}

}  // namespace
