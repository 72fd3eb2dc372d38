// The idle hint drawn with the real assets, in the spa and every level that has one: the
// hand halfway along its drag (or at the height of its tap), six seconds after the last
// touch. With GV_SCREENSHOT_DIR set the frames are saved as "idle_<level>.png".
#include <functional>
#include <memory>
#include <string>

#include "activities/backspa/backspa_view.h"
#include "activities/cocktail/cocktail_view.h"
#include "activities/dressup/dressup_view.h"
#include "activities/lollipop/lollipop_view.h"
#include "activities/makeup/makeup_view.h"
#include "activities/nailsalon/nailsalon_view.h"
#include "activities/pumpkin/pumpkin_view.h"
#include "activities/spa/spa_view.h"
#include "common/activity.h"
#include "minigames/jigsaw/jigsaw_view10.h"
#include "../support/level_tour.h"

namespace {

class IdleHintTour : public gvtest::LevelTour {
protected:
    IdleHintTour() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        WhichCharacter = 2;
        WhichMG_SubItm = 1;
    }
    void shootIdle(const std::string& name, std::unique_ptr<engine::Scene> scene) {
        run(std::move(scene));
        driver.advance(8);
        driver.tap({384, 700});  // a touch that does nothing; the hint comes six seconds on
        const Activity* level = screen<Activity>();
        ASSERT_NE(level, nullptr);
        const engine::Sprite* hand = level->hint()->hand();
        for (int i = 0; i < 60 * 8 && hand->position() == Hand_Indication::kParked; ++i) driver.frames(1);
        ASSERT_NE(hand->position(), Hand_Indication::kParked) << name;
        driver.advance(0.5);
        shoot("idle", name);
    }
};

TEST_F(IdleHintTour, TheHandInEachLevel) {
    const std::pair<const char*, std::function<std::unique_ptr<engine::Scene>()>> levels[] = {
        {"spa", [] { return SpaView::createScene(); }},
        {"backspa", [] { return BackSpaView::createScene(); }},
        {"makeup", [] { return MakeUpView::createScene(); }},
        {"dressup", [] { return DressupView::createScene(); }},
        {"nailsalon_cleaning", [] { WhichSubLevel = 1; return NailSalonView::createScene(); }},
        {"nailsalon_painting", [] { WhichSubLevel = 2; return NailSalonView::createScene(); }},
        {"pumpkin", [] { return PumpkinView::createScene(); }},
        {"lollipop", [] { return LollipopView::createScene(); }},
        {"cocktail", [] { return CoktailView::createScene(); }},
        {"jigsaw", [] { return Jigsaw_View10::createScene(); }},
    };
    for (const auto& [name, scene] : levels) shootIdle(name, scene());
    EXPECT_EQ(shots.size(), std::size(levels));
}

}  // namespace
