// The pumpkin decoration: its scene as built, the two lists and their timings, parts put on
// the pumpkin, where the top goes on each body, the ending, and the faults it mends (two
// quick category taps, bursts gathering for the whole visit).
#include "pumpkin_fixture.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_state.h"
#include "base/random.h"
#include "common/hand_indication.h"
#include "screens/loading_screen.h"
#include "../support/left_hand.h"
#include "../support/script_replay.h"

namespace {

using namespace pumpkintest;
using engine::isRunningAnyAction;

class Pumpkin : public PumpkinFixture {};

TEST_F(Pumpkin, IsBuiltAsDescribed) {
    start();
    EXPECT_FLOAT_EQ(view->scaleY(), 0.8f);
    EXPECT_EQ(view->background()->imageName(), "Pumpkin_BG.png");
    EXPECT_EQ(view->background()->position(), Vec2(384, 512));
    EXPECT_EQ(Pumkin_Hint, view->hint());
    EXPECT_EQ(view->hint()->localZOrder(), 500);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(layerImage(k), part(k, 1));
        EXPECT_EQ(view->itemLayer(k)->position(), kLayerPositions[k - 1]);
    }
    EXPECT_EQ(view->mainPanel()->position(), Vec2(76, 532));
    EXPECT_EQ(view->itemPanel()->position(), Vec2(692, 532));
    EXPECT_EQ(view->mainScroll()->position(), Vec2(9, 142));
    EXPECT_EQ(view->mainScroll()->viewSize().height, 666);
    EXPECT_EQ(view->mainScroll()->viewSize().width, view->mainPanel()->contentSize().width);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(view->itemScroll(k)->position(), Vec2(612, 144));
        EXPECT_FALSE(view->itemScroll(k)->isVisible());
    }
    EXPECT_EQ(view->menuButton()->position(), Vec2(68, -130 + i5Width));
    EXPECT_EQ(view->nextButton()->position(), Vec2(580, 0));
    EXPECT_FALSE(view->nextButton()->isVisible());
    EXPECT_EQ(view->currentCategory(), 0);
    EXPECT_EQ(view->chosenCount(), 0);
}

TEST_F(Pumpkin, ListsStackTheirButtonsAndNoneIsCutOff) {
    start();
    // Categories: container (button 1's width, 7 x its height), first at the whole part of
    // (inner height - half its height), each next lower by its height + 55, at half its width.
    const engine::Size c = view->categoryButton(1)->contentSize();
    EXPECT_EQ(view->mainScroll()->innerContainerSize().height, 7 * c.height);
    float y = std::floor(7 * c.height - c.height / 2);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(view->categoryButton(k)->tag(), k);
        EXPECT_EQ(view->categoryButton(k)->position(), Vec2(view->categoryButton(k)->contentSize().width / 2, y));
        y -= view->categoryButton(k)->contentSize().height + 55;
    }
    EXPECT_GE(view->categoryButton(5)->boundingBox().minY(), 0);
    // Parts: container 13 x item button 1's height, at half the item panel's width, each
    // next lower by its height + 30; part 10 must still be whole.
    const float half = view->itemPanel()->contentSize().width / 2;
    for (int k = 1; k <= 5; ++k) {
        const float h = view->itemButton(k, 1)->contentSize().height;
        EXPECT_EQ(view->itemScroll(k)->innerContainerSize().height, 13 * h);
        float at = std::floor(13 * h - h / 2);
        for (int l = 1; l <= 10; ++l) {
            SCOPED_TRACE(testing::Message() << k << "," << l);
            EXPECT_EQ(view->itemButton(k, l)->tag(), l);
            EXPECT_EQ(view->itemButton(k, l)->position(), Vec2(half, at));
            at -= view->itemButton(k, l)->contentSize().height + 30;
        }
        EXPECT_GE(view->itemButton(k, 10)->boundingBox().minY(), 0) << "category " << k;
    }
}

