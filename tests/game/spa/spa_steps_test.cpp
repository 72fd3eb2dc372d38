/*
 * Plays the spa through touch events and checks what the tool steps count, show and unlock, along
 * with the timing of the tools' entry and of the input locks. A test builds the scene with start,
 * lets playUntil autoplay the earlier steps, picks the tool up and feeds finger moves, often to
 * points from reaching, which subtracts the step's probe offset from a node's position. pick
 * leaves the finger down, while playUntil only counts as arrived with the finger up, so tests that
 * go on to another step release first. Results are read from the spa's counters, tags, opacities
 * and positions.
 */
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

    // At full size the tap surely lands on the tool, so a refusal comes from the tool not being
    // enabled and not from a missed box.
    spa->panelTool(2)->setScale(1);
    driver.tap(world(grip(2)));
    EXPECT_EQ(spa->panelTool(2)->tag(), L::kFreeTag);
    EXPECT_EQ(spa->useTool(2)->position(), L::kParked);

    // Read right before the tap, because the pulse changes the box; 5 points past its right edge
    // at mid-height is a near miss.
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
    // Puts the tool by hand into the state in which it could be picked, so the lock is the one
    // thing left that can refuse the tap.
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
        // Twenty small moves per stretch imitate a rubbing finger. They may cross other
        // checkpoints on the way, which is why the count below is checked as at least 3.
        for (int i = 1; i <= 20; ++i) move(at + (to - at) * (i / 20.0f));
        at = to;
    }
    const int rubbed = spa->stepCounter();
    EXPECT_GE(rubbed, 3);
    up(at);
    // kSteps is indexed from 0, so step 1 is entry 0; the drop swaps the open jar back to this
    // image.
    EXPECT_EQ(spa->panelTool(1)->imageName(), L::kSteps[0].panelImage);
    EXPECT_EQ(spa->stepCounter(), rubbed);
    EXPECT_TRUE(spa->snapshotTaken());

    driver.advance(0.5);
    spa->faceMask(1)->setVisible(false);  // a second snapshot would show it again
    pick(1);
    EXPECT_FALSE(spa->faceMask(1)->isVisible());
    EXPECT_EQ(spa->stepCounter(), rubbed);
    // Opacity 254 marks a checkpoint that was already rubbed, and the mark has to outlive the drop
    // and the second pick. Plucked hairs and treated pimples carry the same mark.
    EXPECT_EQ(spa->checkpoint(10)->opacity(), 254);
}

TEST_F(SpaSteps, TheShowerNeeds82EventsWithTheProbeOverTheFace) {
    start();
    playUntil(2);
    pick(2);
    // Below y 350 the probe stays under 500: nothing fades.
    for (int i = 0; i < 100; ++i) move({300.0f + (i % 2) * 20, 340});
    EXPECT_EQ(spa->faceMask(1)->opacity(), 255);
    // The probe is 150 above the finger, so y 360 puts it at 510. Each event takes 3 off the mask:
    // after 81 of them 255 - 243 = 12 is left.
    for (int i = 0; i < 81; ++i) move({300.0f + (i % 2) * 20, 360});
    EXPECT_EQ(spa->faceMask(1)->opacity(), 255 - 3 * 81);
    EXPECT_EQ(spa->toolStep(), 2);
    // The 82nd event goes straight to 0 instead of leaving 9. It repeats the previous point and
    // still counts, so the step counts events and not distance.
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
        // A running action could move the drop away again after its position is set.
        engine::stopAllActions(spa->waterDrop(k));
        // Six drops to a row, 100 points apart: drop 14 has k - 1 = 13, so it stands in column 1
        // of row 2, at (250, 700).
        spa->waterDrop(k)->setPosition({150.0f + 100 * ((k - 1) % 6), 500.0f + 100 * ((k - 1) / 6)});
    }
    pick(3);
    for (int k = 1; k <= 13; ++k) move(reaching(3, spa->waterDrop(k)));
    // Wiping where the two drops that never appear stand counts nothing.
    for (int k : {15, 16}) move(reaching(3, spa->waterDrop(k)));
    EXPECT_EQ(spa->stepCounter(), 13);
    EXPECT_EQ(spa->toolStep(), 3);
    // The fourteenth drop completes the step within the same event: the next tool's group is
    // called and the counter starts again from 0.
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
    // Both hairs are in reach, yet one event may take just one of them; the second event, half a
    // point further, takes the other.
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
    // The probe covers both pimples, and the one with the lower number is taken first while the
    // other keeps its full 255.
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
    // Placing a pad takes effect during the move, before the finger lifts, and padIndex goes on to
    // the second pad while the step stays open.
    EXPECT_TRUE(spa->eyePad(1)->isVisible());
    EXPECT_EQ(spa->panelTool(9)->opacity(), L::kEnabled);
    EXPECT_EQ(spa->padIndex(), 2);
    up(reaching(9, spa->eyePad(1)));
    EXPECT_FALSE(spa->padOverlay(1)->isVisible());  // the placed pad does not go back

    // Longer than the 0.3 s lock that follows a placed pad; a pick during the lock would be
    // ignored and fail the assertion in pick.
    driver.advance(0.4);
    pick(9);
    EXPECT_FALSE(spa->padOverlay(2)->isVisible());
    up(grip(9));  // dropped unplaced: the pad goes back into its box
    EXPECT_TRUE(spa->padOverlay(2)->isVisible());
    EXPECT_TRUE(spa->eyePad(1)->isVisible());

    pick(9);
    move(reaching(9, spa->eyePad(2)));
    EXPECT_EQ(spa->toolStep(), 10);
    // The second pad completes the step, and padIndex returns to 1.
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
        // The use tool sits 50 above the finger, so y 446 puts it at 496, the first height tested
        // that counts, while 445 gives 495 and counts nothing.
        for (int i = 0; i < 40; ++i) move({300.0f + (i % 2) * 10, 446});
        up({300, 446});
        pick(step);  // the count survives the drop
        // 40 events from before the drop and 29 now make 69; the single move after the loop is the
        // 70th, which ends the step, clears the counter and dims the tool.
        for (int i = 0; i < 29; ++i) move({300.0f + (i % 2) * 10, 700});
        EXPECT_EQ(spa->stepCounter(), 69);
        move({300, 700});
        EXPECT_EQ(spa->stepCounter(), 0);
        EXPECT_EQ(spa->panelTool(step)->opacity(), L::kDimmed);
        up({300, 700});
    }
    // Step 13 was the last one, so the ending follows: the cheer sounds once and the button
    // appears within this time.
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
    // 254 marks the button as used, so the second tap must not raise the level again: whichLevel
    // ends at 2, not 3.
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
    // Drops the host calls made while the spa was being built, so that the list below can be
    // compared exactly.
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
    // Only the last call is compared here, since closing the prompt may add others before it.
    EXPECT_EQ(hostCalls.back(), "HideBox_Ad");
}

