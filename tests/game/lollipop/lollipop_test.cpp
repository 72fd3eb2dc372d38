// The lollipop maker, played by a finger through the touch dispatch. Positions, offsets,
// thresholds and waits are the level's own numbers, written here.
#include "activities/lollipop/lollipop_view.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "input/events.h"
#include "scene/particle_system.h"
#include "screens/loading_screen.h"
#include "../support/game_test.h"
#include "../support/left_hand.h"

namespace {

using engine::Vec2;

constexpr Vec2 kToolRest{664, 277};
constexpr Vec2 kSugarBowlRest{110, 232};
constexpr Vec2 kJugPours{543, 480};
constexpr Vec2 kBottlePours{504, 421};
constexpr Vec2 kBowl{389, 245};
// The cubes ride 50 above the finger and drop within 80 of 150 above the bowl.
constexpr Vec2 kSugarFinger{389, 345};
constexpr float kNear = 0.5f;

class Lollipop : public gvtest::GameTest {
protected:
    Lollipop() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }

    LollipopView* start() {
        run(LollipopView::createScene());
        view = screen<LollipopView>();
        return view;
    }

    // Finger input in the layer's space.
    Vec2 world(Vec2 p) const { return view->convertToWorldSpace(p); }
    void down(Vec2 p) { driver.touchDown(world(p)); }
    void move(Vec2 p) { driver.touchMove(world(p)); }
    void up(Vec2 p) { driver.touchUp(world(p)); }
    void tap(Vec2 p) { driver.tap(world(p)); }
    void tapOn(const engine::Node* node) { driver.tapNode(node); }
    void drag(Vec2 from, Vec2 to) {
        down(from);
        for (int i = 1; i <= 10; ++i) move(from + (to - from) * (i / 10.0f));
        up(to);
    }
    bool locked() const { return engine::isRunningAnyAction(view->touchLock()); }

    // Each ingredient waits 1.5 s of input lock after it slides in.
    void pourWater() {
        driver.advance(1.6);
        drag(kToolRest, kJugPours);
        driver.advance(3.1 + 1.6);  // the pour, then the sugar bowl slides in
    }
    void dropSugar() {
        drag(kSugarBowlRest, kSugarFinger);
        driver.advance(0.6 + 1.6);
    }
    void pourBottle() {
        drag(kToolRest, kBottlePours);
        driver.advance(3.1 + 1.6);
    }
    void playBowl() {
        pourWater();
        dropSugar();
        pourBottle();
        pourBottle();
        ASSERT_EQ(view->viewCount(), 2);
        driver.advance(1.6);
    }
    void fillMoulds() {
        for (int k = 1; k <= 6; ++k) {
            tapOn(view->creamTool());
            driver.advance(1.6);
        }
        driver.advance(0.6);
    }
    void playFreezer() {
        fillMoulds();
        tapOn(view->freezer());
        driver.advance(1.1);
        tapOn(view->freezerPlate());
        driver.advance(5.8 + 2.1);
        ASSERT_EQ(view->viewCount(), 3);
    }
    void choose(int c, int i) {
        tapOn(view->categoryThumb(c));
        driver.advance(1.3);
        tapOn(view->itemThumb(c, i));
        driver.advance(0.4);
    }

    LollipopView* view = nullptr;
};

TEST_F(Lollipop, TheFourIngredientsGoInOneAfterAnother) {
    start();
    EXPECT_EQ(view->toolStep(), 1);
    driver.advance(1.25);
    EXPECT_NEAR(view->tool(1)->position().distance(kToolRest), 0, kNear);
    // Still locked at 1.25 s: not even the menu button answers.
    tapOn(view->menuButton());
    driver.advance(0.1);
    EXPECT_FALSE(isPopupOpen);

    pourWater();
    EXPECT_EQ(view->toolStep(), 2);
    EXPECT_TRUE(view->inBowl(1)->isVisible());
    EXPECT_EQ(view->inBowl(1)->opacity(), 255);
    EXPECT_FALSE(view->pouringJug()->isVisible());
    EXPECT_NEAR(view->tool(2)->position().distance(kSugarBowlRest), 0, kNear);
    EXPECT_EQ(countAudio("effect Shower.mp3"), 1);

    dropSugar();
    EXPECT_EQ(view->toolStep(), 3);
    EXPECT_FALSE(view->tool(2)->isVisible());
    EXPECT_NEAR(view->tool(3)->position().distance(kToolRest), 0, kNear);
    EXPECT_EQ(countAudio("effect Drop.mp3"), 1);

    pourBottle();
    EXPECT_EQ(view->toolStep(), 4);
    EXPECT_TRUE(view->inBowl(2)->isVisible());
    EXPECT_NEAR(view->tool(4)->position().distance(kToolRest), 0, kNear);
    pourBottle();
    EXPECT_EQ(view->toolStep(), 5);
    EXPECT_EQ(view->viewCount(), 2);
    EXPECT_EQ(countAudio("effect sauce_pour.mp3"), 2);
}