TEST_F(Pumpkin, TheCategoriesScrollInAndTheAdvertisementIsAskedForSoonAfter) {
    installFullHost();
    start();
    const Vec2 bottom = view->mainScroll()->contentOffset();
    driver.advance(0.1);
    EXPECT_EQ(countHost("CallAdmobAdsNative"), 0);
    driver.advance(0.15);
    EXPECT_EQ(countHost("CallAdmobAdsNative"), 1);
    driver.advance(2.2);  // 2.45 s: the panel's 0.5 s move after 2.0 s is nearly done
    EXPECT_EQ(view->mainPanel()->position(), Vec2(76, 532));
    EXPECT_EQ(view->mainScroll()->contentOffset(), bottom);
    driver.advance(0.2);  // 2.65 s: on its way up
    EXPECT_LT(view->mainScroll()->contentOffset().y, bottom.y);
    driver.advance(kCategoriesInAfter - 2.65 + 0.05);
    const engine::ScrollView* list = view->mainScroll();
    EXPECT_FLOAT_EQ(list->contentOffset().y, list->viewSize().height - list->innerContainerSize().height);
    EXPECT_FALSE(view->mainScroll()->isScrolling());
}

TEST_F(Pumpkin, ACategoryRocksAndItsListComesOutAfterHalfASecond) {
    start();
    driver.advance(kCategoriesInAfter);
    tapCategory(3);
    EXPECT_EQ(view->currentCategory(), 3);
    EXPECT_TRUE(isRunningAnyAction(view->categoryButton(3)));
    driver.advance(0.3);
    EXPECT_NEAR(view->categoryButton(3)->rotation(), 7, 0.5);
    driver.advance(0.15);  // 0.45 s
    EXPECT_FALSE(view->itemScroll(3)->isVisible());
    driver.advance(0.1);
    EXPECT_TRUE(view->itemScroll(3)->isVisible());
    EXPECT_EQ(view->itemPanel()->position(), Vec2(692, 532));
    driver.advance(1.0);
    EXPECT_FALSE(view->itemScroll(3)->isScrolling());
    EXPECT_TRUE(wholeInWindow(view->itemScroll(3), view->itemButton(3, 1)));

    // The open category's button again: it keeps rocking, nothing restarts.
    const float rotation = view->categoryButton(3)->rotation();
    tapCategory(3);
    EXPECT_TRUE(view->itemScroll(3)->isVisible());
    EXPECT_NE(view->categoryButton(3)->rotation(), 0.0f);
    (void)rotation;

    // Another category: the first stops and stands straight, the lists hide until the new one comes.
    tapCategory(1);
    EXPECT_FALSE(isRunningAnyAction(view->categoryButton(3)));
    EXPECT_EQ(view->categoryButton(3)->rotation(), 0);
    EXPECT_FALSE(view->itemScroll(3)->isVisible());
    driver.advance(kListShownAfter + 0.05);
    EXPECT_TRUE(view->itemScroll(1)->isVisible());
}

TEST_F(Pumpkin, TwoQuickCategoryTapsShowOnlyTheSecondList) {
    start();
    driver.advance(kCategoriesInAfter);
    tapCategory(1);
    driver.advance(0.2);
    tapCategory(2);
    for (int frame = 0; frame < 120; ++frame) {
        driver.frames(1);
        ASSERT_FALSE(view->itemScroll(1)->isVisible()) << "frame " << frame;
    }
    ASSERT_TRUE(view->itemScroll(2)->isVisible());
    // A part of the list on screen goes on that list's category.
    tapItem(2, 3);
    EXPECT_EQ(layerImage(2), part(2, 3));
    EXPECT_EQ(layerImage(1), part(1, 1));
    EXPECT_FALSE(view->categoryChosen(1));
}

