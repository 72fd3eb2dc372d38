// The back spa's treatments, played with a finger through the touch dispatch. Positions,
// offsets, thresholds and waits are the level's own numbers, written here.
#include <array>

#include "action/action.h"
#include "app/game_state.h"
#include "backspa_fixture.h"
#include "common/hand_indication.h"

namespace {

using namespace backspatest;

// Design points from the level's description.
constexpr Vec2 kCreamTool{260, 134};
constexpr Vec2 kTowelTool{502, 102};
constexpr Vec2 kPopupOpener{258, 102};
constexpr Vec2 kStonesTool{510, 92};
constexpr Vec2 kCreamStampOffset{-60, -100};
constexpr Vec2 kTowelStampOffset{-20, 20};
constexpr Vec2 kPopupTools[] = {{162, 136}, {392, 58}, {608, 54}, {386, 66}};
constexpr Vec2 kPimples[] = {{288, 716}, {290, 516}, {292, 266}, {550, 702}, {524, 270}};
constexpr Vec2 kStones[] = {{382, 524}, {386, 460}, {386, 390}, {384, 318}};
constexpr Vec2 kCheckpoints[] = {
    {302, 526}, {344, 542}, {388, 546}, {434, 544}, {474, 530}, {302, 488}, {348, 496},
    {392, 500}, {432, 500}, {478, 490}, {306, 446}, {358, 450}, {408, 450}, {462, 450},
    {306, 400}, {366, 400}, {414, 404}, {458, 398}, {314, 354}, {366, 362}, {408, 356},
    {454, 356}, {328, 314}, {382, 322}, {426, 316}, {462, 308}, {344, 284}, {398, 284},
};

void expectAt(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01);
    EXPECT_NEAR(actual.y, expected.y, 0.01);
}

class BackSpa : public BackSpaFixture {
protected:
    // Rubs with the finger along the checkpoints (moves of 2 points, so each event's last
    // stamp lands about a point ahead of the finger's previous point, plus the offset),
    // checking after every event that the tool completes exactly when 25 are covered.
    // Returns where the finger stopped.
    Vec2 rubUntilDone(Vec2 from, Vec2 stampOffset, int nextTool) {
        Vec2 at = from;
        for (Vec2 checkpoint : kCheckpoints) {
            const Vec2 to = checkpoint - stampOffset;
            const int n = std::max(1, static_cast<int>(at.distance(to) / 2));
            for (int i = 1; i <= n; ++i) {
                const int before = covered();
                std::array<bool, 28> wasCovered{};
                for (int k = 1; k <= 28; ++k) wasCovered[k - 1] = view->checkpoint(k)->opacity() == 254;
                move(at + (to - at) * (static_cast<float>(i) / n));
                if (view->panelTool(nextTool)->opacity() == 255) {
                    // The completing move covered what the dot's box met at its last stamp.
                    int newly = 0;
                    for (int k = 1; k <= 28; ++k) {
                        const bool met = view->brushDot()->boundingBox().intersects(view->checkpoint(k)->boundingBox());
                        newly += !wasCovered[k - 1] && met ? 1 : 0;
                    }
                    EXPECT_LT(before, 25);
                    EXPECT_GE(before + newly, 25);
                    return at + (to - at) * (static_cast<float>(i) / n);
                }
                EXPECT_LT(covered(), 25);
                EXPECT_EQ(view->coverCount(), covered());
            }
            at = to;
        }
        ADD_FAILURE() << "the rubbing never completed, " << covered() << " covered";
        return at;
    }
    // To a pimple (the tool 70 above the finger) along a lane at x 420, clear of the others.
    void aroundTo(Vec2 from, Vec2 to) {
        slide(from, {420, from.y}, 4);
        slide({420, from.y}, {420, to.y}, 4);
        slide({420, to.y}, to, 4);
    }
    bool popupToolReady(int n) const {
        return view->popupOpen() && view->popupTool(n)->opacity() == 255 && view->popupTool(n)->isVisible() &&
               view->popupTool(n)->position().distance(kPopupTools[n - 1]) < 0.5f &&
               !engine::isRunningAnyAction(view->popupTool(n));
    }
};

