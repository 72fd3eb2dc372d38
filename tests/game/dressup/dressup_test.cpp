// The dress-up on the real assets: the make-up it shows (or its images for none chosen), the
// panels and lists as they are built and opened, what a tap on an item puts on, the bursts,
// the ending, and the quick double tap on two categories. Positions, sizes and waits are the
// level's own numbers, written here.
#include <array>
#include <cmath>

#include "action/action.h"
#include "activities/dressup/dressup_view.h"
#include "app/game_state.h"
#include "common/hand_indication.h"
#include "../support/game_test.h"
#include "../support/left_hand.h"

namespace {

using engine::Vec2;

// Drives the dress-up level through a simulated clock and taps, and reads the results back from
// the view's sprites, panels and lists. The constructor sets the assets and the friend, a test
// adds any make-up or left-hand choice, and only then does start() build the scene, because these
// are read as it is built. After that open() and wear() tap like a player and wait out the panel
// and list movements. The view, the global choices and the recorded host and audio calls are the
// state that the checks share.
class DressupTest : public gvtest::GameTest {
protected:
    DressupTest() {
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
        WhichCharacter = 3;
    }
    // ASSERT_NE compiles only in a function returning void, so the view is handed over through the
    // member and not returned.
    void start() {
        run(DressupView::createScene());
        view = screen<DressupView>();
        ASSERT_NE(view, nullptr);
    }
    // Opens category k and waits until its list has scrolled to its top.
    void open(int k) {
        // The list of categories shows 1 to 4 at its top and 2 to 5 at its bottom.
        if (k == 5) view->mainScroll()->scrollToBottom();
        // Categories 2 to 4 show at either end of the list, so only 1 and 5 need a scroll before
        // the tap can land.
        if (k == 1) view->mainScroll()->scrollToTop();
        driver.tapNode(view->categoryButton(k));
        // The item panel slides for 0.3 s, its list appears 0.2 s later and scrolls for 1.0 s; the
        // last 0.1 s is slack. An item tapped sooner would still be hidden or moving.
        driver.advance(0.3 + 0.2 + 1.0 + 0.1);
    }
    // Calling this again for the same k is fine: the tap on the open category does nothing and the
    // list stays up. The item must be in sight with the list at its top; the tests here pass only
    // items 1 and 2.
    void wear(int k, int l) {
        open(k);
        driver.tapNode(view->itemButton(k, l));
    }
    // The count runs on through a test, so later checks compare totals: 1, still 1 after a repeat,
    // then 2.
    int voicesOf(const std::string& sound) const { return countAudio("effect " + sound); }