TEST_F(Pumpkin, APartGoesOnWithABurstAndTheWornPartAgainDoesNothing) {
    start();
    driver.advance(kCategoriesInAfter);
    openCategory(4);
    clearRecords();
    tapItem(4, 6);
    EXPECT_EQ(layerImage(4), part(4, 6));
    EXPECT_EQ(view->lastItem(), 6);
    EXPECT_TRUE(view->categoryChosen(4));
    EXPECT_TRUE(isRunningAnyAction(view->itemButton(4, 6)));
    EXPECT_EQ(countAudio("effect tool_particle.mp3"), 0);
    driver.advance(0.25);
    EXPECT_EQ(countAudio("effect tool_particle.mp3"), 1);
    ASSERT_NE(view->hint()->stepParticle(), nullptr);
    // The burst stands where layer 4 shows on the screen.
    EXPECT_EQ(view->hint()->convertToWorldSpace(view->hint()->stepParticle()->position()),
              Vec2(392, 512 + 0.8f * (376 - 512)));

    tapItem(4, 6);
    driver.advance(0.5);
    EXPECT_EQ(countAudio("effect tool_particle.mp3"), 1);

    // Another part: the first stops rocking and stands straight.
    tapItem(4, 2);
    EXPECT_FALSE(isRunningAnyAction(view->itemButton(4, 6)));
    EXPECT_EQ(view->itemButton(4, 6)->rotation(), 0);
    EXPECT_EQ(layerImage(4), part(4, 2));
}

TEST_F(Pumpkin, TheTopFollowsTheChosenBody) {
    start();
    driver.advance(kCategoriesInAfter);
    choose(2, 5);
    EXPECT_EQ(view->itemLayer(2)->position(), Vec2(414, 596));
    choose(1, 7);
    EXPECT_EQ(view->itemLayer(2)->position(), Vec2(396, 638));
    for (int l : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
        SCOPED_TRACE(l);
        tapItem(1, l);
        EXPECT_EQ(view->itemLayer(2)->position(), kTopOnBody[l - 1]);
        EXPECT_EQ(layerImage(1), part(1, l));
    }
    // Parts of other categories leave it where it is.
    choose(3, 2);
    EXPECT_EQ(view->itemLayer(2)->position(), kTopOnBody[9]);
}

TEST_F(Pumpkin, TheEndingComesOnceAfterAPartOfEveryCategory) {
    installFullHost();
    start();
    driver.advance(kCategoriesInAfter);
    // However many parts are changed, four categories are not enough.
    for (auto [k, l] : {std::pair{1, 3}, {1, 9}, {2, 2}, {3, 4}, {3, 8}, {5, 1}}) choose(k, l);
    driver.advance(1);
    EXPECT_FALSE(view->nextButton()->isVisible());
    EXPECT_EQ(countAudio("effect ending particle.mp3"), 0);
    choose(4, 10);
    EXPECT_TRUE(view->pumpkinComplete());
    driver.advance(0.25);
    EXPECT_EQ(countAudio("effect ending particle.mp3"), 1);
    ASSERT_NE(view->hint()->endingParticle(), nullptr);
    EXPECT_EQ(view->hint()->convertToWorldSpace(view->hint()->endingParticle()->position()), Vec2(384, 512));
    driver.advance(0.2);  // 0.45 s
    EXPECT_FALSE(view->nextButton()->isVisible());
    driver.advance(0.1);
    EXPECT_TRUE(view->nextButton()->isVisible());
    driver.advance(0.3);
    EXPECT_LT(view->nextButton()->scaleX(), 1.0f);  // pulsing

    choose(4, 3);
    driver.advance(1);
    EXPECT_EQ(countAudio("effect ending particle.mp3"), 1);

    whichLevel = 6;
    driver.advance(3);
    driver.tap(driver.worldCenter(view->nextButton()));
    driver.advance(0.9);
    EXPECT_EQ(screen<LoadingScreen>(), nullptr);
    driver.advance(1.2);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
    EXPECT_EQ(whichLevel, 7);
}

