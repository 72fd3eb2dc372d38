/*
 * Drives the hint overlay on top of a plain layer that counts the touches reaching it, and checks
 * what the player would see, hear and be able to touch. Demonstrations are followed frame by frame
 * until hand, ring and arrow are parked again. Bursts and praise are judged by the recorded audio
 * and by the overlay's children. The exit prompt is followed through opening, shielding the layer
 * and closing, together with the host's banner and box and the isPopupOpen flag. A second fixture
 * repeats the position checks inside a squashed activity.
 */
#include "common/hand_indication.h"

#include <set>

#include "action/action.h"
#include "app/bridge.h"
#include "app/player_options.h"
#include "base/random.h"
#include "screens/level_select.h"
#include "../support/game_test.h"

namespace {

using engine::Vec2;
using engine::testkit::Driver;

// One frame, used to look just before or just after a moment when an action changes over.
constexpr double kFrame = 1.0 / 60;

// An activity stand-in: a layer that counts the touches it hears, with the overlay on top.
class HandIndicationTest : public gvtest::GameTest {
protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        activity = scene->addChild(engine::Layer::create());
        engine::TouchHandlers handlers;
        // Counts beginnings only, so a tap adds one and a finger that never lifts adds one as
        // well.
        handlers.began = [this](const engine::Touch&) {
            ++activityTouches;
            return true;
        };
        engine::addTouchListener(activity, handlers);
        Spa_hint = activity->addChild(Hand_Indication::create(), 500);
        hint = Spa_hint;
        run(std::move(scene));
    }
    // Both conditions matter: a hand at the parking spot but still opaque, or invisible in the
    // middle of a blink, is not parked. Scale is not looked at.
    bool parked(const engine::Node* node) const {
        return node->position() == Hand_Indication::kParked && node->opacity() == 0;
    }
    // The prompt must exist, since the pointer is used unchecked; tests open it first.
    engine::Node* promptButton(int tag) const { return hint->exitPrompt()->childByTag(tag); }

    engine::Node* activity = nullptr;
    Hand_Indication* hint = nullptr;
    int activityTouches = 0;
};

TEST_F(HandIndicationTest, StartsWithEverythingParkedAndInvisible) {
    EXPECT_TRUE(parked(hint->hand()));
    EXPECT_TRUE(parked(hint->ring()));
    EXPECT_TRUE(parked(hint->arrow()));
    // The anchors decide which point of the image lands on a given position: for the hand it is
    // 0.3 of the way across, for the arrow the middle of its width.
    EXPECT_EQ(hint->hand()->anchorPoint(), (Vec2{0.3f, 1.0f}));
    EXPECT_EQ(hint->arrow()->anchorPoint(), (Vec2{0.5f, 0.0f}));
    // The hand starts at scale 0, so a demonstration has to give it a size as well as a place; the
    // ring is already at 1.
    EXPECT_FLOAT_EQ(hint->hand()->scaleX(), 0);
    EXPECT_FLOAT_EQ(hint->ring()->scaleX(), 1);
    EXPECT_EQ(hint->exitPrompt(), nullptr);
}

// The start point, angle and size are set by the call itself, before the 0.5 s delay has run. Only
// the travelling and fading wait for it.
TEST_F(HandIndicationTest, OneWayMoveTravelsEachPassThenParks) {
    const Vec2 from{100, 200}, to{500, 600};
    hint->OneWayMove(from, to, 30, 0.5f, 0.8f, 2);
    engine::Sprite* hand = hint->hand();
    EXPECT_EQ(hand->position(), from);
    EXPECT_FLOAT_EQ(hand->rotation(), 30);
    EXPECT_FLOAT_EQ(hand->scaleX(), 0.8f);
    // Each pass: 1.0 s to the end point, 0.5 s fading out there, back to the start.
    driver.advance(0.5);
    for (int pass = 0; pass < 2; ++pass) {
        // One frame into the pass the hand is opaque again, which matters for the second pass, as
        // the first ended faded out. The steps add up to 1.0 + 0.5 s, so each pass begins on the
        // same beat.
        driver.advance(kFrame);
        EXPECT_EQ(hand->opacity(), 255) << pass;
        driver.advance(1.0 - kFrame);
        EXPECT_NEAR(hand->position().x, to.x, 0.01) << pass;
        EXPECT_NEAR(hand->position().y, to.y, 0.01) << pass;
        driver.advance(0.25);
        EXPECT_NEAR(hand->opacity(), 128, 3) << pass;
        // Stops one frame short of the end of the fade. 255 over 0.5 s is about 8.5 a frame, so no
        // more than 10 may be left, and the hand has not yet jumped back to the start.
        driver.advance(0.25 - kFrame);
        EXPECT_LE(hand->opacity(), 10) << pass;
        EXPECT_NEAR(hand->position().x, to.x, 0.01) << pass;
        driver.advance(kFrame);
    }
    // A little extra time for the parking that follows the last pass.
    driver.advance(2 * kFrame);
    EXPECT_TRUE(parked(hand));
    EXPECT_FALSE(engine::isRunningAnyAction(hand));
}

