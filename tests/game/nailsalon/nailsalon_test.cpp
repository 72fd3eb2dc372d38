// The nail salon's passes, played with a finger through the touch dispatch. Positions,
// offsets, thresholds and waits are the level's own numbers, written here.
#include "common/hand_indication.h"
#include "nailsalon_fixture.h"
#include "../support/left_hand.h"
#include "screens/level_select.h"

namespace {

using namespace nailsalontest;

constexpr Vec2 kRemoverRest{232, 98};
constexpr Vec2 kRemoverProbe{-30, -15};
constexpr Vec2 kInjury1{493, 388};
constexpr Vec2 kYesOnScreen{284, 222.4f};  // (284, 150) in the prompt, squashed about y 512
constexpr Vec2 kBottles[] = {{296, 31}, {451, 21}};

class NailSalon : public NailSalonFixture {
protected:
    // The lemon has whitened the nails: its tool dims, the pass change is on its way.
    bool lemonDone() const {
        return view->pass() == 1 && view->toolIndex() == 6 && view->snapshotTaken() && view->panelTool(6)->opacity() == 150;
    }
};

TEST_F(NailSalon, AnyPassOtherThanTwoIsTheCleaning) {
    for (int pass : {0, 1, 3, -1}) {
        SCOPED_TRACE(pass);
        start(pass);
        EXPECT_EQ(view->pass(), 1);
        EXPECT_EQ(view->background()->imageName(), "NailSalon_Step1_BG.png");
        EXPECT_NE(view->dirtyNails(), nullptr);
    }
    start(2);
    EXPECT_EQ(view->pass(), 2);
}

TEST_F(NailSalon, TheLemonLeadsToThePaintingPassOneAndAHalfSecondsLater) {
    start();
    playUntil([&] { return lemonDone(); }, "the lemon done", true);
    EXPECT_EQ(WhichSubLevel, 1);
    // The use tool flies home in 0.5 s, then the change waits 1 s.
    driver.advance(1.4);
    EXPECT_EQ(WhichSubLevel, 1);
    driver.advance(0.2);
    EXPECT_EQ(WhichSubLevel, 2);
    driver.advance(1.2);  // the 1 s fade
    NailSalonView* painting = screen<NailSalonView>();
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(painting->pass(), 2);
}

TEST_F(NailSalon, YesInTheExitPromptDuringTheWaitKeepsTheSalonFromChangingPass) {
    start();
    playUntil([&] { return lemonDone(); }, "the lemon done", true);
    // 1 s into the 1.5 s wait, so that the pass change falls due while Yes's 1 s fade
    // still shows the salon.
    driver.advance(1.0);
    driver.back();
    ASSERT_TRUE(NailSalon_Hint->exitPromptOpen());
    driver.tap(kYesOnScreen);
    driver.advance(4);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
    EXPECT_EQ(screen<NailSalonView>(), nullptr);
    EXPECT_EQ(WhichSubLevel, 1);  // the next visit starts with the cleaning
}

TEST_F(NailSalon, APromptLeftOpenThroughThePassChangeGivesTheBannerBack) {
    installFullHost();
    start();
    playUntil([&] { return lemonDone(); }, "the lemon done");
    driver.back();
    ASSERT_TRUE(host.boxVisible);
    ASSERT_FALSE(host.bannerVisible);
    driver.advance(3);
    NailSalonView* painting = screen<NailSalonView>();
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(painting->pass(), 2);
    EXPECT_TRUE(host.bannerVisible);
    EXPECT_FALSE(host.boxVisible);
    EXPECT_FALSE(isPopupOpen);
}

TEST_F(NailSalon, AScrapeFadesByThreeAnEventAndLiftingDuringTheBurstsLockReleasesTheWand) {
    start();
    playUntil([&] {
        return view->toolIndex() == 4 && view->panelTool(4)->opacity() == 255 &&
               view->panelTool(4)->position() == kRemoverRest && !engine::isRunningAnyAction(view->background());
    }, "the care wand");
    down(kRemoverRest);
    ASSERT_TRUE(view->panelTool(4)->tag() == 1);
    const Vec2 over = kInjury1 - kRemoverProbe;
    for (int i = 0; i < 81; ++i) move(over + Vec2{i % 2 ? 2.0f : -2.0f, 0});
    EXPECT_EQ(view->injury(1)->opacity(), 255 - 3 * 81);
    clearRecords();
    move(over);  // 12 - 3 = 9, under 11: gone, with its burst and the 0.3 s praise lock
    EXPECT_EQ(view->injury(1)->opacity(), 0);
    EXPECT_EQ(countAudio("effect PARTICLE1.mp3"), 1);
    ASSERT_TRUE(engine::isRunningAnyAction(view->background()));
    up(over);
    EXPECT_EQ(view->panelTool(4)->tag(), 0);
    EXPECT_TRUE(view->panelTool(4)->isVisible());
    EXPECT_EQ(countAudio("stop effects"), 1);  // the steam machine's loop ends
    EXPECT_EQ(view->useTool(4)->position(), Vec2(100000, 100000));
}

TEST_F(NailSalon, TappingAFirstBottleWhileTheSecondFliesInStillLetsItLand) {
    start(2);
    // The bottles come in 0.5 s after building, bottle 1 after 0.2 s and bottle 2 after
    // 0.4 s, each over 0.8 s; the input lock of 1.2 s is over by 1.5 s.
    driver.advance(1.5);
    ASSERT_EQ(view->bottle(1)->position(), kBottles[0]);
    ASSERT_NE(view->bottle(2)->position(), kBottles[1]);
    driver.tap(world(kBottles[0] + Vec2{0, 20}));
    EXPECT_EQ(view->paintMode(), 1);
    driver.advance(0.5);
    EXPECT_EQ(view->bottle(2)->position(), kBottles[1]);
}

TEST_F(NailSalon, TheDoneButtonWaitsForPaintThenADesign) {
    start(2);
    driver.advance(2);  // the bottles are in 1.7 s after building, the lock over at 1.2 s
    ASSERT_EQ(view->bottle(2)->position(), kBottles[1]);
    // A design before any painting does not bring the done button.
    driver.tap(world(kBottles[1] + Vec2{0, 20}));
    ASSERT_EQ(view->paintMode(), 2);
    driver.advance(3);
    const auto tapShownSwatch = [&] {
        for (int k = 1; k <= 10; ++k) {
            const Vec2 at = view->swatch(k)->parent()->convertToWorldSpace(view->swatch(k)->position());
            if (view->swatchList()->containsWorldPoint(at)) {
                driver.tap(at);
                return k;
            }
        }
        return 0;
    };
    // A drag over the list that ends 10 points from its start is no tap.
    const Vec2 inList = view->swatch(10)->parent()->convertToWorldSpace(view->swatch(10)->position());
    ASSERT_TRUE(view->swatchList()->containsWorldPoint(inList));
    driver.touchDown(inList);
    driver.touchMove(inList + Vec2{0, 5});
    driver.touchUp(inList + Vec2{0, 10});
    EXPECT_FALSE(view->patternApplied());
    driver.advance(1);
    ASSERT_GT(tapShownSwatch(), 0);
    EXPECT_TRUE(view->patternApplied());
    EXPECT_FALSE(view->doneButton()->isVisible());

    driver.advance(2);
    driver.tap(world(kBottles[0] + Vec2{0, 20}));
    EXPECT_FALSE(view->patternImage()->isVisible());
    driver.advance(3);
    ASSERT_GT(tapShownSwatch(), 0);
    driver.advance(2);
    ASSERT_EQ(view->brush()->position(), Vec2(615, 724));
    down({615, 724});
    move({615, 740});
    EXPECT_TRUE(view->painted());
    up({615, 740});
    driver.advance(1);
    driver.tap(world(kBottles[1] + Vec2{0, 20}));
    driver.advance(3);
    ASSERT_GT(tapShownSwatch(), 0);
    EXPECT_TRUE(view->doneButton()->isVisible());
}

// For a left hand the painting's bottles, brush and side list stand mirrored across the
// screen's centre line (x' = 768 - x) and come in from the other edge; a colour chosen and
// painted there lands on the same nails, and no image is flipped.
TEST_F(NailSalon, LeftHandedThePaintingToolsStandMirroredAndPaintTheSameNails) {
    gvtest::LeftHandForTheTest leftHand;
    start(2);
    // Waiting 1000 beyond the other edge: bottles and brush at (1296, 31), (1451, 21),
    // (1615, 724) mirrored, the side list at (-927, 332) mirrored.
    EXPECT_EQ(view->bottle(1)->position(), (Vec2{768 - 1296, 31}));
    EXPECT_EQ(view->bottle(2)->position(), (Vec2{768 - 1451, 21}));
    EXPECT_EQ(view->brush()->position(), (Vec2{768 - 1615, 724}));
    EXPECT_EQ(view->sidePanel()->position(), (Vec2{768 + 927, 332}));
    driver.advance(2);
    const Vec2 bottle1{768 - 296, 31}, bottle2{768 - 451, 21};
    ASSERT_EQ(view->bottle(1)->position(), bottle1);
    ASSERT_EQ(view->bottle(2)->position(), bottle2);
    EXPECT_FALSE(view->bottle(1)->isFlippedX());

    driver.tap(world(bottle1 + Vec2{0, 20}));
    ASSERT_EQ(view->paintMode(), 1);
    driver.advance(2);  // the list in over 0.5 s, scrolled to its start over 1 s, open 1.05 s later
    const Vec2 panelRest{768 - 73, 332};
    ASSERT_EQ(view->sidePanel()->position(), panelRest);
    EXPECT_FALSE(view->sidePanel()->isFlippedX());
    // The list stands at (5, 115) from the panel's lower left corner; at its start the
    // polish swatch 10 shows at (content width / 2 + 5, 1450 - 150 * 9), the content 20
    // narrower than the panel's image.
    const engine::Size panel = view->sidePanel()->contentSize();
    const Vec2 swatch10{panelRest.x - panel.width / 2 + 5 + (panel.width - 20) / 2 + 5,
                        panelRest.y - panel.height / 2 + 115 + 100};
    driver.tap(world(swatch10));
    EXPECT_EQ(view->brushDot()->color(), (engine::Color3B{225, 200, 230})) << "polish colour 10";
    driver.advance(1.6);  // the brush in over 0.5 s, shown over 0.5 s; the lock ends at 1.5 s
    const Vec2 brushRest{768 - 615, 724};
    ASSERT_EQ(view->brush()->position(), brushRest);

    // From the mirrored brush up the first nail (its sparkle at (669, 574)): the tip
    // paints 50 below the finger.
    down(brushRest);
    const Vec2 nail{669, 574 + 50};
    for (int i = 1; i <= 20; ++i) move(brushRest + (nail - brushRest) * (i / 20.0f));
    EXPECT_TRUE(view->painted());
    EXPECT_NEAR(view->brush()->position().distance(nail), 0, 0.01f) << "the brush rides under the finger";
    up(nail);
    EXPECT_EQ(view->brush()->position(), brushRest);
    EXPECT_EQ(view->patternImage()->position(), (Vec2{420, 720}));
    EXPECT_EQ(view->sparkle(1)->position(), (Vec2{669, 574}));
    EXPECT_EQ(view->doneButton()->position(), (Vec2{711, 800}));

    // The designs send the brush out by the other edge.
    driver.tap(world(bottle2 + Vec2{0, 20}));
    ASSERT_EQ(view->paintMode(), 2);
    driver.advance(0.6);
    EXPECT_EQ(view->brush()->position(), (Vec2{768 - 1615, 724}));
}

}  // namespace