TEST_F(Pumpkin, TheCloudsDriftAcrossAndComeBack) {
    start();
    driver.advance(18);
    EXPECT_NEAR(view->cloud(1)->position().x, -152 + (1200 + 152) * 18 / 30.0, 2);
    EXPECT_NEAR(view->cloud(1)->position().y, 812, 0.01);
    EXPECT_NEAR(view->cloud(2)->position().x, -152 + (1200 + 152) * 0.5, 2);
    EXPECT_NEAR(view->cloud(2)->position().y, 862, 1);
    driver.advance(18.05);  // 36.05 s: the second is back at its start and on its way again
    EXPECT_NEAR(view->cloud(2)->position().x, -152, 3);
    EXPECT_NEAR(view->cloud(2)->position().y, 912, 1);
}

TEST_F(Pumpkin, TheMenuButtonAndTheBackKeyToggleTheExitPrompt) {
    start();
    driver.advance(1);
    driver.back();
    EXPECT_TRUE(isPopupOpen);
    driver.back();
    EXPECT_FALSE(isPopupOpen);
    driver.tap(driver.worldCenter(view->menuButton()));
    driver.frames(2);  // at once, not a second later
    EXPECT_TRUE(isPopupOpen);
}

// Random taps, drags over the lists and back presses, as a restless child makes them: at no
// point do two part lists show at once, and every layer always shows one of its own parts.
TEST_F(Pumpkin, RestlessFingersNeverShowTwoListsOrAStrangePart) {
    start();
    engine::Random::shared().seed(11);
    auto draw = [](int low, int high) { return engine::Random::shared().intInRange(low, high); };
    for (int event = 0; event < 1500; ++event) {
        const Vec2 at{float(draw(0, 767)), float(draw(0, 1023))};
        const int category = draw(1, 5);
        switch (draw(1, 10)) {
            case 1: driver.back(); break;
            case 2:
            case 3: driver.drag({at, at + Vec2{0, float(draw(-300, 300))}}, 15); break;
            case 4:
            case 5:
            case 6: driver.tap(onScreen(view->categoryButton(category))); break;  // where it shows, if it shows
            case 7:
            case 8:
                for (int c = 1; c <= 5; ++c) {
                    if (view->itemScroll(c)->isVisible()) driver.tap(onScreen(view->itemButton(c, draw(1, 10))));
                }
                break;
            default: driver.tap(at); break;
        }
        driver.frames(draw(0, 30));
        if (isPopupOpen) driver.back();  // stay: the prompt's Yes would leave
        int shown = 0;
        for (int k = 1; k <= 5; ++k) {
            shown += view->itemScroll(k)->isVisible();
            const std::string image = layerImage(k);
            bool known = false;
            for (int l = 1; l <= 10; ++l) known = known || image == part(k, l);
            ASSERT_TRUE(known) << "layer " << k << " shows " << image << " after event " << event;
        }
        ASSERT_LE(shown, 1) << "after event " << event;
        if (!screen<PumpkinView>()) break;  // Yes on the exit prompt, or the next level
    }
}

// Every tap on a part used to leave a particle node in the overlay for the rest of the visit.
TEST_F(Pumpkin, BurstsDoNotGatherOverManyTaps) {
    start();
    driver.advance(kCategoriesInAfter);
    openCategory(3);
    auto live = [&] { return driver.findAll([](const engine::Node*) { return true; }).size(); };
    auto tapSome = [&](int taps) {
        for (int i = 0; i < taps; ++i) {
            tapItem(3, 1 + i % 4);
            driver.advance(0.4);
        }
    };
    tapSome(20);
    driver.advance(2);
    const std::size_t after20 = live();
    tapSome(180);
    driver.advance(2);
    const std::size_t after200 = live();
    std::printf("live nodes after 20 part taps: %zu, after 200: %zu\n", after20, after200);
    EXPECT_LE(after200, after20 + 2);
    ASSERT_NE(view->hint()->stepParticle(), nullptr);
    EXPECT_TRUE(view->hint()->stepParticle()->isRunning());
}

}  // namespace