TEST_F(HandIndicationTest, BlinkReplacesARunningDemonstrationAndHideParks) {
    hint->OneWayMove({100, 200}, {500, 600}, 0, 0, 1, -1);
    driver.advance(0.5);
    hint->Blink({300, 300}, 0, 0, 1, -1);
    // The endless movement has to be gone. If it still ran beside the blink, it would drag the
    // hand away from (300, 300).
    EXPECT_EQ(engine::runningActionCount(hint->hand()), 1);
    EXPECT_EQ(hint->hand()->position(), (Vec2{300, 300}));
    driver.advance(0.5);
    EXPECT_EQ(hint->hand()->position(), (Vec2{300, 300}));
    EXPECT_EQ(hint->hand()->opacity(), 255);
    driver.advance(0.5);
    EXPECT_EQ(hint->hand()->opacity(), 0);
    hint->HideHand();
    EXPECT_TRUE(parked(hint->hand()));
    EXPECT_FALSE(engine::isRunningAnyAction(hint->hand()));
}

// Unlike Blink, a second ring call does not stop the first: both run on the one ring sprite, and
// HideRound1 must end them together.
TEST_F(HandIndicationTest, RingPulsesOverlapUntilHidden) {
    hint->Round1Indi1({200, 200}, 0, -1);
    hint->Round1Indi1({400, 400}, 0.2f, -1);
    EXPECT_EQ(engine::runningActionCount(hint->ring()), 2);
    driver.advance(0.1 + kFrame);
    EXPECT_EQ(hint->ring()->opacity(), 255);
    driver.advance(0.4);
    EXPECT_GT(hint->ring()->scaleX(), 1.0f);
    hint->HideRound1();
    EXPECT_TRUE(parked(hint->ring()));
    EXPECT_FALSE(engine::isRunningAnyAction(hint->ring()));
    // The arrow was never shown here, so hiding it must simply leave it parked.
    hint->HideArrow();
    EXPECT_TRUE(parked(hint->arrow()));
}

TEST_F(HandIndicationTest, ParticleBurstSoundsAndPraisesAfterItsDelay) {
    struct Case {
        bool ending;
        const char* sound;
    };
    // An ending burst differs from a step burst in its sound and in the accessor that returns it.
    // The audio lines are cleared for each case so that the indexes below start at 0.
    for (const Case& c : {Case{false, "tool_particle.mp3"}, Case{true, "ending particle.mp3"}}) {
        audioLines.clear();
        hint->Particle({300, 400}, 0.5f, c.ending);
        engine::ParticleSystem* particle = c.ending ? hint->endingParticle() : hint->stepParticle();
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->parent(), hint);
        EXPECT_EQ(particle->position(), (Vec2{300, 400}));
        EXPECT_FALSE(particle->isActive());
        // The delay is 0.5 s: at 0.4 s there is silence, at 0.6 s the burst sound has played,
        // followed by the praise.
        driver.advance(0.4);
        EXPECT_TRUE(audioLines.empty());
        driver.advance(0.2);
        ASSERT_EQ(audioLines.size(), 2u) << c.sound;
        EXPECT_EQ(audioLines[0], std::string("effect ") + c.sound);
        // The praise voice is drawn at random, so only the start of the line can be checked: rfind
        // with position 0 succeeds there or nowhere.
        EXPECT_EQ(audioLines[1].rfind("effect ", 0), 0u);
    }
}