TEST_F(BackSpa, TheCreamCoversTheBackThenTheTowelNeeds25NewCheckpoints) {
    start();
    EXPECT_EQ(view->panelTool(1)->opacity(), 255);
    EXPECT_EQ(view->panelTool(2)->opacity(), 254);
    down(kCreamTool);
    EXPECT_EQ(view->currentTool(), BackSpaView::kCream);
    EXPECT_TRUE(view->creamBaked());
    EXPECT_TRUE(view->mask()->isVisible());
    expectAt(view->useTool(1)->position(), kCreamTool + Vec2(0, 70));
    move(kCreamTool + Vec2(10, 10));
    expectAt(view->useTool(1)->position(), kCreamTool + Vec2(-20, -40));  // the touch + (-30, -50)

    const Vec2 end = rubUntilDone(kCreamTool + Vec2(10, 10), kCreamStampOffset, 2);
    EXPECT_EQ(view->panelTool(1)->opacity(), 254);
    EXPECT_EQ(view->coverCount(), 0);
    EXPECT_EQ(covered(), 0);  // all 28 back to untouched for the towel
    EXPECT_FALSE(view->useTool(1)->isVisible());
    EXPECT_EQ(view->toolStep(), 2);
    up(end);

    down(kTowelTool);
    EXPECT_TRUE(view->towelBaked());
    EXPECT_FALSE(view->dirt()->isVisible());
    EXPECT_FALSE(view->mask()->isVisible());
    move(kTowelTool + Vec2(0, 4));
    EXPECT_FALSE(view->panelTool(2)->isVisible());
    expectAt(view->useTool(2)->position(), kTowelTool + Vec2(0, 74));
    const Vec2 towelEnd = rubUntilDone(kTowelTool + Vec2(0, 4), kTowelStampOffset, 3);
    EXPECT_EQ(view->panelTool(2)->opacity(), 254);
    EXPECT_TRUE(view->panelTool(2)->isVisible());
    EXPECT_FALSE(view->useTool(2)->isVisible());
    up(towelEnd);

    // Half a second later the first two tools leave and the next two come in over 0.5 s.
    driver.advance(1.05);
    EXPECT_EQ(view->panelTool(1)->position(), kCreamTool + Vec2(-1200, 0));
    EXPECT_EQ(view->panelTool(2)->position(), kTowelTool + Vec2(-1200, 0));
    EXPECT_EQ(view->panelTool(3)->position(), kPopupOpener);
    EXPECT_EQ(view->panelTool(4)->position(), kStonesTool);
    EXPECT_EQ(view->panelTool(3)->opacity(), 255);
    EXPECT_EQ(view->panelTool(4)->opacity(), 254);
}

TEST_F(BackSpa, AMoveTooShortToStampCoversNothing) {
    start();
    down(kCreamTool);
    const Vec2 over = kCheckpoints[10] - kCreamStampOffset;
    slide(kCreamTool, over, 2);
    const int rubbed = view->coverCount();
    ASSERT_GT(rubbed, 0);
    // The cream stamps only beyond 1 point: a move of exactly 1 draws and covers nothing.
    const Vec2 dot = view->brushDot()->position();
    move(over + Vec2(0, 1));
    EXPECT_EQ(view->brushDot()->position(), dot);
    move(over + Vec2(1.5f, 1));
    expectAt(view->brushDot()->position(), over + Vec2(1.5f, 1) + kCreamStampOffset);
}

TEST_F(BackSpa, TheTowelsFirstTinyMoveDoesNotSweepWhereTheCreamStopped) {
    start();
    down(kCreamTool);
    const Vec2 end = rubUntilDone(kCreamTool, kCreamStampOffset, 2);
    up(end);
    // The dot still lies where the cream's last stamp was, over the back.
    const Vec2 dot = view->brushDot()->position();
    ASSERT_GT(dot.y, 250);
    ASSERT_EQ(covered(), 0);

    down(kTowelTool);
    move(kTowelTool + Vec2(0.5f, 0));  // under a point: no stamp
    EXPECT_EQ(covered(), 0);
    EXPECT_EQ(view->coverCount(), 0);
    EXPECT_EQ(view->brushDot()->position(), dot);
    move(kTowelTool + Vec2(1.5f, 0));  // exactly 1 point on: one stamp, at the touch + (-20, 20)
    expectAt(view->brushDot()->position(), kTowelTool + Vec2(1.5f, 0) + kTowelStampOffset);
}

