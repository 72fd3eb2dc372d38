/*
 * Builds the home menu, plays its entrance and turns taps and the back key into screen changes,
 * prompts and music switching. The constructor adds the nodes and starts a one-shot timer; the
 * listeners are added only when setTouchRegister runs, so their handlers can count on the nodes
 * being there. touchBegan and backKey share the play button's opacity as a flag: 255 is idle, 254
 * is pressed. The exit prompt stays in the tree and is scaled up and down, while an open gate or
 * corner card is found by searching the children.
 */
#include "screens/main_menu.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "common/effects.h"
#include "common/exit_prompt.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "screens/character_selection.h"
#include "screens/main_menu_layout.h"

using namespace engine;
namespace L = main_menu_layout;

namespace {

constexpr int kMakeUpEntriesCleared = 10;
const std::string kSmokeKey = "smoke";
const std::string kTouchRegisterKey = "setTouchRegister";
const std::string kRedirectKey = "Redirect";

// The parent takes the effect over; the plain pointer returned is for later calls and must not be
// used once the node is gone.
ParticleSystem* addEffect(Node* parent, const char* plist, Vec2 position, int z = 0) {
    auto effect = ParticleSystem::create(plist);
    effect->setPosition(position);
    return parent->addChild(std::move(effect), z);
}

// Rotations to each angle in turn, for ever.
ActionPtr rockForever(const float (&angles)[4], double stepSeconds, bool relative) {
    // Relative angles are turns from wherever the node stands, so they must sum to zero or it
    // drifts further each round. The spider's 20, -20, -20, 20 takes it through 20, 0, -20 and
    // back to 0. Absolute angles have no such rule.
    std::vector<ActionPtr> steps;
    for (float angle : angles) steps.push_back(relative ? rotateBy(stepSeconds, angle) : rotateTo(stepSeconds, angle));
    return repeatForever(sequence(std::move(steps)));
}

// Ends at scale 1 whatever the scale was before, so it suits only nodes that rest at 1.
ActionPtr pressPulse(float scale) {
    return sequence(scaleTo(L::kPressHalf, scale), scaleTo(L::kPressHalf, 1));
}

ActionPtr entrySound() {
    return callFunc([] { audio().playEffect(L::kEntrySound); });
}

}  // namespace

std::unique_ptr<Scene> MainScreen::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<MainScreen>());
    return scene;
}

MainScreen::MainScreen() {
    // Clears indexes 1 to 10; index 0 is left as it is.
    for (int k = 1; k <= kMakeUpEntriesCleared; ++k) MaintainMKToDP[k] = 0;
    // LoadingScreen reads this flag: when set, it goes on to a level instead of coming back here.
    isMainScreen = 1;

    BridgeClass::Hide_Box_Ad();
    BridgeClass::Hide_Banner_Ad();

    // All nodes share z 0, so they are added in the order they must draw: the title
    // over the buttons, the play burst over everything but the prompt.
    buildDecoration();
    buildButtons();
    buildTitle();
    playParticle_ = addEffect(this, L::kPlayParticle.plist, L::kPlayParticle.position);
    // The burst is kept stopped until touchBegan moves it to the play button and resets it.
    playParticle_->stopSystem();
    applySoundSwitch();
    buildExitPrompt();
    // Scaling the layer flattens its children together, so the layout's positions and sizes are
    // written unsquashed.
    setScaleY(L::kLayerSquash);
    Scheduler::shared().scheduleOnce(this, kTouchRegisterKey, [this](float) { setTouchRegister(); },
                                     L::kTouchRegisterDelay);
    // Play leads to the characters: their images are made ready while the menu waits.
    charactersAhead_.start(this, {"character selection"});
}

