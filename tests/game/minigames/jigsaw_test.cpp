// The jigsaw: the shuffle and its seed, the tray filling four at a time, right and wrong
// drops, the locks, a cancelled drag, and the finished picture leading back to the hub.
#include <set>

#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/jigsaw/jigsaw_view10.h"
#include "minigames/minigame_common.h"
#include "app/player_options.h"
#include "minigame_fixture.h"

namespace {

using engine::Vec2;

// The layer is drawn at this vertical scale, so a layer point must pass through at() before it is
// touched. The slot at y 60, for example, is pressed at screen y 512 + 0.7 * (60 - 512) = 195.6,
// with x unchanged.
constexpr float kSquash = 0.7f;
// Indexed by piece number minus one, in rows of three from the top left: piece 1 belongs at (209,
// 851) and piece 12 at (600, 331).
constexpr Vec2 kHomes[12] = {{209, 851}, {390, 823}, {566, 850}, {178, 669}, {390, 668}, {599, 668},
                             {209, 484}, {388, 483}, {568, 484}, {178, 331}, {388, 302}, {600, 331}};
// A piece is picked up here by its slot, so a test has to ask pieceInSlot which piece lies there
// before choosing the home to drop it on.
constexpr Vec2 kSlots[4] = {{148, 60}, {312, 55}, {461, 60}, {628, 61}};

class JigsawTest : public mgtest::MinigameFixture {
protected:
    // The seed is shared by the whole process: it is pinned before a scene is built, so each build
    // deals the same order, and the destructor releases it for later tests.
    JigsawTest() { minigame::setFixedSeed(42); }
    ~JigsawTest() override { minigame::setFixedSeed(std::nullopt); }

    // The picture number is set before the scene is created, since the piece images are named
    // after it. The 1.2 s lets all four thumbs fade in, the last of which starts late. Each call
    // points view at the new scene.
    Jigsaw_View10* start(int picture = 1) {
        WhichMG_SubItm = picture;
        run(Jigsaw_View10::createScene());
        view = screen<Jigsaw_View10>();
        driver.advance(1.2);
        return view;
    }
    // The piece offered in tray slot s (0 to 3) of the current pass.
    int pieceInSlot(int pass, int s) const { return view->pieceOrder()[pass * 4 + s] + 1; }
    Vec2 at(Vec2 layerPoint) const { return onScreen(layerPoint, kSquash); }
    // The wait after the lift outlasts the lock that follows a drop, so calls can follow one
    // another without a press being ignored.
    void dragPiece(Vec2 from, Vec2 to) {
        driver.drag({at(from), at(to)}, 12);
        driver.advance(0.7);
    }

    Jigsaw_View10* view = nullptr;
};

TEST_F(JigsawTest, TheShuffleIsAPermutationTheSameForASeedAndDifferentAcrossSeeds) {
    std::set<Jigsaw_View10::Order> orders;
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        const Jigsaw_View10::Order order = Jigsaw_View10::shuffledOrder(seed);
        EXPECT_EQ(order, Jigsaw_View10::shuffledOrder(seed));
        // Twelve distinct numbers with lowest 0 and highest 11 can only be 0 to 11 once each. The
        // size is asserted first because begin() and rbegin() may not be read on an empty set.
        std::set<int> pieces(order.begin(), order.end());
        ASSERT_EQ(pieces.size(), 12u);
        EXPECT_EQ(*pieces.begin(), 0);
        EXPECT_EQ(*pieces.rbegin(), 11);
        orders.insert(order);
    }
    // Twelve pieces have about 479 million orders, so a thousand seeds should hardly ever collide;
    // ten repeats are still tolerated.
    EXPECT_GE(orders.size(), 990u);
}

TEST_F(JigsawTest, TheClockSeedIsReducedToTheGeneratorsRange) {
    struct Case {
        std::uint64_t raw;
        std::uint32_t seed;
    };
    // The raw value is cut to 32 bits, then taken modulo 2147483647, and a 0 becomes 1. The case
    // 2^32 + 7 shows the cut comes first: it gives 7, while the modulo alone would give 9.
    // 0xffffffff is twice the modulus plus 1, hence 1.
    const Case cases[] = {
        {0, 1}, {2147483647, 1}, {5, 5}, {2147483648ull, 1}, {(1ull << 32) + 7, 7}, {0xffffffffull, 1},
    };
    for (const Case c : cases) EXPECT_EQ(minigame::minimalStandardSeed(c.raw), c.seed) << c.raw;
}