TEST_F(BackSpa, TheCanvasCoversTheLowerBackAndEverythingTheRubbingChangesLiesInIt) {
    start();
    const engine::Rect canvas = view->backCanvas()->boundingBox();
    EXPECT_EQ(canvas.minX(), 0);
    EXPECT_EQ(canvas.minY(), 0);
    EXPECT_EQ(canvas.maxX(), 1024);
    EXPECT_EQ(canvas.maxY(), 768);
    for (const engine::Sprite* changing : {view->dirt(), view->pimples(), view->mask()}) {
        SCOPED_TRACE(changing->imageName());
        EXPECT_LE(changing->boundingBox().maxY(), 768);
        EXPECT_GE(changing->boundingBox().minY(), 0);
    }
}

TEST_F(BackSpa, ThePopupsToolsTakeTouchesOnlyOnceItIsFullyOpen) {
    start();
    playUntil([&] { return view->panelTool(3)->opacity() == 255 && view->panelTool(3)->position() == kPopupOpener; },
              "the close-up tool");
    // The tap that opens the close-up lands where its first tool will be once open.
    view->panelTool(3)->setPosition(kPopupTools[0]);
    driver.tap(world(kPopupTools[0]));
    ASSERT_NE(view->pimplePopup(), nullptr);
    EXPECT_EQ(view->panelTool(3)->opacity(), 254);
    EXPECT_EQ(view->popupTool(), 0);

    driver.advance(0.5);  // still growing (1 s, back-out)
    EXPECT_FALSE(view->popupOpen());
    down(kPopupTools[0]);
    EXPECT_EQ(view->popupTool(), 0);
    up(kPopupTools[0]);

    driver.advance(0.55);
    EXPECT_TRUE(view->popupOpen());
    down(kPopupTools[0]);
    EXPECT_EQ(view->popupTool(), 1);
    // Released in hand, the tool goes back to the tray; the close-up stays open.
    move(kPopupTools[0] + Vec2(0, 20));
    EXPECT_FALSE(view->popupTool(1)->isVisible());
    EXPECT_TRUE(view->popupUseTool(1)->isVisible());
    up(kPopupTools[0] + Vec2(0, 20));
    EXPECT_EQ(view->popupTool(), 0);
    EXPECT_TRUE(view->popupTool(1)->isVisible());
    EXPECT_FALSE(view->popupUseTool(1)->isVisible());
    EXPECT_TRUE(view->popupOpen());
}

TEST_F(BackSpa, EachPimpleToolTreatsOnlyWhatTheToolBeforeHasDoneAndEachPimpleOnce) {
    start();
    playUntil([&] { return popupToolReady(1); }, "the mist");
    // The mist reaches 50 right of and 160 above the finger.
    down(kPopupTools[0]);
    for (Vec2 pimple : kPimples) slide(kPopupTools[0], pimple - Vec2(50, 160), 4);
    EXPECT_EQ(view->popupCount(1), 5);
    up(kPimples[4] - Vec2(50, 160));
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(view->popupPimple(k)->opacity(), 254);
    EXPECT_EQ(view->popupTool(2)->opacity(), 255);

    // A pimple the mist had missed is not popped; the swab reaches 160 above the finger.
    view->popupPimple(3)->setOpacity(255);
    down(kPopupTools[1]);
    slide(kPopupTools[1], kPimples[2] - Vec2(0, 160), 4);
    EXPECT_EQ(view->popupCount(2), 0);
    EXPECT_EQ(view->popupPimple(3)->imageName(), "BackSpa_Pimple1.png");
    slide(kPimples[2] - Vec2(0, 160), kPimples[1] - Vec2(0, 160), 4);
    EXPECT_EQ(view->popupCount(2), 1);
    EXPECT_EQ(view->popupPimple(2)->opacity(), 253);
    EXPECT_EQ(view->popupPimple(2)->imageName(), "BackSpa_Pimple2.png");
    EXPECT_EQ(countAudio("effect pimple remove.mp3"), 1);
    up(kPimples[1] - Vec2(0, 160));
    view->popupPimple(3)->setOpacity(254);
    down(kPopupTools[1]);
    for (int k : {0, 2, 3, 4}) slide(kPopupTools[1], kPimples[k] - Vec2(0, 160), 4);
    EXPECT_EQ(view->popupCount(2), 5);
    up(kPimples[4] - Vec2(0, 160));

    // Ice: one pimple a drag, each pimple once; the cube in hand stands 70 above the finger.
    // The way to pimple 1 goes round the others.
    const auto iceToFirstPimple = [&] { aroundTo(kPopupTools[2], kPimples[0] - Vec2(0, 70)); };
    ASSERT_EQ(view->popupTool(3)->opacity(), 255);
    down(kPopupTools[2]);
    iceToFirstPimple();
    EXPECT_EQ(view->popupCount(3), 1);
    EXPECT_EQ(view->popupTool(), 0);
    EXPECT_TRUE(view->tool3Mark(1)->isVisible());
    EXPECT_FALSE(view->popupTool(3)->isVisible());
    up(kPimples[0] - Vec2(0, 70));
    EXPECT_FALSE(view->popupTool(3)->isVisible());  // back only when the cube has left
    driver.advance(2.0);
    EXPECT_EQ(view->popupPimple(1)->opacity(), 100);
    driver.advance(0.95);  // 2.5 s, then 0.4 s away
    EXPECT_TRUE(view->popupTool(3)->isVisible());
    down(kPopupTools[2]);
    iceToFirstPimple();
    EXPECT_EQ(view->popupCount(3), 1);  // pimple 1 is cooled already
    EXPECT_EQ(view->popupTool(), 3);
    up(kPimples[0] - Vec2(0, 70));
}

