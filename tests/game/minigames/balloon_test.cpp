// The balloon game: spawning and rising, popping by kind and number, lives, the game-over
// pop-up and its two ways out, seeded replay.
#include <set>
#include <tuple>

#include "action/action.h"
#include "base/random.h"
#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/minigame_common.h"
#include "minigame_fixture.h"

namespace {

using engine::Vec2;
using Balloon = Minigame_BallonView::Balloon;

constexpr float kSquash = 0.8f;
// The layer is scaled about its middle at y 512, so the 512 points above it on screen are 512 /
// 0.8 = 640 in the layer, and 512 + 640 = 1152.
constexpr float kScreenTop = 1152;  // the squashed screen's top edge, in layer points

// Runs the real balloon screen under a fixed seed and plays it with taps given in layer points.
// Tests either let the game's own schedule spawn balloons or call BallonAction() directly, then
// freeze a balloon by stopping its actions and move it to where a tap can reach it.
class BalloonTest : public mgtest::MinigameFixture {
protected:
    // The seed has to be set before start(), because a new game takes its run of balloons from it;
    // two starts under one seed give the same run.
    BalloonTest() { minigame::setFixedSeed(11); }
    // The seed outlives the fixture unless it is taken back here, and later tests would then run
    // on it.
    ~BalloonTest() override { minigame::setFixedSeed(std::nullopt); }

