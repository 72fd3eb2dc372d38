/*
 * Runs an activity's hints, praise and exit prompt as timed actions on nodes the overlay owns. The
 * hand, ring and arrow are made once, hidden, and reused: a showing operation converts its screen
 * points, places the node and runs a sequence that ends by parking it. Bursts and prompts are
 * built anew for each request. The prompt's state is held twice, in promptOpen_ for this overlay
 * and in isPopupOpen outside the class, and both must stay in step with the advertisements.
 */
#include "common/hand_indication.h"

#include <iterator>

#include "action/action.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/random.h"
#include "common/effects.h"
#include "common/exit_prompt.h"
#include "common/hand_indication_layout.h"
#include "common/screen_kit.h"
#include "common/voices.h"
#include "input/events.h"
#include "sched/director.h"
#include "screens/level_select.h"

using namespace engine;
namespace L = hand_indication_layout;

namespace {

constexpr const char* kTapSound = "FruteTap.mp3";
constexpr float kHomePulseDelay = 0.2f;
constexpr int kHomePulseCount = 1;

Sprite* addParkedSprite(Node* parent, const L::ParkedSprite& entry) {
    auto sprite = Sprite::create(entry.image);
    sprite->setAnchorPoint(entry.anchor);
    sprite->setScale(entry.scale);
    sprite->setOpacity(0);
    sprite->setPosition(Hand_Indication::kParked);
    return parent->addChild(std::move(sprite));
}

ActionPtr parkStep() { return place(Hand_Indication::kParked); }

}  // namespace

Hand_Indication::Hand_Indication() {
    hand_ = addParkedSprite(this, L::kHand);
    ring_ = addParkedSprite(this, L::kRing);
    arrow_ = addParkedSprite(this, L::kArrow);

    // Only remembers where a touch began; the activity below hears every touch itself.
    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) {
        lastTouch_ = convertToNodeSpace(touch.location);
        return true;
    };
    addTouchListener(this, std::move(handlers));
}

// Actions stop first, since a running sequence would go on moving the node and fading it in after
// it was parked.
void Hand_Indication::park(Node* node) {
    stopAllActions(node);
    node->setOpacity(0);
    node->setPosition(kParked);
}

Vec2 Hand_Indication::local(Vec2 screenPoint) const { return convertToNodeSpace(screenPoint); }

// A lap takes 1.5 seconds, 1.0 to travel and 0.5 to fade out at the target; the jump back to the
// start comes while the hand is invisible. With count 2 and delay 1 the hand parks after 4
// seconds.
void Hand_Indication::OneWayMove(Vec2 screenFrom, Vec2 screenTo, int rotation, float delay, float scale,
                                 std::int32_t count) {
    const Vec2 from = local(screenFrom);
    const Vec2 to = local(screenTo);
    hand_->setPosition(from);
    hand_->setRotation(static_cast<float>(rotation));
    hand_->setScale(scale);
    runAction(hand_, sequence(engine::delay(delay),
                              repeat(sequence(fadeTo(0, 255), moveTo(L::kMoveSeconds, to),
                                              fadeTo(L::kMoveFadeSeconds, 0), moveTo(0, from)),
                                     static_cast<std::uint32_t>(count)),
                              fadeTo(0, 0), parkStep()));
}

// Unlike OneWayMove, this first drops whatever the hand was doing. A blink is 0.5 seconds in and
// 0.5 out, so count 3 lasts 3 seconds after the delay.
void Hand_Indication::Blink(Vec2 point, int rotation, float delay, float scale, std::int32_t count) {
    stopAllActions(hand_);
    hand_->setPosition(local(point));
    hand_->setRotation(static_cast<float>(rotation));
    hand_->setScale(scale);
    runAction(hand_, sequence(engine::delay(delay),
                              repeat(sequence(fadeTo(L::kBlinkHalfSeconds, 255), fadeTo(L::kBlinkHalfSeconds, 0)),
                                     static_cast<std::uint32_t>(count)),
                              fadeTo(0, 0), parkStep()));
}

void Hand_Indication::HideHand() { park(hand_); }

void Hand_Indication::Round1Indi1(Vec2 point, float delay, std::int32_t count) {
    ring_->setPosition(local(point));
    runAction(ring_, sequence(engine::delay(delay), fadeTo(L::kRingFadeInSeconds, 255),
                              repeat(sequence(scaleTo(L::kRingHalfSeconds, L::kRingLarge),
                                              scaleTo(L::kRingHalfSeconds, L::kRingSmall)),
                                     static_cast<std::uint32_t>(count)),
                              fadeTo(0, 0), parkStep()));
}

void Hand_Indication::HideRound1() { park(ring_); }

void Hand_Indication::HideArrow() { park(arrow_); }