// A burst that has started and shown all it had is removed at the next burst, and the
// overlay forgets it; one still waiting for its delay stays. (Here the bursts have no
// description to show, so each is done as soon as it starts.)
TEST_F(HandIndicationTest, FinishedBurstsGoAtTheNextBurst) {
    // The overlay has other children too, such as the hand and the ring, so bursts are counted
    // from this base.
    const std::size_t before = hint->children().size();
    hint->Particle({300, 400}, 0.5f, false);
    hint->Particle({310, 400}, 0.5f, false);  // the first has not started: both stay
    EXPECT_EQ(hint->children().size(), before + 2);
    driver.advance(0.6);
    // Both earlier bursts started at 0.5 s and are done by 0.6 s, so this call removes two and
    // adds one.
    hint->Particle({320, 400}, 0.5f, true);
    EXPECT_EQ(hint->children().size(), before + 1);
    driver.advance(0.6);
    hint->Particle({330, 400}, 0.5f, false);
    EXPECT_EQ(hint->children().size(), before + 1);
    // The ending burst was removed by the call above, so its accessor must give null and not a
    // pointer to a destroyed node.
    EXPECT_EQ(hint->endingParticle(), nullptr);
    ASSERT_NE(hint->stepParticle(), nullptr);
    EXPECT_EQ(hint->stepParticle()->position(), (Vec2{330, 400}));
    // Without the removal, these fifty bursts would pile up as fifty children.
    for (int n = 0; n < 50; ++n) {
        hint->Particle({300, 400}, 0.0f, n % 2 == 0);
        driver.advance(5);
    }
    EXPECT_LE(hint->children().size(), before + 1);
}

TEST_F(HandIndicationTest, PraiseDrawsEveryVoiceAndNothingElse) {
    const std::set<std::string> voices = {
        "effect Amazing.mp3",   "effect beautiful.mp3", "effect Excellent.mp3", "effect fantastic.mp3",
        "effect perfect_01.mp3", "effect perfect.mp3",  "effect Vary_Good.mp3", "effect Well_Done.mp3"};
    // With eight voices drawn evenly, the chance of missing a given one in 400 draws is (7/8)^400,
    // which is practically nil. Comparing whole sets also catches a sound that does not belong.
    for (int i = 0; i < 400; ++i) hint->Apprisiation();
    const std::set<std::string> heard(audioLines.begin(), audioLines.end());
    EXPECT_EQ(heard, voices);
}

// With spoken praise off nothing is said, yet the voice is still drawn, so that a seeded run
// plays the same with praise on or off.
TEST_F(HandIndicationTest, PraiseTurnedOffIsSilentAndDrawsAsBefore) {
    engine::Random::shared().seed(3);
    hint->Apprisiation();
    // The next number drawn shows how far the generator has moved. It can match the later run only
    // if praise uses up the same draws when it is silent.
    const int nextWithPraise = engine::Random::shared().intInRange(1, 1000000);
    EXPECT_EQ(audioLines.size(), 1u);

    clearRecords();
    playerOptions.praiseVoices = false;
    engine::Random::shared().seed(3);
    hint->Apprisiation();
    EXPECT_TRUE(audioLines.empty()) << ::testing::PrintToString(audioLines);
    EXPECT_EQ(engine::Random::shared().intInRange(1, 1000000), nextWithPraise);
}

TEST_F(HandIndicationTest, ExitPromptIsBuiltSquashedOnTop) {
    hint->ExitePopup();
    engine::Layer* prompt = hint->exitPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->localZOrder(), 5000);
    EXPECT_FLOAT_EQ(prompt->scaleY(), 0.8f);
    EXPECT_EQ(prompt->children().size(), 4u);
    ASSERT_NE(promptButton(Hand_Indication::kYesTag), nullptr);
    ASSERT_NE(promptButton(Hand_Indication::kNoTag), nullptr);
    EXPECT_NEAR(Driver::worldCenter(promptButton(Hand_Indication::kYesTag)).y, 222.4f, 0.01);
    // The squash is vertical only, so x stays as laid out, 100 to the right of the screen's centre
    // at 384.
    EXPECT_NEAR(Driver::worldCenter(promptButton(Hand_Indication::kNoTag)).x, 484, 0.01);
}

