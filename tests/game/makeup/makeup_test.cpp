// The make-up on the real assets: its face, strip and cabinet as they are built, the locks,
// taps and drags, what a pick puts on the face and leaves for the dress-up, the sounds and
// the ending. Positions, sizes and waits are the level's own numbers, written here.
#include <array>

#include "action/action.h"
#include "activities/makeup/makeup_view.h"
#include "app/game_state.h"
#include "common/hand_indication.h"
#include "../support/game_test.h"
#include "../support/left_hand.h"

namespace {

using engine::Vec2;

struct FacePlace {
    Vec2 position;
    int z;
    bool shownAtStart;
};
constexpr std::array<FacePlace, 8> kFace = {{
    {{373, 509}, 3, true}, {{380, 384}, 2, true}, {{381, 521}, 0, true}, {{381, 531}, 2, true},
    {{384, 537}, 1, false}, {{382, 438}, 1, false}, {{386, 383}, 4, false}, {{382, 485}, 1, false},
}};
constexpr std::array<float, 8> kButtonX = {174, 444, 774, 1074, 1294, 1574, 1854, 2134};
constexpr std::array<float, 8> kButtonDrop = {40, 20, 10, 10, 35, 20, 70, 50};
constexpr Vec2 kPanelRest{73, 627};
constexpr Vec2 kPanelAway{-427, 627};

class MakeUpTest : public gvtest::GameTest {
protected:
    MakeUpTest() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        WhichCharacter = 2;
    }

    void start() {
        run(MakeUpView::createScene());
        view = screen<MakeUpView>();
        ASSERT_NE(view, nullptr);
    }

    // A category button's centre on the screen, with the strip scrolled to show it.
    Vec2 buttonOnScreen(int k) {
        engine::ScrollView* strip = view->toolStrip();
        const float x = kButtonX[k - 1];
        strip->setContentOffset({std::min(0.0f, 384 - x), 0});
        const float bottom = strip->viewSize().height / 2 - kButtonDrop[k - 1];
        const float height = view->categoryButton(k)->contentSize().height;
        return strip->container()->convertToWorldSpace({x, bottom + height / 2});
    }
    // An item's centre on the screen, the list at rest at its bottom end.
    Vec2 itemOnScreen(int k, int n) {
        const bool tall = k == 1 || k == 4;
        const float y = (tall ? 2450.0f : 1500.0f) - (tall ? 260.0f : 160.0f) * (n - 1);
        const float x = (view->sidePanel()->contentSize().width - 20) / 2 + 5;
        return view->itemList()->container()->convertToWorldSpace({x, y});
    }
    void waitOutLocks() {
        for (int i = 0; i < 600 && engine::isRunningAnyAction(view->background()); ++i) driver.frames(1);
    }
    void openCategory(int k) {
        waitOutLocks();
        driver.tap(buttonOnScreen(k));
        ASSERT_EQ(view->currentCategory(), k);
        waitOutLocks();
    }
    // Opens the category and taps item n (one of the three the list shows at rest).
    void pick(int k, int n) {
        openCategory(k);
        driver.tap(itemOnScreen(k, n));
    }

    MakeUpView* view = nullptr;
};

TEST_F(MakeUpTest, BuildsTheFaceStripAndCabinetWhereTheyBelong) {
    start();
    for (int k = 1; k <= 8; ++k) {
        const engine::Sprite* item = view->faceItem(k);
        EXPECT_EQ(item->position(), kFace[k - 1].position) << k;
        EXPECT_EQ(item->localZOrder(), kFace[k - 1].z) << k;
        EXPECT_EQ(item->isVisible(), kFace[k - 1].shownAtStart) << k;
        EXPECT_EQ(item->opacity(), 254) << k;
        EXPECT_EQ(item->imageName(), engine::log::format("MK_UseItems_%d_1.png", k));
    }
    EXPECT_EQ(view->character()->imageName(), "MK_Character_2.png");
    EXPECT_EQ(view->bottomPanel()->position(), Vec2(384, 105 - 130));
    EXPECT_EQ(view->sidePanel()->position(), kPanelAway);
    EXPECT_FLOAT_EQ(view->toolStrip()->viewSize().width, 768);
    EXPECT_FLOAT_EQ(view->toolStrip()->innerContainerSize().width, 2500);
    EXPECT_FLOAT_EQ(view->toolStrip()->contentOffset().x, 768 - 2500);  // starts at its right end
    EXPECT_FALSE(view->toolStrip()->isTouchEnabled());
    EXPECT_FLOAT_EQ(view->itemList()->viewSize().height, 448);
    EXPECT_EQ(view->spider(1)->position(), Vec2(700, 1150));
    EXPECT_FLOAT_EQ(view->spider(2)->scaleX(), 0);
    EXPECT_EQ(countHost("CallAdmobAdsNative"), 1);

    // The entry: the strip scrolls to its left end over 1 s and takes touches after 1.05 s.
    driver.advance(0.9);
    EXPECT_LT(view->toolStrip()->contentOffset().x, -100);
    EXPECT_FALSE(view->toolStrip()->isTouchEnabled());
    driver.advance(0.2);
    EXPECT_NEAR(view->toolStrip()->contentOffset().x, 0, 0.5);
    EXPECT_TRUE(view->toolStrip()->isTouchEnabled());
}