    DressupView* view = nullptr;
};

TEST_F(DressupTest, WithoutAMakeUpPassItShowsTheImagesForNoneChosen) {
    start();
    struct Expected {
        const char* image;
        Vec2 position;
        bool visible;
    };
    // Row n - 1 describes characterImage(n). With nothing chosen the eyes and lips still show
    // their 0 image, while eye shadow, mask, eyelashes and blush are hidden. Images 1, 3 and 6 do
    // not depend on the make-up.
    const Expected expected[] = {
        {"DressupView_CharecterWhitepart.png", {362, 878}, true}, {"DressupView_EyeBall0.png", {362, 876}, true},
        {"DressupView_Charecter3.png", {388, 516}, true},         {"DressupView_EyeShadow0.png", {362, 880}, false},
        {"DressupView_Mask0.png", {362, 866}, false},             {"DressupView_CharecterEyebrow.png", {362, 890}, true},
        {"DressupView_EyeLash0.png", {362, 878}, false},          {"DressupView_Lips0.png", {362, 840}, true},
        {"DressupView_Blush0.png", {362, 852}, false},
    };
    for (int n = 1; n <= 9; ++n) {
        const engine::Sprite* image = view->characterImage(n);
        EXPECT_EQ(image->imageName(), expected[n - 1].image);
        EXPECT_EQ(image->position(), expected[n - 1].position) << expected[n - 1].image;
        EXPECT_EQ(image->isVisible(), expected[n - 1].visible) << expected[n - 1].image;
    }
    // Categories 1 and 3 start on image 0, but 2, 4 and 5 already show item 1. That starting item
    // does not count as a choice.
    const std::array<std::pair<const char*, Vec2>, 5> items = {{
        {"DressupView_UseItem1_0.png", {360, 866}}, {"DressupView_UseItem2_1.png", {358, 490}},
        {"DressupView_UseItem3_0.png", {366, 842}}, {"DressupView_UseItem4_1.png", {364, 776}},
        {"DressupView_UseItem5_1.png", {364, 148}},
    }};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(view->itemLayer(k)->imageName(), items[k - 1].first);
        EXPECT_EQ(view->itemLayer(k)->position(), items[k - 1].second);
    }
    // Three seconds runs past the opening's timed steps, the last of which ends at 1.7 s, so an
    // image asked for late is caught as well.
    driver.advance(3);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

TEST_F(DressupTest, ItWearsTheMakeUpChosenInLevelThree) {
    // Each entry gets a different number, so a mixed-up index shows in an image name: entry 2 is
    // the lips (Lips4), 3 the eyes, 4 the eyelashes, 5 the eye shadow, 6 the blush and 8 the mask.
    MaintainMKToDP[2] = 4;
    MaintainMKToDP[3] = 7;
    MaintainMKToDP[4] = 10;
    MaintainMKToDP[5] = 9;
    MaintainMKToDP[6] = 3;
    MaintainMKToDP[8] = 5;
    MaintainMKToDP[1] = 6;  // the head piece is the make-up's own
    MaintainMKToDP[7] = 2;  // and so are the earrings
    start();
    // The 6 and the 2 stored for the head piece and the earrings must turn up in none of these
    // names.
    const std::array<const char*, 9> images = {
        "DressupView_CharecterWhitepart.png", "DressupView_EyeBall7.png",  "DressupView_Charecter3.png",
        "DressupView_EyeShadow9.png",         "DressupView_Mask5.png",     "DressupView_CharecterEyebrow.png",
        "DressupView_EyeLash10.png",          "DressupView_Lips4.png",     "DressupView_Blush3.png",
    };
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(view->characterImage(n)->imageName(), images[n - 1]);
        // A choice has to switch on the four images that stay hidden without one, as well as
        // change their names.
        EXPECT_TRUE(view->characterImage(n)->isVisible()) << images[n - 1];
    }
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

TEST_F(DressupTest, PanelsAndListsStandWhereTheyBelong) {
    start();
    EXPECT_EQ(view->mainPanel()->position(), Vec2(76, 532));
    EXPECT_EQ(view->mainScroll()->position(), Vec2(20, 142));
    EXPECT_FLOAT_EQ(view->mainScroll()->viewSize().height, 666);
    EXPECT_FLOAT_EQ(view->mainScroll()->viewSize().width, view->mainPanel()->contentSize().width);
    const engine::Size thumb = view->categoryButton(1)->contentSize();
    EXPECT_FLOAT_EQ(view->mainScroll()->innerContainerSize().height, 7 * thumb.height);
    // Only the first centre is rounded down; each later one is a button's height plus 55 lower. A
    // thumbnail 120 high would give a container of 840 and centres at 780, 605, 430, 255 and 80.
    float y = std::floor(7 * thumb.height - thumb.height / 2);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(view->categoryButton(k)->position(), Vec2(thumb.width / 2, y)) << k;
        EXPECT_EQ(view->categoryButton(k)->tag(), k);
        y -= view->categoryButton(k)->contentSize().height + 55;
    }
    EXPECT_EQ(view->itemPanel()->position(), Vec2(1500, 532));
    const float panelWidth = view->itemPanel()->contentSize().width;
    const std::array<float, 5> offset = {20, 30, 25, 25, 25};
    // A list's height is its factor times the height of its first thumbnail, whose centre is half
    // a height below the top. For category 1 a height of 210 would give 2415 and a first centre at
    // 2310.
    const std::array<float, 5> factor = {11.5f, 11.5f, 11.5f, 12.5f, 12.5f};
    for (int k = 1; k <= 5; ++k) {
        engine::ScrollView* list = view->itemScroll(k);
        EXPECT_EQ(list->position(), Vec2(642, 144));
        EXPECT_FALSE(list->isVisible());
        const float h = view->itemButton(k, 1)->contentSize().height;
        EXPECT_FLOAT_EQ(list->innerContainerSize().height, factor[k - 1] * h) << k;
        EXPECT_FLOAT_EQ(view->itemButton(k, 1)->position().y, std::floor(factor[k - 1] * h - h / 2)) << k;
        EXPECT_FLOAT_EQ(view->itemButton(k, 10)->position().x, panelWidth / 2 - offset[k - 1]) << k;
        // Item 10 is whole inside its list: the thumbnails are tall enough for the spacing.
        const engine::Rect last = view->itemButton(k, 10)->boundingBox();
        EXPECT_GE(last.origin.y, 0) << k << " height " << h;
        EXPECT_GE(h, k <= 3 ? 210 : 126) << k;
    }
    EXPECT_EQ(view->menuButton()->position(), Vec2(68, 0));
    EXPECT_EQ(view->nextButton()->position(), Vec2(580, 0));
    EXPECT_FALSE(view->nextButton()->isVisible());

