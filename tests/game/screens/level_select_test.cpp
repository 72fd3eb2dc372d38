/*
 * Plays the level pages with virtual taps and virtual time and checks that the pager's offset, the
 * page counter and the dimming of the arrows agree. The nine pages lie 1200 points apart, so page
 * p has the pager at x = -1200 * p. LevelMaintain keeps that offset for the last level chosen, and
 * a newly built screen opens on it; turning pages alone leaves it as it was. Leaving takes 1 s
 * after a tap on home or a thumbnail, and the later tests check that a second way out taken
 * meanwhile does not add another scene change.
 */
#include "screens/level_select.h"

#include "input/events.h"
#include "screens/character_selection.h"
#include "screens/loading_screen.h"
#include "../support/game_test.h"

namespace {

using engine::Director;

class LevelSelectTest : public gvtest::GameTest {
protected:
    Level_Screen* start() {
        run(Level_Screen::createScene());
        return screen<Level_Screen>();
    }
    // Each tap is followed by 0.8 s because an arrow tapped while a page is still sliding is
    // ignored, and the count of turns would come out short.
    void turnNext(Level_Screen* levels, int times) {
        for (int i = 0; i < times; ++i) {
            driver.tapNode(levels->nextButton());
            driver.advance(0.8);
        }
    }
    void expectPage(Level_Screen* levels, int page) {
        EXPECT_EQ(Counter, page);
        // Page 2, for example, puts the pager at -2400, and the last, page 8, at -9600.
        EXPECT_FLOAT_EQ(levels->pager()->position().x, -1200.0f * page);
        EXPECT_EQ(levels->previousButton()->opacity(), page == 0 ? 150 : 255) << "page " << page;
        EXPECT_EQ(levels->nextButton()->opacity(), page == 8 ? 150 : 255) << "page " << page;
    }
};

TEST_F(LevelSelectTest, AFreshProcessOpensOnTheFirstLevel) {
    // A value left by an earlier level: building the screen must put it back to 1.
    WhichSubLevel = 4;
    Level_Screen* levels = start();
    expectPage(levels, 0);
    EXPECT_EQ(WhichSubLevel, 1);
    EXPECT_TRUE(levels->previousButton()->isFlippedX());
    EXPECT_FLOAT_EQ(levels->scaleY(), 0.8f);
    // Level n sits on page n - 1, so the ninth card is at 346 + 9600 = 9946 within the pager.
    EXPECT_FLOAT_EQ(levels->thumbnail(9)->position().x, 346 + 1200 * 8);
}

TEST_F(LevelSelectTest, EightPageTurnsReachTheLastLevelAndStopThere) {
    Level_Screen* levels = start();
    turnNext(levels, 8);
    expectPage(levels, 8);
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 8);
    // A ninth tap finds the arrow dimmed: neither the page nor the count of tap sounds may move.
    turnNext(levels, 1);
    expectPage(levels, 8);
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 8);

    for (int i = 0; i < 8; ++i) {
        driver.tapNode(levels->previousButton());
        driver.advance(0.8);
    }
    expectPage(levels, 0);
}

TEST_F(LevelSelectTest, PageButtonsWaitForATurnToFinish) {
    Level_Screen* levels = start();
    driver.tapNode(levels->nextButton());
    driver.advance(0.3);
    driver.tapNode(levels->nextButton());
    driver.tapNode(levels->previousButton());
    // About 0.8 s after the first tap, time for one turn. Had the second tap counted the page
    // would be 2, and had the tap on the other arrow counted it would not be 1.
    driver.advance(0.5);
    expectPage(levels, 1);
}

TEST_F(LevelSelectTest, AThumbnailChoosesItsOwnLevelAndOpensTheLoadingScreen) {
    Level_Screen* levels = start();
    turnNext(levels, 2);
    driver.tapNode(levels->thumbnail(3));
    EXPECT_EQ(whichLevel, 3);
    EXPECT_FLOAT_EQ(LevelMaintain, -2400);
    // Input is off from the choice until the loading screen, once built, switches it on again;
    // nothing else can be tapped in that second.
    EXPECT_FALSE(engine::EventDispatcher::shared().isEnabled());
    EXPECT_EQ(countAudio("effect tool_particle.mp3"), 1);
    driver.advance(0.9);
    EXPECT_EQ(screen<LoadingScreen>(), nullptr);
    driver.advance(0.2);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
    // The loading screen replaces the pages outright, with no fade between them.
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_TRUE(engine::EventDispatcher::shared().isEnabled());
}

TEST_F(LevelSelectTest, ReopensOnThePageOfTheLastChoice) {
    Level_Screen* levels = start();
    turnNext(levels, 4);
    driver.tapNode(levels->thumbnail(5));
    driver.advance(1.1);
    // The loading screen has taken the place of these pages, so the old pointer must not be used
    // again.
    levels = nullptr;

    Director::shared().replaceScene(Level_Screen::createScene());
    driver.frames(1);
    levels = screen<Level_Screen>();
    expectPage(levels, 4);
}