TEST_F(JigsawTest, BuildsWithoutASeedAlmostAlwaysShuffleDifferently) {
    // Undoes the constructor's seed, without which all five builds would be identical.
    minigame::setFixedSeed(std::nullopt);
    std::set<Jigsaw_View10::Order> orders;
    for (int i = 0; i < 5; ++i) {
        run(Jigsaw_View10::createScene());
        orders.insert(screen<Jigsaw_View10>()->pieceOrder());
    }
    EXPECT_GE(orders.size(), 4u) << "builds within the same second must not share an order";
}

TEST_F(JigsawTest, TheTrayOffersTheFirstFourShuffledPiecesOneAfterAnother) {
    // The scene is run without start(), whose 1.2 s wait would skip the moment when the first
    // thumb is fading in and the fourth has not begun.
    WhichMG_SubItm = 2;
    run(Jigsaw_View10::createScene());
    view = screen<Jigsaw_View10>();
    EXPECT_FLOAT_EQ(view->scaleY(), kSquash);
    EXPECT_FLOAT_EQ(view->background()->scaleY(), 1.2f);
    EXPECT_EQ(view->targetPiece(5)->imageName(), "JigsawView10_UseItms_2_5.png");
    driver.advance(0.05);
    EXPECT_GT(view->thumb(pieceInSlot(0, 0))->opacity(), 0);
    EXPECT_EQ(view->thumb(pieceInSlot(0, 3))->opacity(), 0) << "the fourth waits 0.3 s";
    driver.advance(1);
    for (int s = 0; s < 4; ++s) {
        const engine::Sprite* thumb = view->thumb(pieceInSlot(0, s));
        EXPECT_EQ(thumb->opacity(), 255);
        EXPECT_EQ(thumb->position(), kSlots[s]);
    }
    // Entries 4 to 11 of the order belong to the second and third trays and stay hidden until the
    // tray is refilled.
    for (int s = 0; s < 8; ++s) EXPECT_EQ(view->thumb(view->pieceOrder()[4 + s] + 1)->opacity(), 0);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(view->targetPiece(k)->position(), kHomes[k - 1]);
        EXPECT_FALSE(view->targetPiece(k)->isVisible());
    }
}

TEST_F(JigsawTest, ARightDropSnapsInAndAWrongOneFliesBack) {
    start();
    const int first = pieceInSlot(0, 0);
    // Any number but the first piece's own will do, so 2 stands in only when the first piece is 1.
    const int other = first == 1 ? 2 : 1;
    // Onto another piece's place: wrong, even though that place is empty.
    dragPiece(kSlots[0], kHomes[other - 1]);
    EXPECT_EQ(countAudio("effect Panel Exit.mp3"), 1);
    EXPECT_TRUE(view->thumb(first)->isVisible());
    EXPECT_EQ(view->thumb(first)->position(), kSlots[0]);
    EXPECT_FALSE(view->targetPiece(first)->isVisible());

    // Starting from the slot again works only if the piece really flew back. The drop is 30 right
    // and 20 below the exact home, so it also needs the snap's tolerance.
    dragPiece(kSlots[0], kHomes[first - 1] + Vec2{30, -20});
    EXPECT_EQ(countAudio("effect Success.mp3"), 1);
    EXPECT_TRUE(view->targetPiece(first)->isVisible());
    EXPECT_FALSE(view->thumb(first)->isVisible());
    EXPECT_EQ(view->placedCount(), 1);
    EXPECT_FLOAT_EQ(view->targetPiece(first)->scaleX(), 1.0f);
}

TEST_F(JigsawTest, TouchesInTheLockAfterADropAreIgnored) {
    start();
    const int first = pieceInSlot(0, 0), second = pieceInSlot(0, 1);
    driver.drag({at(kSlots[0]), at(kHomes[first - 1])}, 12);
    // dragPiece would wait 0.7 s and let the lock run out; here the second press comes after only
    // 0.3 s.
    driver.advance(0.3);
    driver.drag({at(kSlots[1]), at(kHomes[second - 1])}, 40);
    driver.advance(0.7);
    EXPECT_FALSE(view->targetPiece(second)->isVisible());
    EXPECT_TRUE(view->thumb(second)->isVisible());
}