TEST_F(HandIndicationTest, BackKeyTwiceOpensThenClosesThePrompt) {
    installFullHost();
    engine::addBackKeyListener(activity, [this] { hint->ToggleExitPrompt(); });
    driver.back();
    EXPECT_TRUE(isPopupOpen);
    ASSERT_NE(hint->exitPrompt(), nullptr);
    // The whole list is compared, so the order of the host calls and the repeated ones count too.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"HideBanner_Ad", "HideBanner_Ad", "BoxAD_Call"}));
    EXPECT_TRUE(host.boxVisible);

    hostCalls.clear();
    driver.back();
    EXPECT_FALSE(isPopupOpen);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"HideBanner_Ad", "HideBox_Ad", "CallShowBannerAd", "HideBox_Ad"}));
    EXPECT_TRUE(host.bannerVisible);
    EXPECT_FALSE(host.boxVisible);
    // The flag and the host change at once, while the prompt stays in the tree until its closing
    // movement ends, between 0.1 and 0.25 s after the key.
    driver.advance(0.1);
    ASSERT_NE(hint->exitPrompt(), nullptr);  // still closing
    driver.advance(0.15);
    EXPECT_EQ(hint->exitPrompt(), nullptr);  // closed and gone
}

TEST_F(HandIndicationTest, OpenPromptShieldsTheActivity) {
    driver.tap({384, 700});
    EXPECT_EQ(activityTouches, 1);
    hint->ExitePopup();
    // ExitePopup is called directly here, so the test sets the flag itself; in the other tests
    // ToggleExitPrompt takes care of it.
    isPopupOpen = true;
    driver.tap({384, 700});
    EXPECT_EQ(activityTouches, 1);
}

// One finger held on the prompt's backdrop, one on its Yes button, more beside them: the
// activity hears none, and hears the next tap once No has closed the prompt.
TEST_F(HandIndicationTest, FingersBesideAHeldOneReachNothingBelowTheOpenPrompt) {
    installFullHost();
    hint->ToggleExitPrompt();
    driver.touchDown({384, 700}, 0);
    driver.touchDown(Driver::worldCenter(promptButton(Hand_Indication::kYesTag)), 1);
    // Fingers 2 to 5 land at x 200 to 500, beside the two already held.
    for (int finger = 2; finger < 6; ++finger) driver.touchDown({100.0f * finger, 900}, finger);
    EXPECT_EQ(activityTouches, 0);
    driver.touchUp({384, 700}, 0);
    driver.touchUp({0, 0}, 1);  // lifted off the button: no Yes
    for (int finger = 2; finger < 6; ++finger) driver.touchUp({100.0f * finger, 900}, finger);
    EXPECT_EQ(activityTouches, 0);
    EXPECT_TRUE(isPopupOpen);

    driver.tapNode(promptButton(Hand_Indication::kNoTag));
    // Outlasts the closing movement, so the shield is gone before the next tap.
    driver.advance(0.25);
    driver.tap({384, 700});
    EXPECT_EQ(activityTouches, 1);
}

TEST_F(HandIndicationTest, NoClosesThePromptAndRestoresTheBanner) {
    installFullHost();
    hint->ToggleExitPrompt();
    // Drops what opening the prompt recorded, so the counts below belong to the tap on No.
    clearRecords();
    driver.tapNode(promptButton(Hand_Indication::kNoTag));
    EXPECT_FALSE(isPopupOpen);
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 1);
    EXPECT_TRUE(host.bannerVisible);
    EXPECT_FALSE(host.boxVisible);
    driver.advance(0.1);
    ASSERT_NE(hint->exitPrompt(), nullptr);  // still closing
    driver.advance(0.15);
    EXPECT_EQ(hint->exitPrompt(), nullptr);  // closed and gone
    // Leaving by Yes uses a fade of one second, so after two a wrongly started change of screen
    // would show.
    driver.advance(2);
    EXPECT_EQ(screen<Level_Screen>(), nullptr);
}

TEST_F(HandIndicationTest, YesLeavesForTheLevelSelectEvenDuringAHint) {
    installFullHost();
    // Both hints repeat without end, so their actions are still running when Yes takes the
    // activity away.
    hint->OneWayMove({100, 100}, {600, 600}, 0, 0, 1, -1);
    hint->Round1Indi1({300, 300}, 0, -1);
    hint->ToggleExitPrompt();
    clearRecords();
    driver.tapNode(promptButton(Hand_Indication::kYesTag));
    EXPECT_FALSE(isPopupOpen);
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 1);
    EXPECT_TRUE(host.bannerVisible);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
    EXPECT_EQ(engine::Director::shared().transition().kind, engine::Transition::Kind::FadeThroughBlack);
    EXPECT_DOUBLE_EQ(engine::Director::shared().transition().duration, 1.0);
}