namespace {

using namespace pumpkintest;

// The hand-written touch script of level 6, from the moment the pumpkin is built: its taps,
// typed from the level's description, must land on the parts it names.
class PumpkinTouchScript : public PumpkinFixture {};

TEST_F(PumpkinTouchScript, PlaysTheLevelToItsNextLevelButton) {
    const char* path = GV_SOURCE_DIR "/tools/touch-scripts/level6-pumpkin.txt";
    constexpr std::string_view kBuiltAt = "# The pumpkin is built at ";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    double built = -1;
    for (std::string line; std::getline(file, line);)
        if (line.rfind(kBuiltAt, 0) == 0) built = std::stod(line.substr(kBuiltAt.size()));
    ASSERT_GE(built, 0);
    const std::vector<host::TimedEvent> events = gvtest::scriptEvents(path, kBuiltAt);
    ASSERT_FALSE(events.empty());
    whichLevel = 6;
    start();
    gvtest::replay(driver, events, built);
    driver.advance(2.1);  // the next-level step after 1 s, through a 1 s transition
    if (PumpkinView* left = screen<PumpkinView>()) {
        std::string worn;
        for (int k = 1; k <= 5; ++k) worn += " " + left->itemLayer(k)->imageName();
        ADD_FAILURE() << "still on the pumpkin, wearing" << worn;
    }
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
    EXPECT_EQ(whichLevel, 7);
}

// For a left hand the two panels change sides (x' = 768 - x), their lists with them, and
// parts are tapped at the mirrored places; the pumpkin and where its parts go stay.
TEST_F(Pumpkin, ForALeftHandThePanelsChangeSidesAndAreTappedThere) {
    gvtest::LeftHandForTheTest leftHand;
    start();
    const float w = view->mainPanel()->contentSize().width;  // each list is as wide as its panel
    EXPECT_EQ(view->mainPanel()->position(), Vec2(768 - 76, 532));
    EXPECT_EQ(view->itemPanel()->position(), Vec2(768 - 692, 532));
    EXPECT_EQ(view->mainScroll()->position(), Vec2(768 - 9 - w, 142));
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(view->itemScroll(k)->position(), Vec2(768 - 612 - w, 144)) << k;
    driver.advance(kCategoriesInAfter);

    // Right-handed on the screen: category button k at 9 + its half width, every part at
    // 612 + w/2.
    const auto screenX = [this](float x) { return view->convertToWorldSpace({x, 0}).x; };
    struct Choice {
        int category, part;
        Vec2 topAt;  // where the top stands after it
    };
    for (const Choice& c : {Choice{2, 5, {414, 596}}, Choice{1, 7, {396, 638}}}) {
        SCOPED_TRACE(c.category);
        const engine::Sprite* category = view->categoryButton(c.category);
        bringIntoView(view->mainScroll(), category);
        const float categoryX = 768 - (9 + category->contentSize().width / 2);
        EXPECT_NEAR(view->convertToNodeSpace(onScreen(category)).x, categoryX, 0.01);
        driver.tap({screenX(categoryX), onScreen(category).y});
        ASSERT_EQ(view->currentCategory(), c.category);
        driver.advance(kListAtTopAfter + 0.05);
        EXPECT_EQ(view->itemPanel()->position(), Vec2(768 - 692, 532));

        const engine::Sprite* button = view->itemButton(c.category, c.part);
        bringIntoView(view->itemScroll(c.category), button);
        const float partX = 768 - (612 + w / 2);
        EXPECT_NEAR(view->convertToNodeSpace(onScreen(button)).x, partX, 0.01);
        driver.tap({screenX(partX), onScreen(button).y});
        EXPECT_TRUE(view->categoryChosen(c.category));
        EXPECT_EQ(layerImage(c.category), part(c.category, c.part));
        EXPECT_EQ(view->itemLayer(2)->position(), c.topAt);
    }
    EXPECT_EQ(view->itemLayer(1)->position(), kLayerPositions[0]);
}

}  // namespace