    Minigame_BallonView* start() {
        run(Minigame_BallonView::createScene());
        game = screen<Minigame_BallonView>();
        return game;
    }
    // A point on the balloon's body: it is anchored at the end of its string.
    void tapBalloon(const engine::Sprite* node) { tapLayer(node->position() + Vec2{0, 110}, kSquash); }
    // Spawns until a balloon of the kind comes; the new balloons stay where they spawn.
    const Balloon* spawnUntil(bool bad) {
        // The first four balloons are ordinary, so on a fresh game a bad one needs at least five
        // spawns. The limit keeps a game that never gives the wanted kind from hanging the test.
        for (int i = 0; i < 200; ++i) {
            game->BallonAction();
            // This points into the game's own list, so callers copy the node out before they spawn
            // or pop again.
            if (game->liveBalloons().back().bad == bad) return &game->liveBalloons().back();
        }
        return nullptr;
    }
    // ASSERT_NE needs a void function and leaves only this helper, not the test that called it.
    void popBad() {
        const Balloon* bad = spawnUntil(true);
        ASSERT_NE(bad, nullptr);
        // The rise must stop first, or its action would move the balloon off the spot set on the
        // next line.
        engine::stopAllActions(bad->node);
        bad->node->setPosition(384, 300);
        tapBalloon(bad->node);
        driver.advance(0.7);
    }
    Minigame_BallonView* game = nullptr;
};

TEST_F(BalloonTest, TheLivesDropInAndTheFirstBalloonComesFourAndAHalfSecondsLater) {
    start();
    EXPECT_FLOAT_EQ(game->scaleY(), kSquash);
    driver.advance(0.6);
    EXPECT_EQ(game->lifePanel()->position(), (Vec2{623, 917}));
    // 0.6 + 3.8 = 4.4 s is just short of the first spawn; the next 0.2 s passes 4.5.
    driver.advance(3.8);
    EXPECT_EQ(game->spawnCount(), 0);
    driver.advance(0.2);
    EXPECT_EQ(game->spawnCount(), 1);
    driver.advance(3);
    EXPECT_EQ(game->spawnCount(), 2);
    EXPECT_FLOAT_EQ(game->lifeIcon(1)->scaleX(), 1.0f);
}

TEST_F(BalloonTest, TheFirstFourAreOrdinaryAndLaterOnesAreBadOneTimeInThree) {
    start();
    int bad = 0, later = 0;
    for (int round = 0; round < 30; ++round) {
        // Each round needs a new game, since the four ordinary balloons come only at the start of
        // one.
        run(Minigame_BallonView::createScene());
        game = screen<Minigame_BallonView>();
        for (int i = 1; i <= 40; ++i) {
            game->BallonAction();
            const Balloon& b = game->liveBalloons().back();
            EXPECT_GE(b.node->position().x, 91);
            EXPECT_LE(b.node->position().x, 656);
            EXPECT_FLOAT_EQ(b.node->position().y, -250);
            if (i <= 4) {
                EXPECT_FALSE(b.bad) << "balloon " << i;
                // Left out of the ratio: counting them would pull the expected share down to 12 /
                // 40 = 0.3.
                continue;
            }
            ++later;
            bad += b.bad;
            // Each kind is numbered from its own count, read right after the spawn.
            EXPECT_EQ(b.number, b.bad ? game->badCount() : game->spawnCount());
        }
        // Takes effect with the next round's scene: round 0 runs on seed 11, round 1 on 100, round
        // 2 on 101.
        minigame::setFixedSeed(100 + round);
    }
    // 30 rounds of 36 balloons make 1080 samples, enough for a tolerance of 0.05, and the fixed
    // seeds give the same result on each run.
    EXPECT_NEAR(double(bad) / later, 1.0 / 3, 0.05);
}

TEST_F(BalloonTest, ABalloonRisesAtNineHundredPointsInFifteenSecondsAndLeavesOnlyOffScreen) {
    start();
    game->BallonAction();
    const engine::Sprite* node = game->liveBalloons().back().node;
    driver.advance(15);
    // It starts at y -250, and 900 points up from there is 650.
    EXPECT_NEAR(node->position().y, 650, 2);
    float lastY = node->position().y;
    // The node is read only while the list still holds it, so lastY ends as its height just before
    // the frame that removed it.
    while (!game->liveBalloons().empty() && game->liveBalloons().front().node == node) {
        lastY = node->position().y;
        driver.frames(1);
    }
    EXPECT_GE(lastY, kScreenTop - 2) << "removed while its bottom was still on screen";
    // The first balloon is ordinary, and letting it escape costs no life.
    EXPECT_EQ(game->livesLost(), 0);
}

TEST_F(BalloonTest, APopTakesOneBalloonBadBeforeOrdinaryAndLowestNumberFirst) {
    start();
    const Balloon* ordinary = spawnUntil(false);
    engine::Sprite* firstOrdinary = ordinary->node;
    engine::Sprite* secondOrdinary = spawnUntil(false)->node;
    engine::Sprite* bad = spawnUntil(true)->node;
    // All three are stacked on one point and held there, so a single tap hits them all and only
    // the game's own order decides which one goes.
    for (engine::Sprite* node : {firstOrdinary, secondOrdinary, bad}) {
        engine::stopAllActions(node);
        node->setPosition(300, 300);
    }
    tapBalloon(firstOrdinary);
    // Opacity 254 marks a balloon that has been popped and is on its way out.
    EXPECT_EQ(bad->opacity(), 254);
    EXPECT_EQ(firstOrdinary->opacity(), 255);
    EXPECT_EQ(game->livesLost(), 1);
    EXPECT_EQ(countAudio("effect BalloonPop.mp3"), 1);
    driver.advance(0.5);
    tapBalloon(firstOrdinary);
    EXPECT_EQ(firstOrdinary->opacity(), 254);
    EXPECT_EQ(secondOrdinary->opacity(), 255);
    // Tapping a balloon already on its way out does nothing more; the next goes.
    driver.advance(0.5);
    tapBalloon(secondOrdinary);
    EXPECT_EQ(secondOrdinary->opacity(), 254);
    driver.advance(1);
    EXPECT_EQ(countAudio("effect Wrong_SFX_6.mp3"), 1);
    // The popped nodes may be gone by now, so their pointers are compared but not followed.
    for (const Balloon& b : game->liveBalloons()) {
        EXPECT_NE(b.node, firstOrdinary);
        EXPECT_NE(b.node, bad);
    }
}

TEST_F(BalloonTest, TheThirdBadBalloonEndsTheGameAndOnlyThePopupButtonsAct) {
    installFullHost();
    start();
    driver.advance(2);
    popBad();
    EXPECT_EQ(game->lifeIcon(1)->opacity(), 255);
    popBad();
    EXPECT_FALSE(game->livesExhausted());
    // Spawned before the last life goes, so that an ordinary balloon is left to tap once the game
    // is over.
    const Balloon* ordinary = spawnUntil(false);
    engine::Sprite* leftOver = ordinary->node;
    popBad();
    EXPECT_TRUE(game->livesExhausted());
    EXPECT_TRUE(game->gameOverShown());
    const int spawned = game->spawnCount();
    // Longer than the 3 s in which another balloon would have come.
    driver.advance(4);
    EXPECT_EQ(game->spawnCount(), spawned) << "spawning stopped";
    EXPECT_EQ(game->gameOverLayer()->position(), (Vec2{0, 0}));

    // Moved to a clear spot, so an unchanged opacity means the tap was refused and not that it
    // missed.
    engine::stopAllActions(leftOver);
    leftOver->setPosition(600, 600);
    tapBalloon(leftOver);
    EXPECT_EQ(leftOver->opacity(), 255);

    // The game-over menu button, then the back key during its press: the game is left
    // with its exit prompt open.
    tapLayer({269, 355}, kSquash);
    driver.back();
    EXPECT_TRUE(isPopupOpen);
    EXPECT_TRUE(host.boxVisible);
    settle();
    EXPECT_NE(screen<Minigame_MainLevelScreen>(), nullptr);
    EXPECT_FALSE(isPopupOpen);
    EXPECT_FALSE(host.boxVisible) << "the box advertisement must not stay over the hub";
    EXPECT_TRUE(host.bannerVisible);
}

TEST_F(BalloonTest, ReplayStartsAFreshGame) {
    start();
    for (int i = 0; i < 3; ++i) popBad();
    // Gives the pop-up time to arrive before its button is tapped.
    driver.advance(1);
    Minigame_BallonView* over = game;
    tapLayer({496, 355}, kSquash);
    settle();
    Minigame_BallonView* fresh = screen<Minigame_BallonView>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, over);
    EXPECT_EQ(fresh->livesLost(), 0);
    EXPECT_FALSE(fresh->gameOverShown());
}

// The balloons a seed gives do not depend on what the player pops (each pop may toss the
// praise coin) nor on other draws from the engine's generator.
TEST_F(BalloonTest, ASeedReplaysTheSameBalloonsWhateverThePlayerPops) {
    auto balloons = [this](bool popping) {
        start();
        std::vector<std::tuple<std::string, float, bool>> seen;
        for (int i = 0; i < 30; ++i) {
            game->BallonAction();
            const Balloon& b = game->liveBalloons().back();
            // Recorded before the pop below moves the balloon, so both runs note the place where
            // it spawned.
            seen.emplace_back(b.node->imageName(), b.node->position().x, b.bad);
            // Only ordinary balloons are popped: three bad ones would end the game before the 30
            // rounds are done.
            if (popping && !b.bad) {
                // An extra draw in this run only. If spawning shared this generator, the two lists
                // would part from here on.
                engine::Random::shared().intInRange(0, 99);
                engine::stopAllActions(b.node);
                b.node->setPosition(384, 300);
                tapBalloon(b.node);  // two frames: all 30 rounds end before the spawning schedule starts
            }
        }
        return seen;
    };
    EXPECT_EQ(balloons(false), balloons(true));
}

}  // namespace