    // The full-screen advertisement after 0.2 s; the category buttons scroll into view from
    // 1.2 s on, over 0.5 s.
    EXPECT_EQ(countHost("CallAdmobAdsNative"), 0);
    driver.advance(0.25);
    EXPECT_EQ(countHost("CallAdmobAdsNative"), 1);
    // Read at 0.25 s, before the scroll begins, as the value that must still hold at 1.15 s. The
    // last check falls at 1.85 s, after the scroll's end at 1.7 s.
    const float bottom = view->mainScroll()->contentOffset().y;
    driver.advance(0.9);
    EXPECT_FLOAT_EQ(view->mainScroll()->contentOffset().y, bottom);
    driver.advance(0.7);
    // At its top a list's offset is the view height less the container height, so it is negative
    // for a longer list: 666 - 840 = -174 for thumbnails 120 high.
    EXPECT_NEAR(view->mainScroll()->contentOffset().y, 666 - 7 * thumb.height, 0.5);
}

TEST_F(DressupTest, ACategoryOpensItsListAndAnItemIsWorn) {
    start();
    // The opening scroll is over by 1.7 s; before that the category buttons could move away under
    // the tap.
    driver.advance(2);
    driver.tapNode(view->categoryButton(2));
    EXPECT_EQ(view->currentCategory(), 2);
    driver.advance(0.32);
    EXPECT_EQ(view->itemPanel()->position(), Vec2(692, 532));
    // The panel has arrived at 0.32 s, but its list shows only from about 0.5 s.
    EXPECT_FALSE(view->itemScroll(2)->isVisible());
    driver.advance(0.2);
    EXPECT_TRUE(view->itemScroll(2)->isVisible());
    driver.advance(1.1);
    EXPECT_NEAR(view->itemScroll(2)->contentOffset().y,
                666 - view->itemScroll(2)->innerContainerSize().height, 0.5) << "scrolled to its top";

    // The open category again does nothing.
    driver.tapNode(view->categoryButton(2));
    driver.frames(2);
    EXPECT_TRUE(view->itemScroll(2)->isVisible());

    // The layer already shows item 1 at the start, so item 2 is the one whose tap can be seen in
    // the image name.
    driver.tapNode(view->itemButton(2, 2));
    EXPECT_EQ(view->itemLayer(2)->imageName(), "DressupView_UseItem2_2.png");
    EXPECT_TRUE(view->categoryChosen(2));
    EXPECT_EQ(voicesOf("PARTICLE1.mp3"), 1);
    // The worn item again does nothing; another item of the list swaps it.
    driver.tapNode(view->itemButton(2, 2));
    EXPECT_EQ(voicesOf("PARTICLE1.mp3"), 1);
    // Item 1 was the starting image, yet it is a real change now that item 2 is worn, so it bursts
    // and sounds again.
    driver.tapNode(view->itemButton(2, 1));
    EXPECT_EQ(view->itemLayer(2)->imageName(), "DressupView_UseItem2_1.png");
    EXPECT_EQ(voicesOf("PARTICLE1.mp3"), 2);
    EXPECT_FALSE(engine::isRunningAnyAction(view->itemButton(2, 2))) << "only the worn one rocks";
}

