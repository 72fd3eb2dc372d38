// The spa in its activity frame: the menu button, the back key and the exit prompt, the
// next-level button and leaving, as a child can reach them in the middle of play.
#include "spa_fixture.h"

#include "screens/level_select.h"
#include "screens/loading_screen.h"

namespace {

using namespace spatest;
using engine::Director;

class SpaFrame : public SpaFixture {
protected:
    // Plays to the ending: the next-level button is out.
    void playToTheEnd() {
        playUntil(13);
        pick(13);
        for (int i = 0; i < 70; ++i) move({300.0f + (i % 2) * 10, 700});
        up({300, 700});
        driver.advance(2.1);
        ASSERT_TRUE(spa->nextButton()->isVisible());
    }
    void tapMenu() { driver.tap(world(spa->menuButton()->boundingBox().center())); }
};

TEST_F(SpaFrame, AfterTheNextLevelTapTheMenuAndTheBackKeyDoNothing) {
    installFullHost();
    start();
    playToTheEnd();
    whichLevel = 1;
    driver.tap(world(spa->nextButton()->boundingBox().center()));
    driver.back();
    EXPECT_FALSE(isPopupOpen);
    tapMenu();
    driver.advance(0.9);
    EXPECT_FALSE(isPopupOpen);
    driver.advance(0.2);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
    EXPECT_EQ(whichLevel, 2);
}

TEST_F(SpaFrame, ARedirectOfASpaAlreadyLeftChangesNothing) {
    start();
    driver.advance(3.5);
    whichLevel = 1;
    driver.back();
    driver.tap({284, 222.4f});  // Yes, where it shows on the screen
    ASSERT_TRUE(Director::shared().isInTransition());
    spa->Redirect(0);  // as a next-level tap made just before would
    driver.advance(2.5);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
    EXPECT_EQ(whichLevel, 1);
}

TEST_F(SpaFrame, OpeningThePromptEndsTheRubbingFinger) {
    start();
    playUntil(1);
    pick(1);
    move(reaching(1, spa->checkpoint(10)));
    const int rubbed = spa->stepCounter();
    ASSERT_GE(rubbed, 1);
    driver.back();
    ASSERT_TRUE(isPopupOpen);
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
    EXPECT_EQ(spa->useTool(1)->position(), L::kParked);
    for (int k : {11, 12, 13, 14}) move(reaching(1, spa->checkpoint(k)));
    up(reaching(1, spa->checkpoint(14)));
    EXPECT_EQ(spa->stepCounter(), rubbed);
}

TEST_F(SpaFrame, LoopedToolSoundsStopOnDropOnThePromptAndWhenTheSpaIsLeft) {
    start();
    playUntil(2);
    pick(2);
    EXPECT_EQ(loopingEffects, (std::set<std::string>{"Shower.mp3"}));
    up(grip(2));
    EXPECT_TRUE(loopingEffects.empty());

    driver.advance(0.1);
    pick(2);
    driver.back();
    EXPECT_TRUE(loopingEffects.empty());
    driver.back();

    driver.advance(0.1);
    pick(2);
    Director::shared().replaceScene(Level_Screen::createScene());
    driver.advance(0.1);
    EXPECT_TRUE(loopingEffects.empty());
}

TEST_F(SpaFrame, AMenuTapThenTheBackKeyWithinItsDelayIsOneToggle) {
    start();
    driver.advance(3.5);
    tapMenu();
    driver.advance(0.5);
    driver.back();
    driver.advance(1.5);
    EXPECT_TRUE(isPopupOpen);
    EXPECT_TRUE(Spa_hint->exitPromptOpen());
}

TEST_F(SpaFrame, LeavingWithThePromptOpenClosesIt) {
    installFullHost();
    start();
    driver.advance(3.5);
    driver.back();
    ASSERT_TRUE(host.boxVisible);
    Director::shared().replaceScene(Level_Screen::createScene());
    driver.advance(0.1);
    EXPECT_FALSE(host.boxVisible);
    EXPECT_TRUE(host.bannerVisible);
    EXPECT_FALSE(isPopupOpen);
}

TEST_F(SpaFrame, BuildingClearsThePopupFlagAndAsksForAFullScreenAdvertisement) {
    installFullHost();
    isPopupOpen = true;
    start();
    EXPECT_FALSE(isPopupOpen);
    EXPECT_EQ(countHost("CallAdmobAdsNative"), 1);
    EXPECT_EQ(Spa_hint, spa->hint());
}

TEST_F(SpaFrame, AfterSixIdleSecondsTheHandShowsTheWaitingToolsDragOnce) {
    const double built = Director::shared().time();
    start();
    auto at = [&](double seconds) { driver.advance(seconds - (Director::shared().time() - built)); };
    auto handOut = [&] { return Spa_hint->hand()->position() != Hand_Indication::kParked; };
    // Input is free from 1.5 s (the panel's entry lock), so the hand comes at 7.5 s.
    at(7.3);
    EXPECT_FALSE(handOut());
    at(7.8);
    ASSERT_TRUE(handOut());
    // It starts on the jar at (161, 81), on the screen at y 512 - 0.8 * 431.
    driver.advance(1.05);  // one pass is 1 s there, then 0.5 s fading
    EXPECT_GT(Spa_hint->hand()->opacity(), 0);
    driver.tap({700, 600});
    EXPECT_FALSE(handOut());

    // Playing: the finger on the jar for ten seconds, rubbing; no hand.
    pick(1);
    for (int i = 0; i < 600; ++i) move({300.0f + (i % 2), 300});
    EXPECT_FALSE(handOut());
    up({300, 300});
}

TEST_F(SpaFrame, EveryNodeDrawsAtTheDepthOfTheLayout) {
    start();
    struct Depth {
        const char* what;
        const engine::Node* node;
        int z;
    };
    const Depth depths[] = {
        {"background", spa->background(), 0},
        {"character", spa->character(), 0},
        {"eye cover", spa->eyeCover(2), 3},
        {"eye pad", spa->eyePad(1), 3},
        {"panel tool", spa->panelTool(7), 5},
        {"lid overlay", spa->lidOverlay(), 10},
        {"pad overlay", spa->padOverlay(2), 10},
        {"use tool", spa->useTool(12), 15},
        {"water drop", spa->waterDrop(3), 5},
        {"checkpoint", spa->checkpoint(20), 15},
        {"target marker", spa->targetMarker(6), 5},
        {"final stars", spa->finalStars(), 30},
        {"probe", spa->probe(), -50},
        {"mask canvas", spa->maskCanvas(), 2},
        {"menu button", spa->menuButton(), 50},
        {"next button", spa->nextButton(), 50},
        {"hint overlay", spa->hint(), 500},
    };
    for (const Depth& d : depths) EXPECT_EQ(d.node->localZOrder(), d.z) << d.what;
    // The shower's water hangs behind its shower.
    ASSERT_FALSE(spa->useTool(2)->children().empty());
    EXPECT_EQ(spa->useTool(2)->children().front()->localZOrder(), -1);
}

}  // namespace