TEST_F(Lollipop, ADropNeedsTheIngredientCloseEnough) {
    const struct {
        const char* what;
        Vec2 finger;
        bool pours;
    } cases[] = {
        {"59 from the pouring jug", kJugPours + Vec2{59, 0}, true},
        {"61 from the pouring jug", kJugPours + Vec2{61, 0}, false},
        {"on the bowl, far from where it pours", kBowl, false},
    };
    for (const auto& c : cases) {
        start();
        driver.advance(1.6);
        drag(kToolRest, c.finger);
        EXPECT_EQ(view->toolStep(), c.pours ? 2 : 1) << c.what;
        EXPECT_EQ(view->pouringJug()->isVisible(), c.pours) << c.what;
    }
}

TEST_F(Lollipop, ReleasedOrCancelledAwayFromTheBowlPutsTheToolBack) {
    start();
    driver.advance(1.6);
    down(kToolRest);
    move({300, 700});
    EXPECT_FALSE(view->tool(1)->isVisible());
    up({300, 700});
    EXPECT_TRUE(view->tool(1)->isVisible());
    EXPECT_EQ(view->dragged(), LollipopView::kNoTool);

    // A touch the system cancels (the window lost focus) ends the drag the same way.
    down(kToolRest);
    move({300, 700});
    engine::EventDispatcher::shared().touchCancelled(0, world({300, 700}));
    driver.frames(1);
    EXPECT_TRUE(view->tool(1)->isVisible());
    EXPECT_EQ(view->dragged(), LollipopView::kNoTool);
    EXPECT_GT(view->dragImage()->position().x, 10000);

    // The sugar bowl stays where it is; only the cubes go back.
    pourWater();
    down(kSugarBowlRest);
    move({300, 700});
    up({300, 700});
    EXPECT_TRUE(view->tool(2)->isVisible());
    EXPECT_NEAR(view->tool(2)->position().distance(kSugarBowlRest), 0, kNear);
    EXPECT_EQ(view->toolStep(), 2);
}

TEST_F(Lollipop, ASecondSugarDragWhileTheFirstLandsChangesNothing) {
    start();
    pourWater();
    drag(kSugarBowlRest, kSugarFinger);
    ASSERT_EQ(view->toolStep(), 3);
    // The cubes are still falling (0.5 s): the bowl must not take a second drop.
    drag(kSugarBowlRest, kSugarFinger);
    driver.advance(0.6 + 1.6);
    EXPECT_EQ(view->toolStep(), 3);
    EXPECT_NEAR(view->tool(3)->position().distance(kToolRest), 0, kNear);
    pourBottle();
    pourBottle();
    EXPECT_EQ(view->viewCount(), 2);
}

TEST_F(Lollipop, TheSugarFallsIntoTheBowlBehindItsFront) {
    start();
    pourWater();
    drag(kSugarBowlRest, kSugarFinger);
    const engine::Sprite* cubes = view->landingSugar();
    ASSERT_TRUE(cubes->isVisible());
    EXPECT_EQ(cubes->parent(), view->bowlFront()->parent());
    EXPECT_LT(cubes->localZOrder(), view->bowlFront()->localZOrder());
    EXPECT_GT(cubes->localZOrder(), view->bowlBack()->localZOrder());
    driver.advance(0.25);
    EXPECT_LT(cubes->position().y, 395);
    EXPECT_GT(cubes->position().y, 260);
    driver.advance(0.3);
    EXPECT_FALSE(cubes->isVisible());
    EXPECT_FALSE(view->tool(2)->isVisible());
}

TEST_F(Lollipop, TheHintHandShowsWhereTheJugPoursOnTheScreen) {
    start();
    driver.advance(1.3);
    const engine::Sprite* hand = view->hint()->hand();
    auto shown = [hand] { return hand->parent()->convertToWorldSpace(hand->position()); };
    // The jug at (664, 277) in the layer squashed to 0.8 about y 512 shows at y 324; the
    // hand starts there (it has travelled a frame or two) and ends where the jug pours,
    // (543, 480) in the layer.
    EXPECT_NEAR(shown().x, 664, 5);
    EXPECT_NEAR(shown().y, 512 + 0.8f * (277 - 512), 5);
    driver.advance(1.05);
    EXPECT_NEAR(shown().x, 543, 1);
    EXPECT_NEAR(shown().y, 512 + 0.8f * (480 - 512), 1);
}

