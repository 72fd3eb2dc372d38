// The cocktail maker, played by a finger through the touch dispatch. Positions and waits
// are the level's own numbers, written here.
#include "activities/cocktail/cocktail_view.h"

#include "action/action.h"
#include "input/events.h"
#include "screens/loading_screen.h"
#include "../support/game_test.h"
#include "../support/left_hand.h"

namespace {

using engine::Vec2;

constexpr Vec2 kGlass{418, 472};
constexpr Vec2 kGlassChoices[] = {{110, 184}, {258, 182}, {414, 182}, {558, 184}, {700, 182}};
constexpr Vec2 kSupplyRest{360, 146};
constexpr Vec2 kFruitChoices[] = {{130, 150}, {326, 138}, {492, 196}, {664, 140}};
constexpr Vec2 kStrawChoices[] = {{96, 162}, {222, 134}, {364, 130}, {484, 140}, {640, 150}};
constexpr float kNear = 0.5f;

class Cocktail : public gvtest::GameTest {
protected:
    Cocktail() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }

    CoktailView* start() {
        run(CoktailView::createScene());
        view = screen<CoktailView>();
        return view;
    }

    Vec2 world(Vec2 p) const { return view->convertToWorldSpace(p); }
    bool inputOn() const { return engine::EventDispatcher::shared().isEnabled(); }
    // Down on `from`, then towards the goblet until `stopShort` points before its middle;
    // the finger stops where the item went in (a frame passes with each event).
    void dragTowardsGlass(Vec2 from, float stopShort = 0, bool lift = true) {
        driver.touchDown(world(from));
        const Vec2 to = kGlass + (from - kGlass) * (stopShort / from.distance(kGlass));
        const int stage = view->toolStep(), added = view->addCount();
        Vec2 at = from;
        for (int i = 1; i <= 20 && view->toolStep() == stage && view->addCount() == added; ++i) {
            at = from + (to - from) * (i / 20.0f);
            driver.touchMove(world(at));
        }
        if (lift) driver.touchUp(world(at));
    }
    void placeGlass(int i) {
        dragTowardsGlass(kGlassChoices[i - 1]);
        driver.advance(2.1);
    }
    void pourJug() {
        driver.advance(1.0);  // the jug slides in 1 s after the goblet, over 0.7 s
        dragTowardsGlass(kSupplyRest);
        driver.advance(4.8);  // the sugar plate 4 s after the pour, over 0.7 s
    }
    void addThree(float supplyArrives) {
        for (int n = 0; n < 3; ++n) {
            dragTowardsGlass(kSupplyRest);
            driver.advance(0.1);
        }
        driver.advance(supplyArrives);
    }

    CoktailView* view = nullptr;
};

TEST_F(Cocktail, SixDragsMakeTheDrinkThenTheNextButtonLeadsToTheHub) {
    installFullHost();
    start();
    EXPECT_EQ(countHost("CallAdmobAdsNative"), 1);

    // The goblet: it lands while the finger is still down, and input goes off for 2 s.
    dragTowardsGlass(kGlassChoices[1], 0, false);
    EXPECT_TRUE(view->cocktailGlass()->isVisible());
    EXPECT_EQ(view->cocktailGlass()->imageName(), "CockTailView_GlassUse2.png");
    EXPECT_FALSE(inputOn());
    driver.touchUp(world(kGlass));
    driver.advance(0.5);
    EXPECT_EQ(view->glassRow()->position().y, -500);
    EXPECT_EQ(view->jug()->position().x, -800);  // it waits 1 s
    driver.advance(1.2);
    EXPECT_NEAR(view->jug()->position().distance(kSupplyRest), 0, kNear);  // 1 s, then 0.7 s
    EXPECT_FALSE(inputOn());
    driver.advance(0.3);
    EXPECT_TRUE(inputOn());

    // The juice: the base fills from 0.2 s to 3.2 s after the pour.
    dragTowardsGlass(kSupplyRest);
    EXPECT_EQ(view->jug()->opacity(), 0);
    EXPECT_TRUE(view->jugPour()->isVisible());
    driver.advance(1.7);
    EXPECT_NEAR(view->juiceBase()->percentage(), 50, 2);
    driver.advance(1.55);
    EXPECT_EQ(view->juiceBase()->percentage(), 100);
    driver.advance(1.5);
    EXPECT_NEAR(view->sugarPlate()->position().distance(kSupplyRest), 0, kNear);

    addThree(1.8);  // the ice bowl 1 s after the third spoon, over 0.7 s
    EXPECT_EQ(view->sugarPlate()->opacity(), 254);
    EXPECT_EQ(countAudio("effect IceCube.mp3"), 3);
    EXPECT_NEAR(view->iceBowl()->position().distance(kSupplyRest), 0, kNear);
    addThree(1.6);  // the fruits 0.5 s after the third cube, over 1 s
    EXPECT_EQ(view->iceBowl()->opacity(), 254);
    EXPECT_EQ(view->fruitRow()->position().y, 0);

    // The fruit gives the drink its top layer; the bar takes the new image and its size.
    dragTowardsGlass(kFruitChoices[2]);
    EXPECT_EQ(view->juiceTop()->sprite()->imageName(), "CockTailView_Juse3.png");
    EXPECT_EQ(view->juiceTop()->contentSize(), view->juiceTop()->sprite()->contentSize());
    EXPECT_FALSE(inputOn());
    driver.advance(2.25);
    EXPECT_EQ(view->juiceTop()->percentage(), 100);
    EXPECT_EQ(view->strawRow()->position().y, 0);

    dragTowardsGlass(kStrawChoices[4]);
    EXPECT_TRUE(view->glassStraw()->isVisible());
    EXPECT_EQ(view->glassStraw()->imageName(), "CockTailView_StrowUse5.png");
    EXPECT_TRUE(view->nextButton()->isVisible());
    driver.advance(2.1);

    whichLevel = 8;
    driver.tapNode(view->nextButton());
    driver.advance(1.1);
    EXPECT_EQ(whichLevel, 9);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
}

