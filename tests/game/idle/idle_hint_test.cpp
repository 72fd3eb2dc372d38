// The idle hint in every level that has a tool or a choice waiting: after six seconds
// without a touch the hand shows what to do (a drag from the tool to its target, or a tap
// on the choice), never before and never while a finger is down; the next touch stops
// it; and a finger that follows the hand does the step. Points are the levels' own
// numbers, in each layer's space, written here.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "activities/backspa/backspa_view.h"
#include "activities/cocktail/cocktail_view.h"
#include "activities/dressup/dressup_view.h"
#include "activities/lollipop/lollipop_view.h"
#include "activities/makeup/makeup_view.h"
#include "activities/nailsalon/nailsalon_view.h"
#include "activities/pumpkin/pumpkin_view.h"
#include "common/activity.h"
#include "minigames/jigsaw/jigsaw_view10.h"
#include "sched/director.h"
#include "../support/game_test.h"

namespace {

using engine::Vec2;

constexpr double kIdleSeconds = 6.0;
constexpr double kNotYet = 5.5;
constexpr double kCheckEvery = 0.25;  // the hand comes at the first look after six seconds
constexpr double kHeldSeconds = 10.0;
constexpr double kStep = 1.0 / 60;
constexpr Vec2 kNeutral{384, 700};  // a screen point where a touch does nothing in these levels

struct LevelCase {
    const char* name;
    std::function<std::unique_ptr<engine::Scene>()> scene;  // after setting what the level reads
    float squash;
    std::optional<Vec2> from;  // where the hand starts, when fixed
    std::optional<Vec2> to;    // where a drag ends; none: the hand shows a tap
    Vec2 hold;                 // a point held for ten seconds: the waiting tool, or a neutral spot
    std::function<bool(engine::Layer*)> followed;  // the step has begun once the hand was followed
    // What the next hint, followed too, does (the choice after a category, the colour after
    // its bottle); none: not checked.
    std::function<bool(engine::Layer*)> followedAgain = {};
};

void PrintTo(const LevelCase& row, std::ostream* out) { *out << row.name; }

template <class T>
T* as(engine::Layer* layer) {
    return dynamic_cast<T*>(layer);
}

const LevelCase kCases[] = {
    {"backspa", [] { return BackSpaView::createScene(); }, 0.8f, Vec2{260, 134},
     Vec2{384 + 60, 414 + 100},  // the mask's middle, less the cream's stamp offset (-60, -100)
     {260, 134}, [](engine::Layer* l) { return as<BackSpaView>(l)->coverCount() > 0; }},
    {"makeup", [] { return MakeUpView::createScene(); }, 0.8f, std::nullopt, std::nullopt, kNeutral,
     [](engine::Layer* l) { return as<MakeUpView>(l)->currentCategory() != 0; },
     [](engine::Layer* l) {
         const auto* v = as<MakeUpView>(l);
         return v->faceItem(v->currentCategory())->opacity() == 255;
     }},
    {"dressup", [] { return DressupView::createScene(); }, 0.8f, std::nullopt, std::nullopt, kNeutral,
     [](engine::Layer* l) { return as<DressupView>(l)->currentCategory() != 0; },
     [](engine::Layer* l) {
         const auto* v = as<DressupView>(l);
         return v->categoryChosen(v->currentCategory());
     }},
    {"nailsalon cleaning",
     [] {
         WhichSubLevel = 1;
         return NailSalonView::createScene();
     },
     0.8f, Vec2{129, 66}, Vec2{282, 467 - 50},  // the soap onto bubble 1, less its probe offset (0, 50)
     {129, 66}, [](engine::Layer* l) { return as<NailSalonView>(l)->stepCounter() > 0; }},
    {"nailsalon painting",
     [] {
         WhichSubLevel = 2;
         return NailSalonView::createScene();
     },
     0.8f, Vec2{296, 31}, std::nullopt, kNeutral,
     [](engine::Layer* l) { return as<NailSalonView>(l)->paintMode() == 1; },
     // A colour, and the brush comes: the next hint is its drag onto a nail.
     [](engine::Layer* l) {
         const auto* v = as<NailSalonView>(l);
         for (int k = 1; k <= 10; ++k) {
             if (v->swatch(k)->opacity() == 254) return true;
         }
         return false;
     }},
    {"pumpkin", [] { return PumpkinView::createScene(); }, 0.8f, std::nullopt, std::nullopt, kNeutral,
     [](engine::Layer* l) { return as<PumpkinView>(l)->currentCategory() != 0; },
     [](engine::Layer* l) {
         const auto* v = as<PumpkinView>(l);
         return v->categoryChosen(v->currentCategory());
     }},
    // The lollipop and the cocktail show their own hint again when a tool is let go, so
    // the held point there is neutral.
    {"lollipop", [] { return LollipopView::createScene(); }, 0.8f, Vec2{664, 277}, Vec2{543, 480}, kNeutral,
     [](engine::Layer* l) { return as<LollipopView>(l)->toolStep() > 1; }},
    {"cocktail", [] { return CoktailView::createScene(); }, 0.8f, Vec2{110, 184}, Vec2{418, 472}, kNeutral,
     [](engine::Layer* l) { return as<CoktailView>(l)->toolStep() > 1; }},
    {"jigsaw", [] { return Jigsaw_View10::createScene(); }, 0.7f, std::nullopt, Vec2{}, kNeutral,
     [](engine::Layer* l) { return as<Jigsaw_View10>(l)->placedCount() > 0; }},
};

class IdleHint : public gvtest::GameTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    IdleHint() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        WhichCharacter = 1;
        WhichMG_SubItm = 1;
    }

    void start() {
        run(GetParam().scene());
        level = screen<Activity>();
        ASSERT_NE(level, nullptr);
        driver.advance(8);  // every entry has played
    }

    Vec2 onScreen(Vec2 layerPoint) const { return {layerPoint.x, 512 + GetParam().squash * (layerPoint.y - 512)}; }
    const engine::Sprite* hand() const { return level->hint()->hand(); }
    bool handOut() const { return hand()->position() != Hand_Indication::kParked; }
    Vec2 handOnScreen() const { return hand()->parent()->convertToWorldSpace(hand()->position()); }
    double now() const { return engine::Director::shared().time(); }
    bool handWithin(double seconds) {
        const double from = now();
        while (!handOut() && now() - from < seconds) driver.frames(1);
        return handOut();
    }

    Activity* level = nullptr;
};