void Hand_Indication::Particle(Vec2 point, float delay, bool ending) {
    removeFinishedBursts();
    const L::Burst& burst = ending ? L::kEndingBurst : L::kStepBurst;
    auto created = ParticleSystem::create(burst.plist);
    created->setScale(1);
    created->setPosition(local(point));
    created->stopSystem();
    ParticleSystem* particle = addChild(std::move(created));
    (ending ? endingParticle_ : stepParticle_) = particle;
    // Entered as not started: a burst waiting out its delay is inactive and has no particles, just
    // like a finished one, and would otherwise be removed while the callback below still points to
    // it.
    bursts_.push_back({particle, false});

    const char* soundName = burst.sound;
    runAction(this, sequence(engine::delay(delay), callFunc([this, particle, soundName] {
                                 particle->resetSystem();
                                 for (BurstNode& b : bursts_) b.started = b.started || b.node == particle;
                                 audio().playEffect(soundName);
                                 Apprisiation();
                             })));
}

void Hand_Indication::removeFinishedBursts() {
    // A screen that praises every tap would otherwise gather a node per tap for the whole
    // visit. Only bursts that have started and have nothing left to show go.
    std::erase_if(bursts_, [this](const BurstNode& b) {
        if (!b.started || b.node->isActive() || b.node->particleCount() > 0) return false;
        if (stepParticle_ == b.node) stepParticle_ = nullptr;
        if (endingParticle_ == b.node) endingParticle_ = nullptr;
        b.node->removeFromParent();
        return true;
    });
}

void Hand_Indication::Apprisiation() {
    // Drawn from 1 and shifted down by one, so 8 picks the last entry, index 7; the range follows
    // the table's size.
    const int draw = Random::shared().intInRange(1, static_cast<int>(std::size(L::kPraiseVoices)));
    voices::speakPraise(this, L::kPraiseVoices[draw - 1]);
}

void Hand_Indication::ExitePopup() {
    exitPrompt_ = addExitPrompt(this, kExitPromptZ, L::kExitPrompt,
                                [this](PushButton* sender, TouchEventType event) { OnButtonClick(sender, event); });
    exitPrompt_->setOpen(true);
    promptOpen_ = true;
    // One squash on the screen, whatever the overlay's parent already applies: inside a
    // squashed activity a second one would flatten the prompt and uncover its edges.
    float inherited = 1;
    // The walk takes in this overlay and its ancestors. Under a parent at 0.8 the prompt gets 0.8
    // / 0.8 = 1; with no squash above, it gets 0.8. A zero product falls back to 0.8 instead of
    // dividing.
    for (const Node* n = this; n; n = n->parent()) inherited *= n->scaleY();
    exitPrompt_->setScaleY(inherited != 0 ? L::kPromptSquash / inherited : L::kPromptSquash);
}

void Hand_Indication::closeExitPrompt() {
    promptOpen_ = false;
    if (!exitPrompt_) return;
    // Every opening builds a new prompt, so a closed one must go, or each toggle would
    // leave its nodes and listeners behind for the rest of the activity.
    ExitPrompt* closing = exitPrompt_;
    closing->setOpen(false);
    runAction(closing, sequence(easeBackOut(scaleTo(L::kPromptCloseSeconds, 0)), callFunc([this, closing] {
                                    // A new prompt may have been opened during the shrinking;
                                    // exitPrompt_ then points to that one and must stay.
                                    if (exitPrompt_ == closing) exitPrompt_ = nullptr;
                                }),
                                removeSelf()));
}

void Hand_Indication::OnButtonClick(PushButton* sender, TouchEventType event) {
    if (event != TouchEventType::Ended) return;
    // Tags come from the layout table, 3 for No and 1 for Yes, and must agree with kNoTag and
    // kYesTag.
    if (sender->tag() == kNoTag) {
        audio().playEffect(kTapSound);
        closeExitPrompt();
    } else if (sender->tag() == kYesTag) {
        audio().playEffect(kTapSound);
        // Marks the prompt as dealt with, so a CloseExitPrompt call while leaving returns early
        // and the advertisements are switched only once, below.
        promptOpen_ = false;
        leaveScreen(this, &Level_Screen::createScene, Transition::fade(L::kLeaveFadeSeconds));
    } else {
        return;
    }
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Hide_Box_Ad();
    isPopupOpen = false;
}

// Decides by isPopupOpen, not promptOpen_, so a path that closes the prompt has to reset it; left
// true, the next toggle would close instead of open.
void Hand_Indication::ToggleExitPrompt() {
    if (!isPopupOpen) {
        BridgeClass::Hide_Banner_Ad();
        BridgeClass::Show_Box_Ad();
        ExitePopup();
        isPopupOpen = true;
    } else {
        closeExitPrompt();
        BridgeClass::Show_Top_Banner_Ad();
        BridgeClass::Hide_Box_Ad();
        isPopupOpen = false;
    }
}

void Hand_Indication::CloseExitPrompt() {
    if (!promptOpen_) return;
    closeExitPrompt();
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Hide_Box_Ad();
    isPopupOpen = false;
}

void Hand_Indication::HomeButtonPressed(Node* homeButton) {
    // Full opacity doubles as the enabled mark: Activity's kUsed, 254, looks much the same but
    // already fails this test.
    if (homeButton->opacity() != 255) return;
    TapSound();
    Scale_In_out(homeButton, kHomePulseDelay, kHomePulseCount);
    ToggleExitPrompt();
}