TEST_F(Cocktail, ADragThatMissesTheGlassPutsEverythingBack) {
    start();
    dragTowardsGlass(kGlassChoices[0], 300);
    EXPECT_TRUE(view->glassChoice(1)->isVisible());
    EXPECT_FALSE(view->dragGlass()->isVisible());
    EXPECT_FALSE(view->cocktailGlass()->isVisible());
    EXPECT_EQ(view->toolStep(), CoktailView::kGlass);

    // A cancelled touch (the window lost focus) is undone the same way.
    dragTowardsGlass(kGlassChoices[0], 300, false);
    EXPECT_FALSE(view->glassChoice(1)->isVisible());
    engine::EventDispatcher::shared().touchCancelled(0, world(kGlass));
    driver.frames(1);
    EXPECT_TRUE(view->glassChoice(1)->isVisible());
    EXPECT_FALSE(view->dragGlass()->isVisible());

    placeGlass(1);
    driver.advance(1.0);
    dragTowardsGlass(kSupplyRest, 250, false);
    engine::EventDispatcher::shared().touchCancelled(0, world(kGlass));
    driver.frames(1);
    EXPECT_NEAR(view->jug()->position().distance(kSupplyRest), 0, kNear);
    EXPECT_EQ(view->jug()->opacity(), 255);
    EXPECT_EQ(view->toolStep(), CoktailView::kJug);
    pourJug();
    dragTowardsGlass(kSupplyRest, 250);
    EXPECT_FALSE(view->sugarSpoon(1)->isVisible());
    EXPECT_EQ(view->addCount(), 1);
}

TEST_F(Cocktail, InputComesBackOnWhenTheScreenIsLeftDuringAHold) {
    start();
    view->HoldTouch(2);
    EXPECT_FALSE(inputOn());
    driver.back();
    EXPECT_FALSE(isPopupOpen);  // keys are off too
    // A scene that does not switch input on by itself, as every screen of the game does.
    engine::Director::shared().replaceScene(engine::Scene::create());
    driver.frames(2);
    EXPECT_TRUE(inputOn());
}

TEST_F(Cocktail, AfterNoInThePromptOneMenuTapOpensItAgain) {
    start();
    const engine::Sprite* menu = view->menuButton();
    driver.tapNode(menu);
    driver.frames(2);
    ASSERT_TRUE(view->hint()->exitPromptOpen());
    driver.tap({484, 222.4f});  // No, where it shows on the screen
    driver.advance(0.5);
    ASSERT_FALSE(view->hint()->exitPromptOpen());
    driver.advance(0.5);  // the menu button's own pulse
    driver.tapNode(menu);
    driver.frames(2);
    EXPECT_TRUE(view->hint()->exitPromptOpen());
    driver.back();
    EXPECT_FALSE(view->hint()->exitPromptOpen());
}

// For a left hand the jug, the sugar plate and the ice bowl come in from the other edge
// to the mirrored place (x' = 768 - x) and leave by the other side; the goblet stays, and
// so do the rows of choices, which span the width and rise from below.
TEST_F(Cocktail, LeftHandedTheSuppliesComeFromTheOtherSideAndLeaveByIt) {
    gvtest::LeftHandForTheTest leftHand;
    start();
    const Vec2 waiting{768 + 800, 146}, supplyRest{768 - 360, 146};
    EXPECT_EQ(view->jug()->position(), waiting);
    EXPECT_EQ(view->sugarPlate()->position(), waiting);
    EXPECT_EQ(view->iceBowl()->position(), waiting);
    EXPECT_EQ(view->glassChoice(1)->position(), kGlassChoices[0]);
    placeGlass(2);
    ASSERT_NEAR(view->jug()->position().distance(supplyRest), 0, kNear);
    EXPECT_FALSE(view->jug()->isFlippedX());

    // Missed: back to the mirrored place. Then poured from it.
    dragTowardsGlass(supplyRest, 250);
    EXPECT_EQ(view->jug()->position(), supplyRest);
    dragTowardsGlass(supplyRest);
    ASSERT_EQ(view->toolStep(), CoktailView::kSugar);
    EXPECT_EQ(view->cocktailGlass()->position(), kGlass);
    driver.advance(4.0);  // poured over 3 s, tipped over 0.2 s, gone over 0.7 s
    EXPECT_NEAR(view->jugPour()->position().distance({326 - 1200, 610}), 0, kNear);
    driver.advance(0.8);  // the plate 4 s after the pour, over 0.7 s
    ASSERT_NEAR(view->sugarPlate()->position().distance(supplyRest), 0, kNear);

    for (int n = 1; n <= 3; ++n) {
        dragTowardsGlass(supplyRest);
        driver.advance(0.1);
    }
    ASSERT_EQ(view->toolStep(), CoktailView::kIce);
    driver.advance(1.8);  // the plate leaves 0.5 s later over 1 s; the bowl comes 1 s later over 0.7 s
    EXPECT_NEAR(view->sugarPlate()->position().distance({768 - 360 - 1200, 146}), 0, kNear);
    EXPECT_NEAR(view->iceBowl()->position().distance(supplyRest), 0, kNear);
}

}  // namespace