TEST_F(BackSpa, ThePlastersCloseThePopupAndTheStonesGoOnInOrder) {
    start();
    playUntil([&] { return popupToolReady(4); }, "the plasters");
    down(kPopupTools[3]);
    aroundTo(kPopupTools[3], kPimples[1] - Vec2(0, 70));
    EXPECT_EQ(view->popupCount(4), 1);
    EXPECT_EQ(view->tool4Mark(2)->opacity(), 254);
    up(kPimples[1] - Vec2(0, 70));
    // The same mark again: it is placed already.
    down(kPopupTools[3]);
    aroundTo(kPopupTools[3], kPimples[1] - Vec2(0, 70));
    EXPECT_EQ(view->popupCount(4), 1);
    up(kPimples[1] - Vec2(0, 70));
    for (int k : {0, 2, 3, 4}) {
        down(kPopupTools[3]);
        aroundTo(kPopupTools[3], kPimples[k] - Vec2(0, 70));
        up(kPimples[k] - Vec2(0, 70));
    }
    EXPECT_EQ(view->popupCount(4), 5);
    EXPECT_FALSE(view->pimples()->isVisible());
    EXPECT_EQ(view->panelTool(4)->opacity(), 254);
    driver.advance(2.5 + 0.3 + 0.05);
    EXPECT_EQ(view->pimplePopup()->scaleX(), 0);
    EXPECT_EQ(view->panelTool(4)->opacity(), 255);

    // The ring marks the next place; a stone dropped on a later place stays in the hand.
    down(kStonesTool);
    EXPECT_EQ(view->currentTool(), BackSpaView::kStones);
    EXPECT_NEAR(BackSpa_Hint->ring()->position().x, kStones[0].x, 0.01);
    slide(kStonesTool, kStones[2] - Vec2(0, 70), 4);
    EXPECT_EQ(view->placedCount(), 0);
    slide(kStones[2] - Vec2(0, 70), kStones[0] - Vec2(0, 70), 4);
    EXPECT_EQ(view->placedCount(), 1);
    EXPECT_EQ(view->backPiece(1)->opacity(), 255);
    EXPECT_EQ(view->dragPiece()->imageName(), "BackSpa_PanelTool4_2.png");
    up(kStones[0] - Vec2(0, 70));
    for (int k = 1; k < 4; ++k) {
        down(kStonesTool);
        // Step by step, so that the clock is read at the event that places the stone.
        const Vec2 to = kStones[k] - Vec2(0, 70);
        for (int i = 1; i <= 60 && view->placedCount() == k; ++i) move(kStonesTool + (to - kStonesTool) * (i / 60.0f));
        up(to);
    }
    EXPECT_EQ(view->placedCount(), 4);
    EXPECT_EQ(view->panelTool(4)->opacity(), 254);
    driver.advance(3.85);  // the placing move and the lift took two frames of the 4 s
    EXPECT_FALSE(view->nextButton()->isVisible());
    EXPECT_LT(view->backPiece(1)->opacity(), 255);  // fading since 3 s, over 2 s
    driver.advance(0.2);
    EXPECT_TRUE(view->nextButton()->isVisible());
    driver.advance(1.0);
    EXPECT_EQ(view->backPiece(4)->opacity(), 0);
}

}  // namespace