TEST_F(MakeUpTest, ACategoryBringsTheCabinetInWithItsOwnList) {
    start();
    driver.advance(1.0);
    driver.tap(buttonOnScreen(1));
    EXPECT_EQ(view->currentCategory(), 0) << "the 1.2 s lock after building";
    driver.advance(0.3);

    driver.tap(buttonOnScreen(1));
    ASSERT_EQ(view->currentCategory(), 1);
    EXPECT_EQ(view->categoryButton(1)->opacity(), 254);
    EXPECT_EQ(countAudio("effect Tool Entry & Exit 1.mp3"), 1);
    EXPECT_FLOAT_EQ(view->itemList()->innerContainerSize().height, 2600);
    EXPECT_FLOAT_EQ(view->itemButton(1)->position().y, 2450);
    EXPECT_FLOAT_EQ(view->itemButton(10)->position().y, 2450 - 9 * 260);
    EXPECT_FLOAT_EQ(view->itemButton(4)->position().x, (view->sidePanel()->contentSize().width - 20) / 2 + 5);
    EXPECT_EQ(view->itemButton(7)->imageName(), "MK_SubTool_1_7.png");
    driver.advance(0.55);
    EXPECT_EQ(view->sidePanel()->position(), kPanelRest);
    EXPECT_FALSE(view->itemList()->isTouchEnabled());
    driver.advance(2.1);
    EXPECT_TRUE(view->itemList()->isTouchEnabled());
    EXPECT_NEAR(view->itemList()->contentOffset().y, 0, 0.5) << "settled at its bottom end";

    // The current category's button again does nothing; another swaps the list.
    waitOutLocks();
    driver.tap(buttonOnScreen(1));
    EXPECT_FALSE(engine::isRunningAnyAction(view->background()));
    driver.tap(buttonOnScreen(6));
    ASSERT_EQ(view->currentCategory(), 6);
    EXPECT_EQ(view->categoryButton(1)->opacity(), 255);
    driver.frames(2);
    EXPECT_EQ(view->sidePanel()->position(), kPanelAway) << "jumps out at once";
    EXPECT_EQ(view->itemButton(3)->imageName(), "MK_SubTool_6_3.png");
    EXPECT_FLOAT_EQ(view->itemList()->innerContainerSize().height, 1600);
    EXPECT_FLOAT_EQ(view->itemButton(2)->position().y, 1500 - 160);
    driver.advance(1.05);
    EXPECT_EQ(view->sidePanel()->position(), kPanelRest) << "back after 0.5 s and a 0.5 s move";
    EXPECT_EQ(countAudio("effect Tool Entry & Exit 1.mp3"), 3);
}

