// Three levels played for a left hand, drawn with the real assets while a tool is in use:
// the panels on the other side, the face, the back and the nails where they always are.
#include "activities/backspa/backspa_view.h"
#include "activities/nailsalon/nailsalon_view.h"
#include "activities/spa/spa_view.h"
#include "app/game_state.h"
#include "app/player_options.h"
#include "autoplay/backspa_autoplay.h"
#include "autoplay/nailsalon_autoplay.h"
#include "autoplay/spa_autoplay.h"
#include "../support/level_tour.h"

namespace {

constexpr engine::Vec2 kParked{100000, 100000};

class LeftHandedTour : public gvtest::LevelTour {
protected:
    LeftHandedTour() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        WhichCharacter = 1;
        playerOptions.leftHanded = true;
    }
};

TEST_F(LeftHandedTour, TheSpaWithTheCreamInUse) {
    run(SpaView::createScene());
    playShooting(1, "left_handed_spa", &autoplay::playSpa, {
        {"cream", [this] { return screen<SpaView>()->stepCounter() >= 10; }},
        {"tweezers", [this] { return screen<SpaView>()->toolStep() == 7 && screen<SpaView>()->stepCounter() >= 4; }},
    });
}

TEST_F(LeftHandedTour, TheBackSpaWithTheCreamInUse) {
    run(BackSpaView::createScene());
    playShooting(2, "left_handed_backspa", &autoplay::playBackSpa, {
        {"cream", [this] { return screen<BackSpaView>()->coverCount() >= 10; }},
    });
}

TEST_F(LeftHandedTour, TheNailSalonWithTheSoapInUse) {
    run(NailSalonView::createScene());
    playShooting(5, "left_handed_nailsalon", &autoplay::playNailSalon, {
        {"soap", [this] {
             const NailSalonView* v = screen<NailSalonView>();
             return v->useTool(1)->position() != kParked && v->stepCounter() >= 4;
         }},
    });
}

}  // namespace
