#include "common/activity.h"

#include "action/action.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "app/player_options.h"
#include "audio/audio.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "common/trace.h"
#include "common/voices.h"
#include "input/events.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "screens/loading_screen.h"

using namespace engine;

namespace {
const std::string kFullScreenAdKey = "FullScreenAd";
const std::string kRedirectKey = "Redirect";
const std::string kIdleKey = "IdleHint";
constexpr float kHintHandScale = 1;
constexpr int kHintPasses = 1;
constexpr int kPulseForever = -2;
constexpr int kPulseOnce = 1;
}  // namespace

Activity::Activity(const ActivityFrame& frame) : frame_(frame) {
    isPopupOpen = false;
    voices::reset();
    hint_ = addChild(Hand_Indication::create(), frame_.hintZ);
    if (frame_.hint) *frame_.hint = hint_;

    if (frame_.fullScreenAdAfter == 0) {
        BridgeClass::Show_Admob_FullAd();
    } else if (frame_.fullScreenAdAfter > 0) {
        Scheduler::shared().scheduleOnce(this, kFullScreenAdKey, [](float) { BridgeClass::Show_Admob_FullAd(); },
                                         frame_.fullScreenAdAfter);
    }

    menuButton_ = createSprite(this, frame_.menuButton.image, frame_.menuButton.position, 1, 1, frame_.buttonZ);
    if (frame_.nextButton.image) {
        nextButton_ = createSprite(this, frame_.nextButton.image, frame_.nextButton.position, 1, 1, frame_.buttonZ);
        nextButton_->setVisible(false);
        camera_ = LookCamera(this, frame_.level, frame_.nextButton.position, frame_.buttonZ);
    }
    setScaleY(frame_.squash);

    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return began(touch.location); };
    handlers.moved = [this](const Touch& touch) { moved(touch.location, touch.previousLocation); };
    handlers.ended = [this](const Touch& touch) { ended(touch.location); };
    handlers.cancelled = [this](const Touch& touch) {
        // A lost finger puts a carried tool back too: no tool rides on a hand that has gone.
        ended(touch.location);
        if (carrying_) putBack(convertToNodeSpace(touch.location));
    };
    handlers.hovered = [this](Vec2 location) { hovered(location); };
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [this] { onKeyReleased(); });
    setInputEnabled(true);

    idleSince_ = Director::shared().time();
    watchTouches();
    Scheduler::shared().schedule(this, kIdleKey, [this](float) { checkIdle(); }, kIdleCheckEvery);
}

void Activity::watchTouches() {
    // Listened for on the overlay, above the level's own buttons: a button that swallows
    // its touch must still count as play.
    TouchHandlers watch;
    watch.began = [this](const Touch& touch) {
        watchedTouch_ = touch.id;
        idleSince_ = Director::shared().time();
        hint_->HideHand();
        return true;
    };
    watch.moved = [this](const Touch&) { idleSince_ = Director::shared().time(); };
    watch.ended = watch.cancelled = [this](const Touch&) {
        watchedTouch_ = -1;
        idleSince_ = Director::shared().time();
    };
    addTouchListener(hint_, std::move(watch));
}

void Activity::checkIdle() {
    const double now = Director::shared().time();
    // The dispatcher, not the watcher, says whether the finger is still down: an end that
    // came while input was off reached no listener (nor the level's touchEnded).
    const bool fingerDown = watchedTouch_ >= 0 && EventDispatcher::shared().isTouchDown(watchedTouch_);
    const bool busy = fingerDown || carrying_ || leaving_ || togglePending_ || isPopupOpen ||
                      hint_->exitPromptOpen() || isInputLocked() || !EventDispatcher::shared().isEnabled() ||
                      isRunningAnyAction(hint_->hand());
    if (busy) {
        idleSince_ = now;
        return;
    }
    if (now - idleSince_ < kIdleHintAfter) return;
    idleSince_ = now;
    const std::optional<HintDrag> drag = idleHint();
    if (!drag) return;
    if (drag->tap) {
        hint_->Blink(onScreen(drag->from), 0, 0, kHintHandScale, kHintPasses);
    } else {
        hint_->OneWayMove(onScreen(drag->from), onScreen(drag->to), 0, 0, kHintHandScale, kHintPasses);
    }
}

Vec2 Activity::inLayer(const Node* node) const {
    const Node* parent = node->parent();
    return parent ? convertToNodeSpace(parent->convertToWorldSpace(node->position())) : node->position();
}

Vec2 Activity::middleInLayer(const Node* node) const {
    const Node* parent = node->parent();
    const Vec2 middle = node->boundingBox().center();
    return parent ? convertToNodeSpace(parent->convertToWorldSpace(middle)) : middle;
}

bool Activity::isInputLocked() const { return lock_ && isRunningAnyAction(lock_); }