TEST_F(MakeUpTest, APickPutsTheItemOnTheFaceAndKeepsItForTheDressUp) {
    start();
    MaintainMKToDP.fill(-1);
    pick(2, 9);
    const engine::Sprite* lips = view->faceItem(2);
    EXPECT_EQ(lips->imageName(), "MK_UseItems_2_9.png");
    EXPECT_EQ(lips->opacity(), 255);
    EXPECT_EQ(MaintainMKToDP[2], 9);
    for (int entry : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 19}) EXPECT_EQ(MaintainMKToDP[entry], -1) << entry;

    // A later pick in the same category overwrites it; the same item again keeps it and
    // plays the pick again.
    waitOutLocks();
    driver.tap(itemOnScreen(2, 10));
    EXPECT_EQ(MaintainMKToDP[2], 10);
    waitOutLocks();
    const int sounds = countAudio("effect PARTICLE1.mp3");
    driver.tap(itemOnScreen(2, 10));
    EXPECT_EQ(MaintainMKToDP[2], 10);
    EXPECT_EQ(countAudio("effect PARTICLE1.mp3"), sounds + 1);

    // A hidden category comes out with its pick; the mask unrolls over 0.5 s.
    pick(8, 8);
    EXPECT_TRUE(view->faceItem(8)->isVisible());
    EXPECT_LT(view->faceItem(8)->scaleY(), 0.3f) << "a frame after the tap";
    EXPECT_FLOAT_EQ(view->faceItem(8)->scaleX(), 1);
    driver.advance(0.55);
    EXPECT_FLOAT_EQ(view->faceItem(8)->scaleY(), 1);
}

TEST_F(MakeUpTest, ATouchThatMovesTenPointsPicksNothing) {
    start();
    openCategory(5);
    struct Case {
        float move;
        bool picks;
    };
    for (Case c : {Case{10, false}, Case{25, false}, Case{9.5f, true}}) {
        waitOutLocks();
        view->faceItem(5)->setOpacity(254);
        MaintainMKToDP[5] = 0;
        const Vec2 at = itemOnScreen(5, 9);
        // Along x, in the layer's space (the layer is squashed only vertically).
        driver.touchDown(at);
        driver.touchMove(at + Vec2{c.move / 2, 0});
        driver.touchUp(at + Vec2{c.move, 0});
        EXPECT_EQ(MaintainMKToDP[5], c.picks ? 9 : 0) << c.move;
    }
}

TEST_F(MakeUpTest, TapsWaitForTheLocksButTheMenuDoesNot) {
    start();
    pick(6, 10);
    ASSERT_EQ(MaintainMKToDP[6], 10);
    // 1.5 s after a pick.
    driver.advance(1.0);
    driver.tap(itemOnScreen(6, 9));
    EXPECT_EQ(MaintainMKToDP[6], 10);
    driver.advance(0.6);
    driver.tap(itemOnScreen(6, 9));
    EXPECT_EQ(MaintainMKToDP[6], 9);

    // 2 s after a category tap: no pick, but the menu opens the exit prompt.
    waitOutLocks();
    driver.tap(buttonOnScreen(3));
    driver.advance(1.5);
    driver.tap(itemOnScreen(3, 10));
    EXPECT_EQ(MaintainMKToDP[3], 0);
    driver.tapNode(view->menuButton());
    driver.frames(2);
    EXPECT_TRUE(Makeup_Hint->exitPromptOpen());
}

TEST_F(MakeUpTest, EachPickSoundsAndBurstsAsItsCategorySays) {
    start();
    struct Case {
        int category;
        bool praise;
        Vec2 burst;  // the pick burst, or the first eye burst
    };
    const Case cases[] = {
        {1, true, {373, 709}}, {2, true, {380, 384}}, {3, false, {301, 525}}, {7, false, {236, 411}},
    };
    for (const Case& c : cases) {
        pick(c.category, 10);
        clearRecords();
        driver.advance(0.35);
        EXPECT_EQ(countAudio("effect PARTICLE1.mp3"), 0) << "played at the tap";
        int voices = 0;
        for (const char* voice : {"Amazing.mp3", "beautiful.mp3", "Excellent.mp3", "fantastic.mp3", "perfect_01.mp3",
                                  "perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3"}) {
            voices += countAudio(std::string("effect ") + voice);
        }
        EXPECT_EQ(voices, c.praise ? 1 : 0) << c.category;
        const engine::Node* burst = c.praise ? static_cast<engine::Node*>(view->pickBurst()) : view->eyeBurst(1);
        EXPECT_EQ(burst->position(), c.burst) << c.category;
    }
    EXPECT_EQ(view->eyeBurst(2)->position(), Vec2(537, 411));
}

