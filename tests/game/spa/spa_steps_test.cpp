#include "spa_fixture.h"

#include "screens/loading_screen.h"

namespace {

using namespace spatest;

class SpaSteps : public SpaFixture {};

TEST_F(SpaSteps, OnlyTheEnabledToolIsPickedAndOnlyInsideItsImage) {
    start();
    driver.advance(3.5);  // group 1 has arrived, tool 1 pulses
    ASSERT_EQ(spa->panelTool(1)->opacity(), L::kEnabled);
    ASSERT_EQ(spa->panelTool(2)->opacity(), L::kDimmed);

    spa->panelTool(2)->setScale(1);
    driver.tap(world(grip(2)));
    EXPECT_EQ(spa->panelTool(2)->tag(), L::kFreeTag);
    EXPECT_EQ(spa->useTool(2)->position(), L::kParked);

    const engine::Rect box = spa->panelTool(1)->boundingBox();
    driver.tap(world({box.maxX() + 5, box.center().y}));
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
    EXPECT_FALSE(spa->snapshotTaken());

    pick(1);
    EXPECT_TRUE(spa->snapshotTaken());
    EXPECT_TRUE(spa->faceMask(1)->isVisible());
    EXPECT_EQ(spa->panelTool(1)->imageName(), L::kOpenJarImage);
}

TEST_F(SpaSteps, TouchesDuringTheOpeningLockAreIgnored) {
    start();
    driver.advance(1.0);
    spa->panelTool(1)->setPosition(SpaView::restPosition(1));
    spa->panelTool(1)->setOpacity(L::kEnabled);
    driver.tap(world(grip(1)));
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
}

TEST_F(SpaSteps, DroppingTheCreamHalfwayKeepsTheRubbingAndTakesNoSecondSnapshot) {
    start();
    playUntil(1);
    pick(1);
    Vec2 at = grip(1);
    for (int k : {10, 11, 12}) {
        const Vec2 to = reaching(1, spa->checkpoint(k));
        for (int i = 1; i <= 20; ++i) move(at + (to - at) * (i / 20.0f));
        at = to;
    }
    const int rubbed = spa->stepCounter();
    EXPECT_GE(rubbed, 3);
    up(at);
    EXPECT_EQ(spa->panelTool(1)->imageName(), L::kSteps[0].panelImage);
    EXPECT_EQ(spa->stepCounter(), rubbed);
    EXPECT_TRUE(spa->snapshotTaken());

    driver.advance(0.5);
    spa->faceMask(1)->setVisible(false);  // a second snapshot would show it again
    pick(1);
    EXPECT_FALSE(spa->faceMask(1)->isVisible());
    EXPECT_EQ(spa->stepCounter(), rubbed);
    EXPECT_EQ(spa->checkpoint(10)->opacity(), 254);
}

TEST_F(SpaSteps, TheShowerNeeds82EventsWithTheProbeOverTheFace) {
    start();
    playUntil(2);
    pick(2);
    // Below y 350 the probe stays under 500: nothing fades.
    for (int i = 0; i < 100; ++i) move({300.0f + (i % 2) * 20, 340});
    EXPECT_EQ(spa->faceMask(1)->opacity(), 255);
    for (int i = 0; i < 81; ++i) move({300.0f + (i % 2) * 20, 360});
    EXPECT_EQ(spa->faceMask(1)->opacity(), 255 - 3 * 81);
    EXPECT_EQ(spa->toolStep(), 2);
    move({300, 360});
    EXPECT_EQ(spa->faceMask(1)->opacity(), 0);
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(spa->waterDrop(k)->isVisible(), k <= 14) << "drop " << k;
    up({300, 360});
    driver.advance(1.1);
    EXPECT_EQ(spa->toolStep(), 3);
}

TEST_F(SpaSteps, TheTowelMustWipeTheFourteenShownDrops) {
    start();
    playUntil(3);
    // The drops held still and set apart, so that one wipe takes one drop.
    for (int k = 1; k <= 16; ++k) {
        engine::stopAllActions(spa->waterDrop(k));
        spa->waterDrop(k)->setPosition({150.0f + 100 * ((k - 1) % 6), 500.0f + 100 * ((k - 1) / 6)});
    }
    pick(3);
    for (int k = 1; k <= 13; ++k) move(reaching(3, spa->waterDrop(k)));
    // Wiping where the two drops that never appear stand counts nothing.
    for (int k : {15, 16}) move(reaching(3, spa->waterDrop(k)));
    EXPECT_EQ(spa->stepCounter(), 13);
    EXPECT_EQ(spa->toolStep(), 3);
    move(reaching(3, spa->waterDrop(14)));
    EXPECT_EQ(spa->toolStep(), 4);
    EXPECT_EQ(spa->toolGroup(), 2);
    EXPECT_EQ(spa->stepCounter(), 0);
}

TEST_F(SpaSteps, OneHairPerEvent) {
    start();
    playUntil(7);
    pick(7);
    // Hairs 2 and 6 of the right brow lie 5 points apart: the probe meets both.
    const Vec2 between = (reaching(7, spa->eyebrowHair(2)) + reaching(7, spa->eyebrowHair(6))) * 0.5f;
    move(between);
    EXPECT_EQ(spa->stepCounter(), 1);
    move(between + Vec2{0.5f, 0});
    EXPECT_EQ(spa->stepCounter(), 2);
    int plucked = 0;
    for (int k = 1; k <= 14; ++k) plucked += spa->eyebrowHair(k)->opacity() == 254 ? 1 : 0;
    EXPECT_EQ(plucked, 2);
}

TEST_F(SpaSteps, OnePimplePerEvent) {
    start();
    playUntil(8);
    pick(8);
    spa->pimple(2)->setPosition(spa->pimple(1)->position());  // two pimples under one probe
    move(reaching(8, spa->pimple(1)));
    EXPECT_EQ(spa->stepCounter(), 1);
    EXPECT_EQ(spa->pimple(1)->opacity(), 254);
    EXPECT_EQ(spa->pimple(2)->opacity(), 255);
    move(reaching(8, spa->pimple(2)) + Vec2{0.5f, 0});
    EXPECT_EQ(spa->stepCounter(), 2);
}

TEST_F(SpaSteps, ThePadBoxStaysEnabledAfterTheFirstPad) {
    start();
    playUntil(9);
    pick(9);
    EXPECT_FALSE(spa->padOverlay(1)->isVisible());
    move(reaching(9, spa->eyePad(1)));
    EXPECT_TRUE(spa->eyePad(1)->isVisible());
    EXPECT_EQ(spa->panelTool(9)->opacity(), L::kEnabled);
    EXPECT_EQ(spa->padIndex(), 2);
    up(reaching(9, spa->eyePad(1)));
    EXPECT_FALSE(spa->padOverlay(1)->isVisible());  // the placed pad does not go back

    driver.advance(0.4);
    pick(9);
    EXPECT_FALSE(spa->padOverlay(2)->isVisible());
    up(grip(9));  // dropped unplaced: the pad goes back into its box
    EXPECT_TRUE(spa->padOverlay(2)->isVisible());
    EXPECT_TRUE(spa->eyePad(1)->isVisible());

    pick(9);
    move(reaching(9, spa->eyePad(2)));
    EXPECT_EQ(spa->toolStep(), 10);
    EXPECT_EQ(spa->padIndex(), 1);
    EXPECT_EQ(spa->panelTool(10)->opacity(), L::kEnabled);
}

TEST_F(SpaSteps, SprayAndSteamCountOnlyEventsAboveY496) {
    start();
    playUntil(12);
    for (int step : {12, 13}) {
        if (step == 13) playUntil(13);
        pick(step);
        for (int i = 0; i < 100; ++i) move({300.0f + (i % 2) * 10, 445});  // tool at 495
        EXPECT_EQ(spa->stepCounter(), 0);
        for (int i = 0; i < 40; ++i) move({300.0f + (i % 2) * 10, 446});
        up({300, 446});
        pick(step);  // the count survives the drop
        for (int i = 0; i < 29; ++i) move({300.0f + (i % 2) * 10, 700});
        EXPECT_EQ(spa->stepCounter(), 69);
        move({300, 700});
        EXPECT_EQ(spa->stepCounter(), 0);
        EXPECT_EQ(spa->panelTool(step)->opacity(), L::kDimmed);
        up({300, 700});
    }
    driver.advance(2.1);
    EXPECT_TRUE(spa->nextButton()->isVisible());
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
}

TEST_F(SpaSteps, TheNextButtonReactsOnceAndOpensLevelTwo) {
    start();
    playUntil(13);
    pick(13);
    for (int i = 0; i < 70; ++i) move({300.0f + (i % 2) * 10, 700});
    up({300, 700});
    driver.advance(2.1);
    ASSERT_TRUE(spa->nextButton()->isVisible());
    whichLevel = 1;
    const Vec2 next = spa->nextButton()->boundingBox().center();
    driver.tap(world(next));
    EXPECT_EQ(spa->nextButton()->opacity(), 254);
    driver.tap(world(next));
    driver.advance(1.1);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
    EXPECT_EQ(whichLevel, 2);
}

TEST_F(SpaSteps, TheMenuButtonAndTheBackKeyToggleTheExitPrompt) {
    installFullHost();
    start();
    driver.advance(3.5);
    clearRecords();
    driver.tap(world(spa->menuButton()->boundingBox().center()));
    EXPECT_FALSE(isPopupOpen);  // only after 1 s, with input locked meanwhile
    driver.tap(world(grip(1)));
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
    driver.advance(1.0);
    EXPECT_TRUE(isPopupOpen);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call"}));
    driver.back();
    EXPECT_FALSE(isPopupOpen);
    EXPECT_EQ(hostCalls.back(), "HideBox_Ad");
}

}  // namespace