bool Activity::began(Vec2 world) {
    // (Any touch has already ended a demonstration: watchTouches.)
    if (isInputLocked() && !buttonsBypassLock_) return true;
    lastPoint_ = convertToNodeSpace(world);

    if (hitTest(menuButton_, world) && menuButton_->opacity() == kEnabled) {
        if (leaving_ || togglePending_) return true;
        TapSound();
        Scale_In_out(menuButton_, kButtonPulseDelay, kPulseOnce);
        togglePending_ = true;
        runAction(lock_ ? lock_ : this, sequence(delay(frame_.menuToggleDelay), callFunc([this] {
                                                     togglePending_ = false;
                                                     toggleExitPrompt();
                                                 })));
        return true;
    }
    if (nextButton_ && nextButton_->isVisible() && nextButton_->opacity() == kEnabled && hitTest(nextButton_, world)) {
        stopAllActions(nextButton_);
        TapSound();
        nextButton_->setOpacity(kUsed);
        Scale_In_out(nextButton_, kButtonPulseDelay, kPulseOnce);
        leaving_ = true;
        Scheduler::shared().scheduleOnce(this, kRedirectKey, [this](float dt) { Redirect(dt); }, frame_.redirectAfter);
        return true;
    }
    if (!leaving_ && !isPopupOpen && camera_.isReady() && hitTest(camera_.button(), world)) {
        std::vector<Node*> hidden = panelsOfLook();
        hidden.insert(hidden.end(), {menuButton_, nextButton_, hint_});
        camera_.takePicture(hidden);
        return true;
    }
    if (isInputLocked()) return true;
    // The level may have let go of a carried tool on its own (its step is done).
    carrying_ = carrying_ && toolInHand();
    if (carrying_) {
        if (isToolHome(lastPoint_)) {
            putBack(lastPoint_);
            return true;
        }
        // Another touch while the tool rides along works as a held drag's move does.
        touchActive_ = true;
        previousPoint_ = carriedPoint_;
        carriedPoint_ = lastPoint_;
        touchMoved(lastPoint_);
        carrying_ = toolInHand();
        return true;
    }
    touchActive_ = true;
    const bool wasHolding = toolInHand();
    touchBegan(lastPoint_);
    if (!wasHolding && toolInHand()) nameHeldTool();
    if (playerOptions.noDrag && toolInHand()) {
        carrying_ = true;
        pickingTouch_ = true;
        pickedAt_ = carriedPoint_ = lastPoint_;
    }
    return true;
}

void Activity::moved(Vec2 world, Vec2 previousWorld) {
    if (!touchActive_ || isInputLocked()) return;
    lastPoint_ = convertToNodeSpace(world);
    previousPoint_ = convertToNodeSpace(previousWorld);
    carriedPoint_ = lastPoint_;
    touchMoved(lastPoint_);
    carrying_ = carrying_ && toolInHand();
}

void Activity::hovered(Vec2 world) {
    carrying_ = carrying_ && toolInHand();
    if (!carrying_ || touchActive_ || isInputLocked()) return;
    lastPoint_ = convertToNodeSpace(world);
    previousPoint_ = carriedPoint_;
    carriedPoint_ = lastPoint_;
    touchMoved(lastPoint_);
    carrying_ = toolInHand();
}

void Activity::ended(Vec2 world) {
    if (!touchActive_) return;
    touchActive_ = false;
    carrying_ = carrying_ && toolInHand();
    // The tool stays in the hand when the finger lifts, unless it is put down there; the
    // lift of the tap that picked it never puts it down (a press dragged away does).
    const bool pickingTap = pickingTouch_ && convertToNodeSpace(world).distance(pickedAt_) <= kTapTravel;
    pickingTouch_ = false;
    if (carrying_ && (!dropsWhereReleased() || pickingTap)) return;
    carrying_ = false;
    if (isInputLocked() && !holdsTool()) return;
    lastPoint_ = convertToNodeSpace(world);
    touchEnded(lastPoint_);
}

void Activity::nameHeldTool() { nameTool(heldToolName()); }

void Activity::nameTool(const char* sound) {
    if (!sound || namedTools_.contains(sound)) return;
    // A name dropped because praise was talking is said at a later pick.
    if (voices::speakToolName(sound)) namedTools_.insert(sound);
}

void Activity::putBack(Vec2 layerPoint) {
    carrying_ = false;
    pickingTouch_ = false;
    touchActive_ = false;
    if (!toolInHand()) return;
    lastPoint_ = layerPoint;
    touchEnded(lastPoint_);
}

void Activity::endLevelTouch() {
    if (carrying_) {
        putBack(lastPoint_);
        return;
    }
    if (!touchActive_) return;
    touchActive_ = false;
    touchEnded(lastPoint_);
}

void Activity::onKeyReleased() {
    // A menu tap already asked for the toggle; this press must not make it a second one.
    if (leaving_ || togglePending_) return;
    toggleExitPrompt();
}

void Activity::toggleExitPrompt() {
    if (leaving_ || !isOnRunningScreen(this)) return;
    hint_->ToggleExitPrompt();
    // The finger that was rubbing must not go on under the prompt.
    if (hint_->exitPromptOpen()) endLevelTouch();
}

void Activity::Redirect(float) {
    leaveScreen(this, &LoadingScreen::createScene, Transition::tiledFadeFromTopRight(frame_.redirectTransitionSeconds),
                [] { whichLevel += 1; });
}

void Activity::stepCompleted(int step) const { trace::stepCompleted(frame_.level, step); }

void Activity::ShowNextButton() {
    trace::levelEnded(frame_.level);
    if (!nextButton_) return;
    nextButton_->setVisible(true);
    Scale_In_out(nextButton_, kButtonPulseDelay, kPulseForever);
    camera_.show();
}

void Activity::onExit() {
    // Looped tool sounds belong to this screen: they must not follow the player out.
    audio().stopAllEffects();
    hint_->CloseExitPrompt();
    Layer::onExit();
}