void MainScreen::buildDecoration() {
    background_ = createSprite(this, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    addEffect(this, L::kLevelSmoke.plist, L::kLevelSmoke.position);
    ParticleSystem* smoke = addEffect(this, L::kSmoke.plist, L::kSmoke.position);
    // The callback holds a plain pointer to a child of this layer, so the timer must not outlive
    // the layer it is registered for.
    Scheduler::shared().schedule(this, kSmokeKey, [smoke](float) { smoke->resetSystem(); }, L::kSmokeRestartSeconds);
    createSprite(this, L::kCharacter.image, {L::kCharacter.position.x, L::kCharacter.position.y - i5Width}, 1, 1, 0);
}

void MainScreen::buildTitle() {
    title_ = createSprite(this, L::kTitle.image, L::kTitle.position, 0, 0, 0);
    runAction(title_, sequence(delay(L::kTitleEnterDelay), entrySound(),
                               easeBackOut(scaleTo(L::kTitlePopSeconds, 1))));
    // This loop starts at the same moment as the entrance above. Its opening rest of 3.0 s
    // outlasts the entrance's 1.0 + 0.5 s, so the two never scale the title at once; a rest under
    // 1.5 s would break that. The turns -10, 10, 10, -10 sum to zero, so each round ends at the
    // angle it began with.
    std::vector<ActionPtr> wobble;
    wobble.push_back(delay(L::kTitleRestSeconds));
    wobble.push_back(scaleTo(L::kTitleSquashHalf, L::kTitleSquashScale));
    wobble.push_back(scaleTo(L::kTitleSquashHalf, 1));
    for (float angle : L::kTitleWobble) wobble.push_back(rotateBy(L::kTitleWobbleSeconds, angle));
    runAction(title_, repeatForever(sequence(std::move(wobble))));

    // As the title's child the spider moves, turns and scales with it. It starts at scale 0, so
    // the first stretch is also its entrance; later rounds go between 1.1 and 1 in height. The
    // anchor at its top makes it swing from there.
    spider_ = createSprite(title_, L::kSpider.image, L::kSpider.position, 0, 0, L::kSpiderZ);
    spider_->setAnchorPoint(L::kSpiderAnchor);
    runAction(spider_, repeatForever(sequence(
                           easeBackOut(scaleTo(L::kSpiderStretchSeconds, L::kSpiderStretch.x, L::kSpiderStretch.y)),
                           delay(L::kSpiderRestSeconds), easeBackIn(scaleTo(L::kSpiderStretchSeconds, 1)),
                           delay(L::kSpiderRestSeconds))));
    runAction(spider_, rockForever(L::kSpiderSwing, L::kSpiderSwingSeconds, true));
}

void MainScreen::buildButtons() {
    // Created at scale 0, so it is unseen until the pop. In the sequence below, repeatForever must
    // stay last because it never finishes.
    playButton_ = createSprite(this, L::kPlayButton.image, L::kPlayButton.position, 0, 0, 0);
    // The breathing starts once the entrance is over, so the two never pull the scale
    // different ways.
    runAction(playButton_, sequence(delay(L::kPlayEnterDelay), entrySound(), scaleTo(L::kPlayPopSeconds, 1),
                                    jumpBy(L::kPlayJumpSeconds, {0, 0}, L::kPlayJumpHeight, 1),
                                    repeatForever(sequence(scaleTo(L::kPlayBreathHalf, L::kPlayBreathScale),
                                                           scaleTo(L::kPlayBreathHalf, 1)))));
    const Size playSize = playButton_->contentSize();
    // Children are placed in the button's own coordinates, so half its size is its centre. They
    // follow its pop, jump and breathing without actions of their own; z -1 puts the particles
    // behind it.
    const Vec2 playCentre{playSize.width / 2, playSize.height / 2};
    magicParticle_ = addEffect(playButton_, L::kMagicParticle, playCentre, -1);
    Sprite* light = createSprite(playButton_, L::kPlayLightFrames[0], playCentre, 1, 1, 0);
    runAction(light, repeatForever(animate({L::kPlayLightFrames[0], L::kPlayLightFrames[1]},
                                           L::kPlayLightFrameSeconds)));

    // Sliding changes the position and rocking only the rotation, so both actions can run on one
    // button from the start.
    auto addSliding = [this](const L::SlidingButton& entry) {
        Sprite* button = createSprite(this, entry.image, entry.start, 1, 1, 0);
        runAction(button, sequence(delay(entry.enterDelay), entrySound(),
                                   easeBackOut(moveTo(L::kSlideSeconds, entry.end))));
        runAction(button, rockForever(L::kRockAngles, L::kRockStepSeconds, false));
        return button;
    };
    soundButton_ = addSliding(L::kSoundButton);
    rateButton_ = addSliding(L::kRateButton);
    cornerButton_ = createSprite(this, L::kCornerButton.image, L::kCornerButton.position, 1, 1, 0);
}

void MainScreen::applySoundSwitch() {
    // A value of 1 means the music is off. The button was built with the on picture, so only this
    // case changes it, and buildButtons must have run before. Tap and entry effects are played
    // whatever the switch says.
    if (sound == 1) {
        soundButton_->setImage(L::kSoundOff);
        audio().pauseMusic();
    } else {
        audio().resumeMusic();
    }
}

void MainScreen::buildExitPrompt() {
    exitPrompt_ = addExitPrompt(this, L::kPromptZ, L::kExitPrompt,
                                [this](PushButton* sender, TouchEventType event) { OnButtonClick(sender, event); });
    // At scale 0 the prompt is in place but unseen; backKey scales it up.
    exitPrompt_->setScale(0);
}

void MainScreen::setTouchRegister() {
    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return touchBegan(touch.location); };
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [this] { backKey(); });
    setInputEnabled(true);
}

