// The cocktail maker at its moments, drawn with the real assets: the empty goblet, each
// choice made, the juice filling, the straw, the ending.
#include "activities/cocktail/cocktail_view.h"
#include "autoplay/cocktail_autoplay.h"
#include "../support/left_hand.h"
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

// Played for a left hand: the supplies come in from the other edge to the other side of
// the middle; the goblet and the rows of choices, which span the width, stay.
TEST_F(CocktailTour, LeftHandedWithTheSuppliesFromTheOtherSide) {
    gvtest::LeftHandForTheTest leftHand;
    run(CoktailView::createScene());
    auto view = [this] { return v(); };
    const auto sliding = [](const engine::Node* supply) {
        return supply->position().x > 500 && supply->position().x < 760;
    };
    playShooting(8, "left_handed_cocktail", &autoplay::playCocktail, {
        {"1_jug_coming", [=] { return sliding(view()->jug()); }},
        {"2_jug_in_hand", [=] { return view()->toolStep() == CoktailView::kJug && view()->jug()->position().y > 250; }},
        {"3_sugar_coming", [=] { return sliding(view()->sugarPlate()); }},
        {"4_spoon_in_hand", [=] { return view()->sugarSpoon(1)->isVisible() && view()->sugarSpoon(1)->position().y > 250; }},
    });
    EXPECT_EQ(shots.size(), 4u);
}

}  // namespace