TEST_F(SpaSteps, ToolsEnterByGroupsAndTheFirstOpensAtOneAndAHalfSeconds) {
    const double built = engine::Director::shared().time();
    start();
    // Advances to a moment counted from before start, whose own first frame therefore falls within
    // the time measured.
    auto at = [&](double seconds) { driver.advance(seconds - (engine::Director::shared().time() - built)); };
    auto x = [&](int tool) { return spa->panelTool(tool)->position().x; };
    // Group 1 is called at 1 s; its tools start after 0.4, 0.8 and 1.2 s and move for
    // 0.5 s to (161, 81), (380, 120), (615, 79), waiting 1500 points to the right before.
    at(1.37);
    // The checks lie 0.03 s outside each flight: tool 1 flies from 1.4 to 1.9 s, so it is still
    // waiting at 1.37 and has landed by 1.93.
    EXPECT_FLOAT_EQ(x(1), 161 + 1500);
    at(1.77);
    EXPECT_FLOAT_EQ(x(2), 380 + 1500);
    at(1.93);
    EXPECT_NEAR(x(1), 161, 0.5);
    EXPECT_NEAR(spa->panelTool(1)->position().y, 81, 0.5);
    at(2.17);
    EXPECT_FLOAT_EQ(x(3), 615 + 1500);
    at(2.33);
    EXPECT_NEAR(x(2), 380, 0.5);
    at(2.73);
    EXPECT_NEAR(x(3), 615, 0.5);
    EXPECT_NEAR(spa->panelTool(3)->position().y, 79, 0.5);
    EXPECT_EQ(countAudio("effect Panel Entry.mp3"), 3);
    EXPECT_EQ(spa->panelTool(2)->opacity(), L::kDimmed);
    // The first tool of each later group still waits to the right, beyond x 768.
    for (int tool : {4, 7, 9, 11, 13}) EXPECT_GT(x(tool), 768) << "tool " << tool;
}

TEST_F(SpaSteps, TheFirstToolOpensAtOneAndAHalfSeconds) {
    const double built = engine::Director::shared().time();
    start();
    // The two checks at 1.48 and 1.52 s enclose the opening moment, with the time start has used
    // already taken off.
    driver.advance(1.48 - (engine::Director::shared().time() - built));
    EXPECT_EQ(spa->panelTool(1)->opacity(), L::kDimmed);
    driver.advance(0.04);
    EXPECT_EQ(spa->panelTool(1)->opacity(), L::kEnabled);
}