TEST_F(JigsawTest, ACancelledDragPutsThePieceBackSoThePuzzleCanBeFinished) {
    start();
    const int first = pieceInSlot(0, 0);
    driver.touchDown(at(kSlots[0]));
    driver.touchMove(at({300, 300}));
    // The cancel goes straight to the dispatcher, for the same finger and place, so the drag ends
    // without a lift and must not count as a drop.
    engine::EventDispatcher::shared().touchCancelled(0, at({300, 300}));
    driver.advance(0.8);
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->thumb(first)->isVisible());
    dragPiece(kSlots[0], kHomes[first - 1]);
    EXPECT_EQ(view->placedCount(), 1);
}

TEST_F(JigsawTest, FourPiecesRefillTheTrayAndTwelveFinishThePictureAndReturnToTheHub) {
    start(3);
    for (int pass = 0; pass < 3; ++pass) {
        for (int s = 0; s < 4; ++s) {
            if (pass > 0 && s == 0) {
                EXPECT_EQ(view->thumb(pieceInSlot(pass, 0))->opacity(), 255) << "refilled for pass " << pass;
            }
            // Pass 2, slot 1 reads entry 2 * 4 + 1 = 9 of the order, and adds 1 to get the piece
            // number that selects the home.
            dragPiece(kSlots[s], kHomes[pieceInSlot(pass, s) - 1]);
        }
        // Gives the refill time to fade in before the next pass presses slot 0; after the last
        // pass it lets the full picture come in.
        driver.advance(1.2);
    }
    EXPECT_EQ(view->placedCount(), 12);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
    EXPECT_EQ(view->fullPicture()->opacity(), 255);
    settle(2);
    EXPECT_NE(screen<Minigame_MainLevelScreen>(), nullptr);
}

TEST_F(JigsawTest, PickingUpAPieceSaysItsNameOnceAVisit) {
    start();
    const int first = pieceInSlot(0, 0), second = pieceInSlot(0, 1);
    dragPiece(kSlots[0], kHomes[first - 1]);
    EXPECT_EQ(countAudio("effect Name_Puzzle_Piece.mp3"), 1);
    // The first piece's praise waits for the name (1.3 s from the pick), then talks 1.3 s.
    driver.advance(3);
    dragPiece(kSlots[1], kHomes[second - 1]);
    EXPECT_EQ(view->placedCount(), 2);
    EXPECT_EQ(countAudio("effect Name_Puzzle_Piece.mp3"), 1) << "one name for every piece, once";

    start();  // a new visit
    // The piece numbers from the first visit still hold because the fixed seed deals the same
    // order again. The audio count runs on across visits, so the total becomes 2.
    dragPiece(kSlots[0], kHomes[first - 1]);
    EXPECT_EQ(countAudio("effect Name_Puzzle_Piece.mp3"), 2);
}

TEST_F(JigsawTest, WithoutAHeldFingerATapTakesAPieceAndATapPutsItDown) {
    playerOptions.noDrag = true;
    start();
    const int first = pieceInSlot(0, 0);
    driver.tap(at(kSlots[0]));
    EXPECT_TRUE(view->isDragging()) << "the tap's lift does not drop the piece";
    // Ten even steps carry the piece with no finger down. Dividing by 10.0f matters: an integer
    // division would stay at 0 until the last step.
    for (int i = 1; i <= 10; ++i) driver.hover(at(kSlots[0] + (kHomes[first - 1] - kSlots[0]) * (i / 10.0f)));
    EXPECT_TRUE(view->isDragging());
    driver.tap(at(kHomes[first - 1]));
    driver.advance(0.7);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->placedCount(), 1);

    // A press dragged away is put down where it lifts, as with a held finger.
    const int second = pieceInSlot(0, 1);
    dragPiece(kSlots[1], kHomes[second - 1]);
    EXPECT_EQ(view->placedCount(), 2);
}

}  // namespace