TEST_F(MakeUpTest, TheLastMissingCategoryEndsTheLevelOnce) {
    start();
    for (int k = 1; k <= 7; ++k) pick(k, 10);
    EXPECT_FALSE(view->nextButton()->isVisible());
    EXPECT_EQ(countAudio("effect cheer.mp3"), 0);
    pick(8, 9);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
    EXPECT_TRUE(view->completed());
    driver.advance(0.45);
    EXPECT_FALSE(view->nextButton()->isVisible());
    driver.advance(0.1);
    EXPECT_TRUE(view->nextButton()->isVisible());
    for (int entry = 1; entry <= 8; ++entry) EXPECT_EQ(MaintainMKToDP[entry], entry == 8 ? 9 : 10) << entry;

    waitOutLocks();
    driver.tap(itemOnScreen(8, 10));
    EXPECT_EQ(MaintainMKToDP[8], 10);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);

    // The next-level button leads to the dress-up a second later.
    whichLevel = 3;
    driver.advance(1.0);
    driver.tapNode(view->nextButton());
    driver.advance(2.5);
    EXPECT_EQ(whichLevel, 4);
}

TEST_F(MakeUpTest, TheEyesFollowTheFingerALittle) {
    start();
    driver.advance(1.3);
    const Vec2 from{400, 700};
    driver.touchDown(from);
    driver.touchMove(from + Vec2{100, 0});
    driver.touchMove(from + Vec2{200, 0});
    EXPECT_NEAR(view->faceItem(3)->position().x, 381 + 200 * 0.008f, 0.01);
    EXPECT_NEAR(view->faceItem(3)->position().y, 521, 0.01);
    driver.touchUp(from + Vec2{200, 0});
    EXPECT_EQ(view->faceItem(3)->position(), Vec2(381, 521));
}

// For a left hand the cabinet comes in from the right and rests at the mirror image of its
// place (x' = 768 - x), its picture flipped and its items with it; a pick is tapped there.
// The face and the strip along the bottom stay as they are.
TEST_F(MakeUpTest, ForALeftHandTheCabinetStandsMirroredAndItsItemsAreTappedThere) {
    gvtest::LeftHandForTheTest leftHand;
    start();
    EXPECT_EQ(view->sidePanel()->position(), Vec2(768 + 427, 627)) << "waiting off the right edge";
    const engine::Size panel = view->sidePanel()->contentSize();
    struct Pick {
        int category, item;
        float contentY;  // the item's centre in the list, which rests at its bottom end
    };
    // Item centres right-handed: x = 73 - w/2 + (-5) + (w - 20)/2 + 5 = 63 on the screen,
    // y = 627 - h/2 + 90 + contentY in the layer.
    const Pick picks[] = {{2, 10, 1500 - 9 * 160}, {1, 9, 2450 - 8 * 260}};
    bool first = true;
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.category);
        waitOutLocks();
        driver.tap(buttonOnScreen(p.category));
        ASSERT_EQ(view->currentCategory(), p.category);
        if (!first) {
            EXPECT_EQ(view->sidePanel()->position(), Vec2(768 + 427, 627)) << "out at once to swap its items";
            driver.advance(0.5);  // the pause before it comes back
        }
        driver.advance(0.05);
        EXPECT_GT(view->sidePanel()->position().x, 768) << "coming in from the right";
        waitOutLocks();
        EXPECT_EQ(view->sidePanel()->position(), Vec2(768 - 73, 627));
        EXPECT_TRUE(view->sidePanel()->isFlippedX()) << "its rail faces the middle";
        EXPECT_FALSE(view->itemButton(p.item)->isFlippedX());

        const float y = 627 - panel.height / 2 + 90 + p.contentY;
        const engine::Sprite* item = view->itemButton(p.item);
        const Vec2 itemAt = view->convertToNodeSpace(item->parent()->convertToWorldSpace(item->position()));
        EXPECT_NEAR(itemAt.x, 768 - 63, 0.01);
        EXPECT_NEAR(itemAt.y, y, 0.01);
        driver.tap(view->convertToWorldSpace({63, y}));  // where the item stands for a right hand
        EXPECT_NE(view->faceItem(p.category)->opacity(), 255);
        driver.tap(view->convertToWorldSpace({768 - 63, y}));
        EXPECT_EQ(MaintainMKToDP[p.category], p.item);
        EXPECT_EQ(view->faceItem(p.category)->opacity(), 255);
        EXPECT_EQ(view->faceItem(p.category)->position(), kFace[p.category - 1].position) << "the face stays";
        first = false;
    }
    EXPECT_EQ(view->bottomPanel()->position(), Vec2(384, 105 - 130));
    EXPECT_EQ(view->character()->position(), Vec2(374, 505));
}

}  // namespace