TEST_F(SpaSteps, AToolCaughtWhileItFliesInStillLandsAtItsRest) {
    start();
    driver.advance(1.52);  // tool 1 is enabled and half way in
    const Vec2 caught = grip(1);
    // Makes sure the tool really is in flight, more than 100 points short of its rest at x 161;
    // otherwise the test would prove nothing.
    ASSERT_GT(caught.x, 161 + 100);
    pick(1);
    up(caught);
    driver.advance(1.0);
    EXPECT_NEAR(spa->panelTool(1)->position().x, 161, 0.5);
    EXPECT_NEAR(spa->panelTool(1)->position().y, 81, 0.5);
}

TEST_F(SpaSteps, ProbeAndToolFollowTheFingerAtEachStepsOffsets) {
    // Use tool at (0, 100) from the finger for the showers, (0, 50) for every other tool.
    const Vec2 toolOffsets[13] = {{0, 50}, {0, 100}, {0, 50}, {0, 50}, {0, 100}, {0, 50}, {0, 50},
                                  {0, 50}, {0, 50},  {0, 50}, {0, 50}, {0, 50},  {0, 50}};
    start();
    // One spa is played through all the steps. At step 7, for example, finger (700, 330) puts the
    // tool at (700, 380) and the probe at (620, 380).
    for (int step = 1; step <= 13; ++step) {
        playUntil(step);
        pick(step);
        const Vec2 finger{700, 330};  // off the face: nothing counts here
        move(finger);
        EXPECT_LT(spa->useTool(step)->position().distance(finger + toolOffsets[step - 1]), 0.01f) << "step " << step;
        // Steps 12 and 13 use no probe, so its position is not checked there.
        if (step <= 11) {
            EXPECT_LT(spa->probe()->position().distance(finger + kProbeOffsets[step - 1]), 0.01f) << "step " << step;
        }
        up(finger);
    }
}

TEST_F(SpaSteps, TheSecondCreamShowsTheSecondFaceMaskUnderTheSnapshot) {
    start();
    playUntil(4);
    EXPECT_FALSE(spa->faceMask(2)->isVisible());
    pick(4);
    // Each of the two creams takes its own snapshot on being picked up, and the new mask must be
    // in place by then.
    EXPECT_TRUE(spa->snapshotTaken());
    EXPECT_TRUE(spa->faceMask(2)->isVisible());
    EXPECT_FALSE(spa->lidOverlay()->isVisible());
}

TEST_F(SpaSteps, TheInputLockHoldsMovesAndEnds) {
    start();
    playUntil(2);
    pick(2);
    // Any action running on the background locks input, so a plain delay serves as a lock of known
    // length.
    engine::runAction(spa->background(), engine::delay(10));
    // The probe would be at y 750, well above the 500 where the shower works, so only the lock
    // keeps the mask at 255.
    for (int i = 0; i < 100; ++i) move({300.0f + (i % 2) * 20, 600});
    EXPECT_EQ(spa->faceMask(1)->opacity(), 255);
    up({300, 600});
    EXPECT_EQ(spa->panelTool(2)->tag(), L::kHeldTag);  // the end went unheard too
}

TEST_F(SpaSteps, InputWaitsThreeTenthsOfASecondAfterEachPraise) {
    start();
    playUntil(9);
    pick(9);
    move(reaching(9, spa->eyePad(1)));
    ASSERT_EQ(spa->stepCounter(), 1);
    up(reaching(9, spa->eyePad(1)));
    // The praise's 0.3 s delay on the background locks input.
    driver.touchDown(world(grip(9)));
    EXPECT_EQ(spa->panelTool(9)->tag(), L::kFreeTag);
    driver.touchUp(world(grip(9)));
    driver.advance(0.3);
    // pick asserts the held tag itself, which makes this the check that input is back.
    pick(9);
}

TEST_F(SpaSteps, TheWaitingBoxPulsesAndTheCoversHoldTheNextGroupFiveSeconds) {
    start();
    playUntil(9);
    pick(9);
    move(reaching(9, spa->eyePad(1)));
    up(reaching(9, spa->eyePad(1)));
    driver.advance(0.5);  // half a pulse: the box waits for the second pad
    EXPECT_GT(spa->panelTool(9)->scaleX(), 1.05f);

    // The autoplay carries on from here and places the second pad.
    playUntil(10);
    pick(10);
    move(reaching(10, spa->eyeCover(1)));
    up(reaching(10, spa->eyeCover(1)));
    driver.advance(0.5);
    EXPECT_GT(spa->panelTool(10)->scaleX(), 1.05f);
    pick(10);
    move(reaching(10, spa->eyeCover(2)));
    up(reaching(10, spa->eyeCover(2)));
    // The second cover starts a wait of 5 s on the background, which also locks input. The checks
    // at 4.9 and 5.05 s enclose its end.
    driver.advance(4.9);
    EXPECT_EQ(spa->toolStep(), 10);
    EXPECT_TRUE(engine::isRunningAnyAction(spa->background()));
    driver.advance(0.15);
    EXPECT_EQ(spa->toolStep(), 11);
    EXPECT_EQ(spa->toolGroup(), 5);
}

}  // namespace