bool MainScreen::touchBegan(Vec2 location) {
    // Opacity 254 looks like 255 but marks play as pressed. A second tap fails this test, so
    // Redirect is scheduled once, and backKey stops at the same mark. Nothing in this class sets
    // it back to 255, and fading the button would disturb the flag.
    if (hitTest(playButton_, location) && playButton_->opacity() == 255) {
        playButton_->setOpacity(254);
        runAction(playButton_, sequence(easeBackInOut(scaleTo(L::kPressHalf, L::kPlayPressScale)),
                                        scaleTo(L::kPressHalf, 1)));
        playParticle_->setPosition(playButton_->position());
        playParticle_->resetSystem();
        audio().playEffect(L::kPlaySound);
        // The 1.0 s wait leaves room for the 0.6 s press animation and the burst.
        Scheduler::shared().scheduleOnce(this, kRedirectKey, [this](float) { Redirect(); }, L::kRedirectDelay);
    } else if (hitTest(soundButton_, location)) {
        runAction(soundButton_, pressPulse(L::kSmallButtonPressScale));
        audio().playEffect(L::kTapSound);
        // Flag, picture and music change together. applySoundSwitch reads the same global when a
        // menu is built again, so the choice carries over.
        if (sound == 1) {
            sound = 0;
            soundButton_->setImage(L::kSoundOn);
            audio().resumeMusic();
        } else {
            sound = 1;
            soundButton_->setImage(L::kSoundOff);
            audio().pauseMusic();
        }
    } else if (hitTest(rateButton_, location) && !isRunningAnyAction(background_)) {
        // This delay moves nothing: it keeps the background busy for 1.0 s, which the test above
        // takes as a lock against a second tap. Another action on the background would lock the
        // rate button too.
        runAction(background_, delay(L::kRateLockSeconds));
        audio().playEffect(L::kTapSound);
        runAction(rateButton_, pressPulse(L::kSmallButtonPressScale));
        // The store's rating prompt leaves the game: a grown-up decides.
        ParentalGate::open(this, L::kGateZ, [] { BridgeClass::RateGame(); });
    } else if (hitTest(cornerButton_, location)) {
        audio().playEffect(L::kTapSound);
        // The card is asked for only from the gate's callback. Both get this layer, whose children
        // gate() and corner() search.
        ParentalGate::open(this, L::kGateZ, [this] { GrownUpCorner::open(this, L::kGateZ); });
    }
    return true;
}

// No pointer to the gate is stored, so none can dangle. A closed gate may still be among the
// children and is passed over.
ParentalGate* MainScreen::gate() const {
    for (const auto& child : children()) {
        auto* gate = dynamic_cast<ParentalGate*>(child.get());
        if (gate && !gate->isClosed()) return gate;
    }
    return nullptr;
}

// Same search as gate(), with closed cards passed over in the same way.
GrownUpCorner* MainScreen::corner() const {
    for (const auto& child : children()) {
        auto* card = dynamic_cast<GrownUpCorner*>(child.get());
        if (card && !card->isClosed()) return card;
    }
    return nullptr;
}

void MainScreen::backKey() {
    // Once play is pressed the menu is on its way out: no prompt (and no box
    // advertisement) opens over the characters.
    if (playButton_->opacity() != 255) return;
    // The flag is flipped first, and the prompt's state, its target scale and the box
    // advertisement all follow from it. From false it becomes true: the prompt grows to 1 and the
    // box shows.
    exitPromptOpen_ = !exitPromptOpen_;
    exitPrompt_->setOpen(exitPromptOpen_);
    runAction(exitPrompt_, easeBackOut(scaleTo(L::kPromptSeconds, exitPromptOpen_ ? 1.0f : 0.0f)));
    if (exitPromptOpen_) {
        BridgeClass::Show_Box_Ad();
    } else {
        BridgeClass::Hide_Box_Ad();
    }
}

void MainScreen::OnButtonClick(PushButton* sender, TouchEventType event) {
    // Other phases of a press are ignored, so one press acts once.
    if (event != TouchEventType::Ended) return;
    // The two tags, 3 and 1, equal the last values of the no and yes entries in L::kExitPrompt;
    // keep them in step. A sender with neither tag does nothing.
    if (sender->tag() == kNoTag) {
        audio().playEffect(L::kTapSound);
        exitPrompt_->setOpen(false);
        runAction(exitPrompt_, easeBackOut(scaleTo(L::kPromptSeconds, 0)));
        BridgeClass::Hide_Banner_Ad();
        BridgeClass::Hide_Box_Ad();
        // Must be cleared along with the closing above, or the next back key would close a prompt
        // that is already closed.
        exitPromptOpen_ = false;
    } else if (sender->tag() == kYesTag) {
        audio().playEffect(L::kTapSound);
        Director::shared().end();
        exitPromptOpen_ = false;
    }
}

void MainScreen::Redirect() {
    leaveScreen(this, &CharacterSelection::createScene, Transition::tiledFadeFromTopRight(L::kToCharactersSeconds));
}
