/*
 * Takes the main menu through its entrance, its buttons and its exit prompt, and reads the outcome
 * from the scene, the globals and the recorded audio and host calls. Input is ignored while the
 * entrance plays, so a test that needs a live menu first lets 2.5 s pass, mostly through
 * startSettled. After that two things shut the buttons: an open exit prompt, which keeps touches
 * from the menu below, and a play tap already leading to the characters, after which neither a
 * second tap nor the back key has an effect.
 */
#include "screens/main_menu.h"

#include "screens/character_selection.h"
#include "../support/game_test.h"

namespace {

using engine::Director;

class MainMenuTest : public gvtest::GameTest {
protected:
    MainScreen* start() {
        run(MainScreen::createScene());
        return screen<MainScreen>();
    }
    // Past the entrance: input is on and the buttons have arrived.
    MainScreen* startSettled() {
        MainScreen* menu = start();
        driver.advance(2.5);
        // Building the menu already logs a pause or resume and the hiding of advertisements;
        // cleared here, the counts in a test start from nothing.
        clearRecords();
        return menu;
    }
};

TEST_F(MainMenuTest, BuildingClearsTheMakeUpChoicesAndHidesBothAds) {
    // Fills entries past the ones the menu clears: 1 to 10 must become 0, while 11 must keep its
    // 5.
    for (int k = 0; k < 20; ++k) MaintainMKToDP[k] = 5;
    installFullHost();
    host.bannerVisible = host.boxVisible = true;
    MainScreen* menu = start();
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(MaintainMKToDP[k], 0) << k;
    EXPECT_EQ(MaintainMKToDP[11], 5);
    EXPECT_EQ(isMainScreen, 1);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"HideBox_Ad", "HideBanner_Ad"}));
    EXPECT_FALSE(host.bannerVisible || host.boxVisible);
    EXPECT_FLOAT_EQ(menu->scaleY(), 0.8f);
    // The prompt exists from the start, shrunk to nothing; opening it scales it up to 1.
    EXPECT_FLOAT_EQ(menu->exitPrompt()->scaleX(), 0);
}

TEST_F(MainMenuTest, InputIsIgnoredDuringTheEntrance) {
    MainScreen* menu = start();
    driver.advance(1.5);
    clearRecords();
    driver.tapNode(menu->soundButton());
    driver.tapNode(menu->playButton());
    driver.back();
    EXPECT_EQ(sound, 0);
    EXPECT_FALSE(menu->exitPromptOpen());
    EXPECT_TRUE(audioLines.empty());
    // Taps made too early are dropped, not kept for later: a play tap held back until the entrance
    // ended would have left this menu by now.
    driver.advance(2);
    EXPECT_EQ(screen<MainScreen>(), menu);
}

TEST_F(MainMenuTest, PlayTappedTwiceStartsOneTransitionToTheCharacters) {
    MainScreen* menu = startSettled();
    const auto changes = Director::shared().sceneChanges();
    driver.tapNode(menu->playButton());
    // One step below full opacity marks a play button that has taken its tap; tests of the prompt
    // look for 255 to show that no tap reached it.
    EXPECT_EQ(menu->playButton()->opacity(), 254);
    driver.tapNode(menu->playButton());
    EXPECT_EQ(countAudio("effect tool_particle.mp3"), 1);
    driver.advance(0.9);
    EXPECT_EQ(screen<CharacterSelection>(), nullptr);
    driver.advance(0.2);
    EXPECT_NE(screen<CharacterSelection>(), nullptr);
    EXPECT_EQ(Director::shared().transition().kind, engine::Transition::Kind::TiledFadeFromTopRight);
    // Long enough for a change started by the second tap to show up in the count.
    driver.advance(2);
    EXPECT_EQ(Director::shared().sceneChanges(), changes + 1);
}

TEST_F(MainMenuTest, NoExitPromptOnceOnTheWayToTheCharacters) {
    installFullHost();
    MainScreen* menu = startSettled();
    driver.tapNode(menu->playButton());
    // Within the 1 s between the play tap and the change of scene, when the menu is still on show.
    driver.advance(0.3);
    driver.back();
    EXPECT_FALSE(menu->exitPromptOpen());
    EXPECT_FALSE(host.boxVisible);
    driver.advance(1);
    EXPECT_NE(screen<CharacterSelection>(), nullptr);
}

TEST_F(MainMenuTest, SoundSwitchRemembersItsStateAcrossVisits) {
    // 1 means switched off: the button shows its off image and the music is paused as the menu is
    // built.
    sound = 1;
    MainScreen* menu = start();
    EXPECT_EQ(menu->soundButton()->imageName(), "MainScreen_SoundOff.png");
    EXPECT_EQ(countAudio("pause"), 1);
    EXPECT_EQ(countAudio("resume"), 0);
    driver.advance(2.5);
    clearRecords();
    driver.tapNode(menu->soundButton());
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(menu->soundButton()->imageName(), "MainScreen_SoundOn.png");
    // The whole log in order: the tap's own sound comes first, then the music resumes.
    EXPECT_EQ(audioLines, (std::vector<std::string>{"effect FruteTap.mp3", "resume"}));
    driver.advance(0.7);
    driver.tapNode(menu->soundButton());
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(menu->soundButton()->imageName(), "MainScreen_SoundOff.png");
    // The pause logged while building was cleared above, so this one belongs to the second tap.
    EXPECT_EQ(countAudio("pause"), 1);
}