TEST_F(LevelSelectTest, PagesTurnedWithoutAChoiceDoNotSplitPageAndDimming) {
    LevelMaintain = -1200 * 8;  // the last choice was level 9
    Level_Screen* levels = start();
    expectPage(levels, 8);
    for (int i = 0; i < 8; ++i) {
        driver.tapNode(levels->previousButton());
        driver.advance(0.8);
    }
    expectPage(levels, 0);
    driver.back();
    driver.advance(1.1);

    Director::shared().replaceScene(Level_Screen::createScene());
    driver.frames(1);
    // The eight turns back to page 0 chose nothing, so LevelMaintain is still -9600 and both
    // counter and pager return to page 8.
    expectPage(screen<Level_Screen>(), 8);
}

TEST_F(LevelSelectTest, PageOfAPagerPositionStaysWithinTheLevels) {
    struct Case {
        float x;
        int page;
    };
    // Offsets beyond either end are held to pages 0 and 8: -20000 would be page 16 by division.
    // -1199.5 is a slide stopped just short and must round to page 1, not be cut down to 0; a NaN
    // gives page 0.
    for (const Case& c : {Case{0, 0}, Case{-1200, 1}, Case{-9600, 8}, Case{-20000, 8}, Case{500, 0},
                          Case{-1199.5f, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        EXPECT_EQ(Level_Screen::pageAt(c.x), c.page) << c.x;
    }
}

TEST_F(LevelSelectTest, HomeDuringAPageTurnStillLeadsToTheCharacters) {
    Level_Screen* levels = start();
    driver.tapNode(levels->nextButton());
    driver.tapNode(levels->homeButton());
    driver.advance(0.9);
    EXPECT_EQ(screen<CharacterSelection>(), nullptr);
    driver.advance(0.2);
    EXPECT_NE(screen<CharacterSelection>(), nullptr);
    EXPECT_EQ(Director::shared().transition().kind, engine::Transition::Kind::CrossFade);
}

TEST_F(LevelSelectTest, HomeThenBackChangesSceneOnce) {
    Level_Screen* levels = start();
    const auto changes = Director::shared().sceneChanges();
    driver.tapNode(levels->homeButton());
    driver.back();
    // Longer than the 1 s wait of the home button, so a change still pending from it would be
    // counted too.
    driver.advance(3);
    EXPECT_NE(screen<CharacterSelection>(), nullptr);
    EXPECT_EQ(Director::shared().sceneChanges(), changes + 1);
}

TEST_F(LevelSelectTest, BackKeyLeavesAtOnce) {
    start();
    driver.back();
    EXPECT_NE(screen<CharacterSelection>(), nullptr);
    EXPECT_EQ(Director::shared().transition().kind, engine::Transition::Kind::CrossFade);
}

TEST_F(LevelSelectTest, TheFirstHomeTapDecidesRepeatedTapsDoNotPostponeIt) {
    Level_Screen* levels = start();
    const double first = Director::shared().time();
    driver.tapNode(levels->homeButton());
    driver.advance(0.4);
    driver.tapNode(levels->homeButton());  // half a second after the first
    // Taps may use up virtual time themselves, so the wait is measured from the first tap, up to
    // 0.95 s after it. A wait restarted by the second tap would end only after 1.4 s.
    driver.advance(0.95 - (Director::shared().time() - first));
    EXPECT_EQ(screen<CharacterSelection>(), nullptr);
    driver.advance(0.1);  // 1 s after the first tap
    EXPECT_NE(screen<CharacterSelection>(), nullptr);
}

TEST_F(LevelSelectTest, AThumbnailAfterHomeBuildsNoLoadingScreen) {
    installFullHost();
    Level_Screen* levels = start();
    // Drops what building the screen recorded, so that a box advertisement counted below can only
    // come from the taps.
    clearRecords();
    const int level = whichLevel;
    driver.tapNode(levels->homeButton());
    driver.advance(0.3);
    driver.tapNode(levels->thumbnail(1));
    driver.advance(3);
    EXPECT_NE(screen<CharacterSelection>(), nullptr);
    EXPECT_EQ(whichLevel, level);
    // The loading screen shows the box advertisement as it is built.
    EXPECT_EQ(countHost("BoxAD_Call"), 0);
    EXPECT_FALSE(host.boxVisible);
}

TEST_F(LevelSelectTest, ATapOnADimmedArrowOverACardChoosesNothing) {
    Level_Screen* levels = start();
    ASSERT_EQ(levels->previousButton()->opacity(), 150);  // page 0
    // The card (580 points wide at x 346) reaches under the previous arrow at (50, 525).
    levels->thumbnail(1)->setScale(1.45f);
    const engine::Rect arrow = levels->previousButton()->boundingBox();
    // Five points inside the arrow's right edge, where the card lies beneath it. The bounding box
    // is in the screen's own coordinates, and the screen is scaled, so the point is converted
    // before the tap.
    driver.tap(levels->convertToWorldSpace({arrow.maxX() - 5, arrow.center().y}));
    driver.advance(1.5);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
    EXPECT_EQ(whichLevel, 0);
}

}  // namespace