TEST_F(DressupTest, ItemsBurstFromTheEyesOrTheirLayer) {
    start();
    driver.advance(2);
    wear(3, 1);
    EXPECT_EQ(view->eyeParticle(1)->position(), Vec2(322, 854));
    EXPECT_EQ(view->eyeParticle(2)->position(), Vec2(400, 856));
    // (100000, 100000) is where an unused particle is parked, so its position alone tells whether
    // it has fired.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(view->stepParticle(n)->position(), Vec2(100000, 100000)) << n;

    // Other categories: particles 1 and 3 at the layer, or 2 and 3, or 4 and 6, 100 above.
    for (int k : {1, 2, 4, 5}) {
        for (int l : {1, 2}) {
            // Parking all six by hand keeps the previous item's burst from being counted with this
            // one.
            for (int n = 1; n <= 6; ++n) view->stepParticle(n)->setPosition({100000, 100000});
            // The list stays open after the first item, so the second is tapped without opening it
            // again.
            if (l == 1) open(k);
            driver.tapNode(view->itemButton(k, l));
            const Vec2 at = view->itemLayer(k)->position();
            std::vector<int> moved;
            for (int n = 1; n <= 6; ++n) {
                if (view->stepParticle(n)->position() != Vec2(100000, 100000)) moved.push_back(n);
            }
            ASSERT_EQ(moved.size(), 2u) << k << "," << l << " layer " << view->itemLayer(k)->imageName() << " offset "
                                        << view->itemScroll(k)->contentOffset().y << " visible "
                                        << view->itemScroll(k)->isVisible() << " button at "
                                        << engine::testkit::Driver::worldCenter(view->itemButton(k, l)).y;
            const Vec2 where = view->stepParticle(moved[0])->position();
            // Any of the three pairs is accepted, each with its own height. For category 2, whose
            // layer starts at (358, 490), 1 and 3 belong at that point, and 2 and 3 or 4 and 6 at
            // (358, 590).
            if (moved == std::vector<int>{1, 3}) EXPECT_EQ(where, at);
            else if (moved == std::vector<int>{2, 3} || moved == std::vector<int>{4, 6}) EXPECT_EQ(where, at + Vec2(0, 100));
            else ADD_FAILURE() << "particles " << moved[0] << " and " << moved[1];
            EXPECT_EQ(view->stepParticle(5)->position(), Vec2(100000, 100000));
        }
    }
}

TEST_F(DressupTest, TheNextButtonWaitsForAllFiveCategories) {
    start();
    driver.advance(2);
    for (int k = 1; k <= 4; ++k) {
        wear(k, 1);
        // A second item in the same category must not count towards the five: eight items are worn
        // here, but only four categories are done.
        wear(k, 2);
    }
    EXPECT_FALSE(view->dressComplete());
    // Longer than the wait of about half a second before the button appears, so a button set off
    // too early would be showing by now.
    driver.advance(1);
    EXPECT_FALSE(view->nextButton()->isVisible());
    EXPECT_EQ(voicesOf("cheer.mp3"), 0);
    wear(5, 2);
    EXPECT_TRUE(view->dressComplete());
    EXPECT_EQ(voicesOf("cheer.mp3"), 1);
    // The time runs from the item tap, as wear() does its waiting before it. The button is still
    // hidden at 0.45 s and out at 0.55 s.
    driver.advance(0.45);
    EXPECT_FALSE(view->nextButton()->isVisible());
    driver.advance(0.1);
    EXPECT_TRUE(view->nextButton()->isVisible());
    // Changing an item after the ending must not set off the cheer a second time.
    driver.tapNode(view->itemButton(5, 1));
    EXPECT_EQ(voicesOf("cheer.mp3"), 1);
}

TEST_F(DressupTest, TwoQuickCategoryTapsShowOnlyTheSecondList) {
    start();
    driver.advance(2);
    driver.tapNode(view->categoryButton(1));
    // The second tap falls within the first one's 0.3 s slide, before list 1 is due to show. The
    // two seconds that follow would bring list 1 up if its showing were still pending.
    driver.advance(0.2);
    driver.tapNode(view->categoryButton(4));
    driver.advance(2);
    EXPECT_FALSE(view->itemScroll(1)->isVisible());
    EXPECT_TRUE(view->itemScroll(4)->isVisible());
    EXPECT_EQ(view->currentCategory(), 4);

    // An item keeps to its own list's category, whichever category was tapped last.
    view->OnButtonClickItem(view->itemButton(1, 3), engine::TouchEventType::Ended);
    EXPECT_EQ(view->itemLayer(1)->imageName(), "DressupView_UseItem1_3.png");
    EXPECT_EQ(view->itemLayer(4)->imageName(), "DressupView_UseItem4_1.png");
    EXPECT_TRUE(view->categoryChosen(1));
    EXPECT_FALSE(view->categoryChosen(4));
}