TEST_F(MainMenuTest, MusicResumesOnAVisitWithTheSwitchOn) {
    start();
    EXPECT_EQ(countAudio("resume"), 1);
    EXPECT_EQ(countAudio("pause"), 0);
}

TEST_F(MainMenuTest, BackKeyTogglesTheExitPromptWithTheBoxAd) {
    installFullHost();
    MainScreen* menu = startSettled();
    driver.back();
    EXPECT_TRUE(menu->exitPromptOpen());
    EXPECT_TRUE(host.boxVisible);
    // A quarter of a second is enough for the prompt to reach full size, or to shrink away again
    // after the second press.
    driver.advance(0.25);
    EXPECT_FLOAT_EQ(menu->exitPrompt()->scaleX(), 1);
    driver.back();
    EXPECT_FALSE(menu->exitPromptOpen());
    EXPECT_FALSE(host.boxVisible);
    driver.advance(0.25);
    EXPECT_FLOAT_EQ(menu->exitPrompt()->scaleX(), 0);
}

TEST_F(MainMenuTest, OpenPromptShieldsTheMenuAndNoClosesIt) {
    installFullHost();
    MainScreen* menu = startSettled();
    driver.back();
    driver.advance(0.25);
    clearRecords();
    driver.tapNode(menu->playButton());  // lands on the prompt's backdrop
    EXPECT_EQ(menu->playButton()->opacity(), 255);
    EXPECT_EQ(countAudio("effect tool_particle.mp3"), 0);

    driver.tapNode(menu->exitPrompt()->childByTag(MainScreen::kNoTag));
    EXPECT_FALSE(menu->exitPromptOpen());
    // Only the closing is in the log, as the opening was cleared: the banner is hidden first, then
    // the box.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"HideBanner_Ad", "HideBox_Ad"}));
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 1);
    driver.advance(0.25);
    EXPECT_FLOAT_EQ(menu->exitPrompt()->scaleX(), 0);
    EXPECT_FALSE(Director::shared().hasEnded());
}

// A finger held on the open prompt's backdrop, more landing beside it over the menu's
// buttons: none reaches the menu. Closed, the prompt lets the menu answer again.
TEST_F(MainMenuTest, FingersBesideAHeldOneReachNothingBelowTheOpenPrompt) {
    MainScreen* menu = startSettled();
    driver.back();
    driver.advance(0.25);
    clearRecords();
    driver.touchDown({384, 512}, 0);
    // Finger 0 stays on the backdrop, so the five that follow take ids 1 to 5. The counter ends at
    // 6, and the loop that lifts them releases 0 to 5.
    int finger = 1;
    for (const engine::Node* below : {menu->playButton(), menu->soundButton(), menu->rateButton(),
                                      menu->cornerButton(), menu->soundButton()}) {
        driver.touchDown(engine::testkit::Driver::worldCenter(below), finger++);
    }
    EXPECT_EQ(menu->playButton()->opacity(), 255);
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(menu->gate(), nullptr);
    // The sound button is touched twice, and two switches would bring sound back to 0; the empty
    // audio log shows that neither touch got through.
    EXPECT_TRUE(audioLines.empty()) << ::testing::PrintToString(audioLines);
    for (int k = 0; k < finger; ++k) driver.touchUp({384, 512}, k);
    EXPECT_TRUE(menu->exitPromptOpen());

    driver.back();
    driver.advance(0.25);
    // The same button that ignored two fingers under the prompt now answers, so closing it has
    // lifted the shield.
    driver.tapNode(menu->soundButton());
    EXPECT_EQ(sound, 1);
}

TEST_F(MainMenuTest, YesEndsTheApplication) {
    MainScreen* menu = startSettled();
    driver.back();
    driver.advance(0.25);
    driver.tapNode(menu->exitPrompt()->childByTag(MainScreen::kYesTag));
    EXPECT_TRUE(Director::shared().hasEnded());
    EXPECT_FALSE(menu->exitPromptOpen());
}

TEST_F(MainMenuTest, NodesDrawInTheOrderOfTheLayout) {
    MainScreen* menu = start();
    // All at z 0: background, character, play button, sound and rate buttons, title (with
    // its spider), then the play burst, which must show over the play button it bursts from.
    std::vector<engine::Node*> order;
    menu->forEachInDrawOrder([&](engine::Node* node) { order.push_back(node); });
    // A node's place in the drawing order: the smaller number is drawn earlier and so lies beneath
    // the larger where they overlap.
    auto index = [&](const engine::Node* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
    EXPECT_LT(index(menu->background()), index(menu->playButton()));
    EXPECT_LT(index(menu->playButton()), index(menu->soundButton()));
    EXPECT_LT(index(menu->rateButton()), index(menu->title()));
    EXPECT_LT(index(menu->title()), index(menu->playParticle()));
    // The spider's thread hangs behind the title's letters, never across them.
    EXPECT_LT(index(menu->spider()), index(menu->title()));
    // The prompt comes after the burst, so an open prompt covers the particles as well as the
    // buttons.
    EXPECT_LT(index(menu->playParticle()), index(menu->exitPrompt()));
}

}  // namespace