TEST_F(HandIndicationTest, HomeButtonTogglesOnlyAtFullOpacity) {
    engine::Sprite* home = activity->addChild(engine::Sprite::create("home.png"));
    // One step below full is already enough for the press to be ignored, sound included.
    home->setOpacity(254);
    hint->HomeButtonPressed(home);
    EXPECT_FALSE(isPopupOpen);
    EXPECT_TRUE(audioLines.empty());
    home->setOpacity(255);
    hint->HomeButtonPressed(home);
    EXPECT_TRUE(isPopupOpen);
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 1);
    EXPECT_TRUE(engine::isRunningAnyAction(home));
}

// OneWayMove adds its actions to those already on the hand, where Blink replaces them. A caller
// that wants the hand to itself has to call HideHand first.
TEST_F(HandIndicationTest, OneWayMoveLeavesTheHandsEarlierActionsRunning) {
    engine::runAction(hint->hand(), engine::delay(5));
    hint->OneWayMove({100, 200}, {500, 600}, 0, 0, 1, 1);
    EXPECT_EQ(engine::runningActionCount(hint->hand()), 2);
}

// Inside an activity shown squashed to 0.8, as every activity of levels 1 to 8 is.
class SquashedHandIndicationTest : public HandIndicationTest {
protected:
    // The base SetUp creates the activity, so the scale can only be set after it.
    void SetUp() override {
        HandIndicationTest::SetUp();
        activity->setScaleY(0.8f);
    }
    // A position is relative to the node's parent, so the parent does the conversion; the node
    // must have one.
    engine::Vec2 onScreen(const engine::Node* node) const {
        return node->parent()->convertToWorldSpace(node->position());
    }
};

// The overlay takes screen points even though its parent is squashed. Stored as it came, y 900
// would show at 512 + 0.8 * 388 = 822.4, so the points must be converted on the way in.
TEST_F(SquashedHandIndicationTest, PointsLandWhereTheyShowOnTheScreen) {
    const Vec2 from{120, 900}, to{400, 200};
    hint->OneWayMove(from, to, 0, 0, 1, 1);
    EXPECT_NEAR(onScreen(hint->hand()).x, from.x, 0.01);
    EXPECT_NEAR(onScreen(hint->hand()).y, from.y, 0.01);
    driver.advance(1.0);
    EXPECT_NEAR(onScreen(hint->hand()).y, to.y, 0.01);

    hint->Blink({600, 800}, 0, 0, 1, 1);
    EXPECT_NEAR(onScreen(hint->hand()).y, 800, 0.01);
    hint->Round1Indi1({300, 100}, 0, 1);
    EXPECT_NEAR(onScreen(hint->ring()).y, 100, 0.01);
    hint->Particle({200, 950}, 0, false);
    EXPECT_NEAR(onScreen(hint->stepParticle()).y, 950, 0.01);
}

// A prompt squashed by its own 0.8 and again by the activity's would stand at 0.64, with its
// buttons near y 280 instead of 222.4.
TEST_F(SquashedHandIndicationTest, TheExitPromptIsSquashedOnceAndCoversTheScreen) {
    hint->ExitePopup();
    isPopupOpen = true;
    // As on the main menu: the buttons at y 150 of the prompt show at 512 - 0.8 * 362.
    EXPECT_NEAR(Driver::worldCenter(promptButton(Hand_Indication::kYesTag)).y, 222.4f, 0.01);
    EXPECT_NEAR(Driver::worldCenter(promptButton(Hand_Indication::kNoTag)).y, 222.4f, 0.01);
    // Nothing reaches the activity, not even at the top and bottom edges.
    for (float y : {2.0f, 512.0f, 1022.0f}) driver.tap({384, y});
    // A layer 1024 high squashed to 0.8 covers only y 102.4 to 921.6, so the taps at 2 and 1022
    // would slip past a shield that shrank with it.
    EXPECT_EQ(activityTouches, 0);
    // This is where Yes shows, 100 to the left of the centre. Tapping the screen point proves that
    // the button can be hit where it is seen; the 1.1 s then outlast the fade.
    driver.tap({284, 222.4f});
    driver.advance(1.1);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
}

}  // namespace