TEST_F(DressupTest, TheBackKeyOpensAndClosesTheExitPrompt) {
    start();
    driver.advance(1);
    driver.back();
    driver.frames(2);
    EXPECT_TRUE(Dressup_Hint->exitPromptOpen());
    driver.back();
    driver.advance(0.5);
    EXPECT_FALSE(Dressup_Hint->exitPromptOpen());
}

// For a left hand the two panels change sides (x' = 768 - x): the categories on the right,
// the items coming in from the left; a category and an item are tapped at their mirrored
// places. The character and what it wears stay where they are.
TEST_F(DressupTest, ForALeftHandThePanelsChangeSidesAndAreTappedThere) {
    // This has to exist before start(), since the panels are expected at their mirrored places as
    // soon as the scene is built.
    gvtest::LeftHandForTheTest leftHand;
    start();
    const float w = view->mainPanel()->contentSize().width;  // each list is as wide as its panel
    EXPECT_EQ(view->mainPanel()->position(), Vec2(768 - 76, 532));
    // A panel is placed by its centre and mirrors to 768 - x, but a list is placed by its left
    // edge, so its width comes off too: a width of 120 would give 768 - 20 - 120 = 628.
    EXPECT_EQ(view->mainScroll()->position(), Vec2(768 - 20 - w, 142));
    EXPECT_EQ(view->itemPanel()->position(), Vec2(768 - 1500, 532)) << "waiting off the left edge";
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(view->itemScroll(k)->position(), Vec2(768 - 642 - w, 144)) << k;
    driver.advance(2);

    // Right-handed on the screen: category button k at 20 + its half width, item l of
    // category k at 642 + w/2 - offset(k).
    struct Wear {
        int category, item;
        float offset;
    };
    for (const Wear& c : {Wear{1, 2, 20}, Wear{4, 1, 25}}) {
        SCOPED_TRACE(c.category);
        const engine::PushButton* category = view->categoryButton(c.category);
        // The button's position is relative to its scrolled container, so it goes through world
        // space before it is compared in the view's own coordinates.
        const Vec2 onList = category->parent()->convertToWorldSpace(category->position());
        const float categoryX = 768 - (20 + category->contentSize().width / 2);
        EXPECT_NEAR(view->convertToNodeSpace(onList).x, categoryX, 0.01);
        // The x comes from the mirrored formula and only the y from the button, so the tap itself
        // proves where the button answers.
        driver.tap({view->convertToWorldSpace({categoryX, 0}).x, onList.y});
        ASSERT_EQ(view->currentCategory(), c.category);
        driver.advance(0.05);
        // Only the first category brings the panel in from x = -732 to 76; by the second it is
        // already there.
        if (c.category == 1) {
            EXPECT_LT(view->itemPanel()->position().x, 76) << "coming in from the left";
        }
        driver.advance(0.27 + 0.2 + 1.1);
        EXPECT_EQ(view->itemPanel()->position(), Vec2(768 - 692, 532));
        ASSERT_TRUE(view->itemScroll(c.category)->isVisible());

        const engine::PushButton* item = view->itemButton(c.category, c.item);
        const Vec2 onItems = item->parent()->convertToWorldSpace(item->position());
        // For category 1 this comes to 146 - w / 2, and for category 4 to 151 - w / 2.
        const float itemX = 768 - (642 + w / 2 - c.offset);
        EXPECT_NEAR(view->convertToNodeSpace(onItems).x, itemX, 0.01);
        driver.tap({view->convertToWorldSpace({itemX, 0}).x, onItems.y});
        // Category 4 shows item 1 from the start, so for that round this flag, not the image name,
        // proves that the tap landed.
        EXPECT_TRUE(view->categoryChosen(c.category));
        EXPECT_EQ(view->itemLayer(c.category)->imageName(),
                  engine::log::format("DressupView_UseItem%d_%d.png", c.category, c.item));
    }
    EXPECT_EQ(view->itemLayer(1)->position(), Vec2(360, 866));
    EXPECT_EQ(view->itemLayer(4)->position(), Vec2(364, 776));
    EXPECT_EQ(view->characterImage(3)->position(), Vec2(388, 516));
}

}  // namespace
