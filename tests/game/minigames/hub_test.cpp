// The hub and its picture choice: which card opens what, the input locks, the back key,
// and the rewarded-video unlock of a game locked after launch.
#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/colouring/colordraw_view10.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/hub/minigame_sub_level_screen.h"
#include "minigames/jigsaw/jigsaw_view10.h"
#include "screens/level_select.h"
#include "minigame_fixture.h"

namespace {

using engine::Vec2;

constexpr float kSquash = 0.8f;
// Card centres and popup buttons in the hub layer.
constexpr Vec2 kCards[] = {{204, 581}, {547, 581}, {384, 244}};
constexpr Vec2 kBackButton{78, 900};
constexpr Vec2 kWatch{385, 360};
constexpr Vec2 kPopupClose{176, 745};

class HubTest : public mgtest::MinigameFixture {
protected:
    Minigame_MainLevelScreen* startHub() {
        run(Minigame_MainLevelScreen::createScene());
        driver.advance(2.5);  // the cards have grown in
        return screen<Minigame_MainLevelScreen>();
    }
    void tapCard(int game) { tapLayer(kCards[game - 1], kSquash); }
};

TEST_F(HubTest, EveryOpenGameOpensFromItsCardAndTheBalloonsSkipThePictureChoice) {
    struct Case {
        int game;
        bool balloons;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, false}}) {
        Minigame_MainLevelScreen* hub = startHub();
        ASSERT_NE(hub, nullptr);
        for (int game = 1; game <= 3; ++game) EXPECT_FALSE(hub->videoBadge(game)->isVisible());
        EXPECT_FLOAT_EQ(hub->scaleY(), kSquash);
        tapCard(c.game);
        EXPECT_EQ(WhichMinigame, c.game);
        EXPECT_EQ(hub->gameThumb(c.game)->opacity(), 254);
        settle();
        EXPECT_EQ(screen<Minigame_BallonView>() != nullptr, c.balloons) << "game " << c.game;
        EXPECT_EQ(screen<Minigame_SubLevelScreen>() != nullptr, !c.balloons) << "game " << c.game;
    }
}

TEST_F(HubTest, TapsDuringTheChoiceAreIgnoredAndTheBackKeyWinsOnce) {
    startHub();
    tapCard(1);
    driver.advance(0.3);
    tapCard(3);
    tapCard(1);
    EXPECT_EQ(WhichMinigame, 1);

    // The back key acts at once, even in the 2 s lock; the press's own change later is refused.
    driver.back();
    settle(4);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
    EXPECT_EQ(screen<Minigame_SubLevelScreen>(), nullptr);
}

TEST_F(HubTest, TheBackButtonLeavesForTheLevelSelect) {
    startHub();
    tapLayer(kBackButton, kSquash);
    settle();
    EXPECT_NE(screen<Level_Screen>(), nullptr);
}

TEST_F(HubTest, ALockedGameIsUnlockedForGoodByAWatchedVideo) {
    installFullHost();
    setGameOpen(3, false);
    Minigame_MainLevelScreen* hub = startHub();
    EXPECT_TRUE(hub->videoBadge(3)->isVisible());
    EXPECT_FALSE(hub->videoBadge(1)->isVisible());

    tapCard(3);
    driver.advance(0.3);
    EXPECT_FLOAT_EQ(hub->videoPopup()->scaleX(), 1.0f);
    EXPECT_EQ(storeTag, 3);
    // Nothing behind the open popup reacts.
    tapCard(1);
    tapLayer(kBackButton, kSquash);
    driver.advance(0.7);
    EXPECT_EQ(screen<Minigame_MainLevelScreen>(), hub);

    tapLayer(kWatch, kSquash);
    EXPECT_EQ(countHost("CallRewardAdsNative"), 1);
    driver.advance(1);
    EXPECT_FALSE(gameOpen(3)) << "no unlock before the host reports the video watched";

    Java_org_gloamveil_app_AppActivity_rewardVideoWatched(nullptr, nullptr);
    driver.frames(1);
    EXPECT_TRUE(gameOpen(3));
    EXPECT_FALSE(isVideoWatch);
    EXPECT_FALSE(hub->videoBadge(3)->isVisible());
    settle();
    EXPECT_NE(screen<Minigame_SubLevelScreen>(), nullptr);
    EXPECT_EQ(WhichMinigame, 3);

    // A hub built later shows the game open; the flag was written to the settings file.
    // (The process's store keeps the folder of the first test it ran in; ctest runs each test alone.)
    const std::string own = engine::Files::shared().writableDir() + engine::Settings::kFileName;
    if (engine::Settings::shared().path() == own) {
        EXPECT_TRUE(engine::Settings(own).getBool("isLevelOpen3"));
    }
    EXPECT_FALSE(startHub()->videoBadge(3)->isVisible());
}

TEST_F(HubTest, AClosedOfferAndAVideoReportWithNothingOfferedUnlockNothing) {
    installFullHost();
    setGameOpen(2, false);
    Minigame_MainLevelScreen* hub = startHub();

    // A report with no offer open (storeTag still 0) is used up and grants nothing.
    isVideoWatch = true;
    driver.frames(2);
    EXPECT_FALSE(isVideoWatch);
    EXPECT_FALSE(engine::Settings::shared().getBool("isLevelOpen0"));
    EXPECT_FALSE(gameOpen(2));
    EXPECT_TRUE(hub->videoBadge(2)->isVisible());
    EXPECT_EQ(screen<Minigame_MainLevelScreen>(), hub);

    tapCard(2);
    driver.advance(0.3);
    tapLayer(kPopupClose, kSquash);
    driver.advance(0.3);
    EXPECT_FLOAT_EQ(hub->videoPopup()->scaleX(), 0.0f);
    EXPECT_FALSE(gameOpen(2));
    EXPECT_EQ(countHost("CallRewardAdsNative"), 0);
}

TEST_F(HubTest, ThePictureChoiceShowsTheGamesPicturesAndOpensTheChosenOne) {
    struct Case {
        int game, picture;
        bool jigsaw;
    };
    for (const Case c : {Case{3, 2, false}, Case{1, 3, true}}) {
        WhichMinigame = c.game;
        run(Minigame_SubLevelScreen::createScene());
        driver.advance(2.5);
        auto* choice = screen<Minigame_SubLevelScreen>();
        ASSERT_NE(choice, nullptr);
        tapLayer(kCards[c.picture - 1], kSquash);
        settle();
        EXPECT_EQ(WhichMG_SubItm, c.picture);
        EXPECT_EQ(screen<Jigsaw_View10>() != nullptr, c.jigsaw);
        EXPECT_EQ(screen<ColorDraw_View10>() != nullptr, !c.jigsaw);
    }
    // Back returns to the hub.
    WhichMinigame = 3;
    run(Minigame_SubLevelScreen::createScene());
    driver.back();
    settle();
    EXPECT_NE(screen<Minigame_MainLevelScreen>(), nullptr);
}

}  // namespace