TEST_F(Lollipop, SixCreamTapsFillTheMouldsInOrderThenTheFreezerFreezes) {
    const Vec2 stops[] = {{373, 676}, {361, 556}, {353, 413}, {675, 723}, {688, 603}, {686, 470}};
    start();
    playBowl();
    for (int k = 1; k <= 6; ++k) {
        EXPECT_NEAR(view->creamTool()->position().distance(stops[k - 1]), 0, kNear) << k;
        tapOn(view->creamTool());
        driver.advance(0.2);
        // Tapping again while it pours does nothing.
        tapOn(view->creamTool());
        driver.advance(1.0);
        EXPECT_EQ(view->mould(k)->opacity(), 255) << k;
        if (k < 6) {
            EXPECT_EQ(view->mould(k + 1)->opacity(), 0) << k;
        }
        driver.advance(0.4);
    }
    driver.advance(0.6);
    EXPECT_EQ(view->toolStep(), 6);
    EXPECT_TRUE(view->freezer()->isVisible());

    tapOn(view->freezer());
    driver.advance(0.5);
    EXPECT_EQ(view->toolStep(), 7);
    EXPECT_TRUE(view->freezerPlate()->isVisible());
    EXPECT_EQ(view->freezerDoor()->imageName(), "LV_FreezeOpen2.png");
    driver.advance(0.6);
    tap({386, 790});  // a second tap on the freezer, above the plate: nothing
    driver.advance(0.3);
    EXPECT_EQ(view->freezerDoor()->imageName(), "LV_FreezeOpen2.png");

    tapOn(view->freezerPlate());
    driver.advance(0.25);
    EXPECT_EQ(view->freezerDoor()->imageName(), "LV_FreezeClose.png");
    EXPECT_EQ(view->toolStep(), 8);
    driver.advance(0.5);
    EXPECT_NEAR(view->freezeBarBack()->position().distance({377, 893}), 0, kNear);
    driver.advance(1.5);
    EXPECT_NEAR(view->freezeBar()->percentage(), 50, 4);
    driver.advance(1.6);
    EXPECT_EQ(view->freezeBar()->percentage(), 100);
    EXPECT_EQ(view->viewCount(), 2);
    driver.advance(2.0);
    EXPECT_EQ(view->viewCount(), 3);
}

TEST_F(Lollipop, DecorationsReplaceEachOtherAndTheEndingComesOnce) {
    start();
    playBowl();
    playFreezer();
    choose(0, 2);
    EXPECT_EQ(view->toolStep(), 9);
    EXPECT_EQ(view->decorImage(0)->imageName(), "LV_DecorSubPanelUse0_2.png");
    tapOn(view->itemThumb(0, 4));
    driver.advance(0.4);
    EXPECT_EQ(view->decorImage(0)->imageName(), "LV_DecorSubPanelUse0_4.png");
    EXPECT_EQ(view->decorImage(0)->tag(), 4);
    choose(1, 0);
    choose(2, 3);
    driver.advance(0.7);
    ASSERT_TRUE(view->nextButton()->isVisible());
    EXPECT_EQ(engine::runningActionCount(view->nextButton()), 1);
    const int praises = countAudio("effect ending particle.mp3");
    EXPECT_EQ(praises, 1);

    // More choices after the ending: no second pulse on the button, no second shower.
    tapOn(view->itemThumb(2, 1));
    driver.advance(0.4);
    tapOn(view->itemThumb(2, 0));
    driver.advance(1.0);
    EXPECT_EQ(engine::runningActionCount(view->nextButton()), 1);
    EXPECT_EQ(countAudio("effect ending particle.mp3"), praises);

    whichLevel = 7;
    tapOn(view->nextButton());
    EXPECT_EQ(view->nextButton()->opacity(), 254);
    driver.advance(0.9);
    EXPECT_EQ(whichLevel, 7);
    driver.advance(0.2);
    EXPECT_EQ(whichLevel, 8);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
}

// For a left hand the ingredients stand on the other side of the bowl (x' = 768 - x) and
// come in from the other edge; dragged from there to the same places they pour into the
// same bowl. The moulds' cream and the decoration's rows, which span the width, stay.
TEST_F(Lollipop, LeftHandedTheIngredientsComeFromTheOtherSideAndPourIntoTheSameBowl) {
    gvtest::LeftHandForTheTest leftHand;
    start();
    const struct {
        const char* what;
        Vec2 waiting, rest, finger;
        double thenWait;  // the pour or fall, then the next one slides in
    } ingredients[] = {
        {"water", {768 - 1464, 277}, {768 - 664, 277}, kJugPours, 3.1 + 1.6},
        {"sugar", {768 + 690, 232}, {768 - 110, 232}, kSugarFinger, 0.6 + 1.6},
        {"syrup", {768 - 1464, 277}, {768 - 664, 277}, kBottlePours, 3.1 + 1.6},
        {"secret", {768 - 1464, 277}, {768 - 664, 277}, kBottlePours, 3.1 + 1.6},
    };
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(view->tool(n)->position(), ingredients[n - 1].waiting) << n;
    driver.advance(1.6);
    for (int n = 1; n <= 4; ++n) {
        const auto& c = ingredients[n - 1];
        SCOPED_TRACE(c.what);
        ASSERT_NEAR(view->tool(n)->position().distance(c.rest), 0, kNear);
        EXPECT_FALSE(view->tool(n)->isFlippedX());
        drag(c.rest, c.finger);
        EXPECT_EQ(view->toolStep(), n + 1);
        if (n == 1) {
            EXPECT_EQ(view->pouringJug()->position(), kJugPours);
        }
        driver.advance(c.thenWait);
    }
    EXPECT_EQ(view->viewCount(), 2);
    EXPECT_EQ(view->bowlBack()->position(), kBowl);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(view->inBowl(n)->isVisible());
}

}  // namespace