TEST_P(IdleHint, ComesAfterSixIdleSecondsNeverWhileAFingerIsDownAndFollowingItDoesTheStep) {
    const LevelCase& row = GetParam();
    start();

    // Playing: a finger held for ten seconds, moving a little and then still; no hand.
    driver.touchDown(onScreen(row.hold));
    const double held = now();
    bool shownWhileHeld = false;
    for (int i = 0; now() - held < kHeldSeconds; ++i) {
        if (i < 10) driver.touchMove(onScreen(row.hold) + Vec2{float(i % 2), 0});
        else driver.frames(1);
        shownWhileHeld = shownWhileHeld || handOut();
    }
    EXPECT_FALSE(shownWhileHeld);
    driver.touchUp(onScreen(row.hold));

    // A touch that does nothing, then nothing at all.
    driver.tap(kNeutral);
    const double lastTouch = now();
    driver.advance(kNotYet);
    EXPECT_FALSE(handOut()) << "shown before " << kNotYet << " s";
    while (!handOut() && now() - lastTouch < kIdleSeconds + kCheckEvery + kStep) driver.advance(kStep);
    ASSERT_TRUE(handOut()) << "not shown by " << kIdleSeconds + kCheckEvery << " s";
    EXPECT_GE(now() - lastTouch, kIdleSeconds);

    const Vec2 start = handOnScreen();
    if (row.from) {
        EXPECT_NEAR(start.x, onScreen(*row.from).x, 1);
        EXPECT_NEAR(start.y, onScreen(*row.from).y, 1);
    }
    Vec2 end = start;
    if (row.to) {
        driver.advance(1.1);  // the hand travels for a second, then fades where it ended
        end = handOnScreen();
        EXPECT_GT(end.distance(start), 20);
        if (row.from) {
            EXPECT_NEAR(end.x, onScreen(*row.to).x, 1);
            EXPECT_NEAR(end.y, onScreen(*row.to).y, 1);
        }
    } else {
        // A tap: the hand blinks where it is.
        driver.advance(0.5);
        EXPECT_EQ(handOnScreen(), start);
    }

    // The finger that follows it stops it at once, and does the step.
    driver.touchDown(start);
    EXPECT_FALSE(handOut());
    if (row.to) {
        for (int i = 1; i <= 30; ++i) driver.touchMove(start + (end - start) * (i / 30.0f));
    }
    driver.touchUp(end);
    driver.advance(1.5);
    EXPECT_TRUE(row.followed(level));
    if (!row.followedAgain) return;

    // The next hint, after the step's own animation; followed as well.
    ASSERT_TRUE(handWithin(kIdleSeconds + 3));  // later when the step's animation holds input
    const Vec2 next = handOnScreen();
    driver.advance(0.5);
    const bool drags = handOnScreen().distance(next) > 20;
    if (drags) driver.advance(0.6);
    const Vec2 nextEnd = drags ? handOnScreen() : next;
    driver.touchDown(next);
    for (int i = 1; drags && i <= 30; ++i) driver.touchMove(next + (nextEnd - next) * (i / 30.0f));
    driver.touchUp(nextEnd);
    driver.advance(1.5);
    EXPECT_TRUE(row.followedAgain(level));
}

INSTANTIATE_TEST_SUITE_P(Levels, IdleHint, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<LevelCase>& param) {
    std::string name = param.param.name;
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    return name;
});

}  // namespace
