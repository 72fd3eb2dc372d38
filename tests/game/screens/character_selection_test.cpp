#include "screens/character_selection.h"

#include "screens/level_select.h"
#include "screens/main_menu.h"
#include "../support/game_test.h"

namespace {

using engine::Director;

class CharacterSelectionTest : public gvtest::GameTest {
protected:
    CharacterSelection* start() {
        run(CharacterSelection::createScene());
        return screen<CharacterSelection>();
    }
};

TEST_F(CharacterSelectionTest, AsksForTheBannerOneSecondAfterBuilding) {
    installFullHost();
    start();
    EXPECT_EQ(countHost("CallShowBannerAd"), 0);
    driver.advance(0.9);
    EXPECT_EQ(countHost("CallShowBannerAd"), 0);
    driver.advance(0.2);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"HideBanner_Ad", "HideBox_Ad", "CallShowBannerAd"}));
    EXPECT_TRUE(host.bannerVisible);
}

TEST_F(CharacterSelectionTest, ACharacterIsChosenOnceAndLeadsToTheLevels) {
    CharacterSelection* characters = start();
    driver.tapNode(characters->character(2));
    EXPECT_EQ(WhichCharacter, 2);
    EXPECT_EQ(audioLines, (std::vector<std::string>{"effect FruteTap.mp3", "effect tool_particle.mp3"}));
    driver.tapNode(characters->character(1));
    driver.tapNode(characters->homeButton());
    driver.back();  // the back key is no touch: it still leaves for the menu
    EXPECT_EQ(WhichCharacter, 2);
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 1);
}

// Character 1's mirror (320 x 400 at (177, 601)) and character 3's (at (382, 257)) overlap
// in a corner; a tap there means the mirror drawn under the finger.
TEST_F(CharacterSelectionTest, ATapWhereTwoMirrorsOverlapPicksTheNearerOne) {
    struct Case {
        engine::Vec2 point;  // layer points
        int expected;
    };
    // Both boxes hold each point: the first is on character 3's frame, the second in character 1's glass.
    for (const Case c : {Case{{330, 405}, 3}, Case{{230, 455}, 1}}) {
        WhichCharacter = 0;
        CharacterSelection* characters = start();
        driver.tap(characters->convertToWorldSpace(c.point));
        EXPECT_EQ(WhichCharacter, c.expected) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(CharacterSelectionTest, ChoosingOpensTheLevelSelectAfterOneSecond) {
    CharacterSelection* characters = start();
    driver.tapNode(characters->character(3));
    driver.advance(0.9);
    EXPECT_EQ(screen<Level_Screen>(), nullptr);
    driver.advance(0.2);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
    EXPECT_EQ(WhichCharacter, 3);
    EXPECT_EQ(Director::shared().transition().kind, engine::Transition::Kind::TiledFadeFromTopRight);
}

TEST_F(CharacterSelectionTest, HomeKeepsTheEarlierChoiceAndReturnsToTheMenu) {
    WhichCharacter = 1;
    CharacterSelection* characters = start();
    driver.tapNode(characters->homeButton());
    EXPECT_EQ(characters->homeButton()->opacity(), 254);
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 1);
    driver.advance(0.45);
    EXPECT_NE(screen<MainScreen>(), nullptr);
    EXPECT_EQ(Director::shared().transition().kind, engine::Transition::Kind::CrossFade);
    EXPECT_EQ(WhichCharacter, 1);
}

// A screen on its way out does not navigate again: whichever way the player left first
// is where they end up, with one change of scene.
TEST_F(CharacterSelectionTest, LeavingOneWayCancelsTheOther) {
    struct Case {
        const char* name;
        bool chooseFirst;  // else the home button first
        bool thenBack;     // else a character or the home button is tapped after
        bool levelSelectWins;
    };
    for (const Case& c : {Case{"choose, then back", true, true, false},
                          Case{"home, then back", false, true, false},
                          Case{"home, then a character", false, false, false},
                          Case{"choose, then home", true, false, true}}) {
        SCOPED_TRACE(c.name);
        Director::shared().replaceScene(CharacterSelection::createScene());
        driver.frames(1);
        CharacterSelection* characters = screen<CharacterSelection>();
        ASSERT_NE(characters, nullptr);
        const auto changes = Director::shared().sceneChanges();
        driver.tapNode(c.chooseFirst ? characters->character(1) : characters->homeButton());
        driver.advance(0.1);
        if (c.thenBack) {
            driver.back();
        } else {
            driver.tapNode(c.chooseFirst ? characters->homeButton() : characters->character(2));
        }
        driver.advance(4);
        EXPECT_EQ(screen<Level_Screen>() != nullptr, c.levelSelectWins);
        EXPECT_EQ(screen<MainScreen>() != nullptr, !c.levelSelectWins);
        EXPECT_EQ(Director::shared().sceneChanges(), changes + 1);
    }
}

TEST_F(CharacterSelectionTest, BackKeyReturnsToTheMenu) {
    WhichCharacter = 3;
    start();
    driver.back();
    EXPECT_NE(screen<MainScreen>(), nullptr);
    EXPECT_EQ(WhichCharacter, 3);
}

}  // namespace
