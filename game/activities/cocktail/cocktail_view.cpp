/*
 * Runs a drag-and-drop cocktail game in a fixed order: glass, jug, sugar, ice, fruit, straw.
 * touchBegan records what was picked up in dragging_, touchMoved carries it and completes the step
 * as soon as it overlaps the glass, and touchEnded puts back whatever did not get there.
 * Completing a step clears dragging_, advances stage_ and starts the delayed slide that brings the
 * next supply, which then shows its own hint. What can be picked up depends on opacity and row
 * position, not on stage_, so those must stay in step with it. After some steps input is held for
 * a moment, and leaving the screen must release that hold.
 */
#include "activities/cocktail/cocktail_view.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "common/effects.h"
#include "common/handedness.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = cocktail_layout;

namespace {

constexpr int kHoldActionTag = 0x486f6c64;  // the running HoldTouch delay
const std::string kSmokeKey = "SmokeRestart";



// Both layers of the drink use the same place and start at 0 percent, so the glass looks empty
// until progressTo raises them.
ProgressBar* addJuice(Node* glass, const std::string& image) {
    auto bar = ProgressBar::create(image);
    bar->setPosition(L::kJuiceBase.position);
    bar->setMidpoint(L::kJuiceMidpoint);
    bar->setBarChangeRate(L::kJuiceRate);
    bar->setPercentage(0);
    return glass->addChild(std::move(bar), L::kInGlassZ);
}

// The values are matched to ActivityFrame's fields by position, so their order must follow that
// struct.
const ActivityFrame kFrame{
    8,
    &Cotail_Hint,
    L::kHintZ,
    {L::kMenuButton.image, L::kMenuButton.position},
    {L::kNextButton.image, L::kNextButton.position},
    L::kButtonZ,
    L::kLayerSquash,
    0,  // the full-screen advertisement is asked for at once
    L::kMenuToggleDelay,
    L::kRedirectAfter,
    L::kRedirectTransitionSeconds,
};

}  // namespace

std::unique_ptr<Scene> CoktailView::createScene() { return activityScene<CoktailView>(); }

// The nodes must exist first, because ShowHint reads the first glass choice and the big glass.
CoktailView::CoktailView() : Activity(kFrame) {
    buildNodes();
    ShowHint(kGlass);
}

// Usually finds nothing to do, since onExit has already released the hold; holding_ makes the
// second call harmless.
CoktailView::~CoktailView() { releaseInput(); }

// Creates the nodes of all the steps up front, hidden or off to the side. Later steps show, move
// and re-image them, so their starting state here decides what can be touched first.
void CoktailView::buildNodes() {
    background_ = addSprite(this, L::kBackground.image, L::kBackground.position);
    buildDecoration();

    glassRow_ = addChild(Layer::create());
    for (int i = 0; i < kGlassCount; ++i) {
        glassChoices_[i] = addSprite(glassRow_, log::format(L::kGlassImages, i + 1), L::kGlassChoices[i]);
    }
    // Hidden until a glass is chosen, yet its bounding box and position already serve as the
    // target for the dragged glass and for the first hint.
    cocktailGlass_ = addSprite(this, L::kCocktailGlass.image, L::kCocktailGlass.position);
    cocktailGlass_->setVisible(false);
    // A child of the glass, so it stays unseen while the glass is hidden, whatever its own flag
    // says.
    glassStraw_ = addSprite(cocktailGlass_, L::kGlassStraw.image, L::kGlassStraw.position, L::kInGlassZ);
    glassStraw_->setVisible(false);
    juiceBase_ = addJuice(cocktailGlass_, L::kJuiceBase.image);
    // This image is only a beginning; the fruit step replaces it before the bar starts to fill.
    juiceTop_ = addJuice(cocktailGlass_, log::format(L::kJuiceTopImages, L::kFirstJuiceTop));
    dragGlass_ = addSprite(this, L::kCocktailGlass.image, L::kDragGlassStart);
    dragGlass_->setVisible(false);

    // Positions pass through forHand here, in slideIn and in idleHint alike; leaving it out in one
    // place would break the check that a supply has arrived.
    jug_ = addSprite(this, L::kJug.image, forHand(L::kJug.position));
    jugPour_ = addSprite(this, L::kJugPour.image, L::kJugPour.position);
    jugPour_->setVisible(false);
    pourEffect_ = addParticles(this, L::kPourEffect.image, L::kPourEffect.position, false);
    pourEffect_->setDuration(L::kPourEffectSeconds);
    sugarPlate_ = addSprite(this, L::kSugarPlate.image, forHand(L::kSugarPlate.position));
    // Taken by reference so that the new sprite is stored in the array and not in a loop copy.
    for (Sprite*& spoon : sugarSpoons_) {
        spoon = addSprite(this, L::kSugarSpoon.image, forHand(L::kSugarSpoon.position));
        spoon->setVisible(false);
    }
    iceBowl_ = addSprite(this, L::kIceBowl.image, forHand(L::kIceBowl.position));
    for (Sprite*& cube : iceCubes_) {
        cube = addSprite(this, L::kIceCube.image, forHand(L::kIceCube.position));
        cube->setVisible(false);
    }

    fruitRow_ = addChild(Layer::create());
    // Away from y 0 the row's choices cannot be grabbed, which keeps fruit locked until the ice is
    // done.
    fruitRow_->setPosition(L::kRowAway);
    for (int i = 0; i < kFruitCount; ++i) {
        fruitChoices_[i] = addSprite(fruitRow_, log::format(L::kFruitImages, i + 1), L::kFruitChoices[i]);
    }
    dragFruit_ = addSprite(this, log::format(L::kFruitPieces, 1), L::kDragStart);
    dragFruit_->setVisible(false);
    strawRow_ = addChild(Layer::create());
    strawRow_->setPosition(L::kRowAway);
    for (int i = 0; i < kStrawCount; ++i) {
        strawChoices_[i] = addSprite(strawRow_, log::format(L::kStrawThumbs, i + 1), L::kStrawChoices[i]);
    }
    dragStraw_ = addSprite(this, log::format(L::kStrawImages, 1), L::kDragStart);
    dragStraw_->setVisible(false);
}

void CoktailView::buildDecoration() {
    addParticles(this, L::kBackgroundParticles.image, L::kBackgroundParticles.position, true);
    smoke_ = addParticles(this, L::kSmoke.image, L::kSmoke.position, true);
    Scheduler::shared().schedule(this, kSmokeKey, [this](float) { smoke_->resetSystem(); }, L::kSmokeRestartEvery);
    magic_ = addParticles(this, L::kMagic.image, L::kMagic.position, false);
    Random& random = Random::shared();
    // Drawn once, so every round of the loop has the same rest. A draw of 12 gives a burst every 1
    // + 12 = 13 seconds.
    const int magicRest = random.intInRange(L::kMagicRestMin, L::kMagicRestMax);
    runAction(magic_, repeatForever(sequence(delay(L::kMagicFirst), callFunc([this] { magic_->resetSystem(); }),
                                             delay(magicRest))));

    Sprite* spider = addSprite(this, L::kSpider.image, L::kSpider.position);
    spider->setAnchorPoint(L::kSpiderAnchor);
    // The same climb is used up and down, so the relative moves cancel and the spider does not
    // drift. With 150 it goes from y 1150 to 1300 and back.
    const float climb = static_cast<float>(random.intInRange(L::kSpiderClimbMin, L::kSpiderClimbMax));
    const double wait = random.intInRange(L::kSpiderWaitMin, L::kSpiderWaitMax);
    const double rest = random.intInRange(L::kSpiderRestMin, L::kSpiderRestMax);
    // One round lasts four seconds of movement plus wait and rest, so 1 + 1 + 1 + 1 + 3 = 7
    // seconds at the shortest, with the climb and shrink running together.
    runAction(spider, repeatForever(sequence(
                          easeBackOut(scaleTo(L::kSpiderMoveSeconds, L::kSpiderStretch.x, L::kSpiderStretch.y)),
                          delay(wait),
                          spawn(easeBackIn(scaleTo(L::kSpiderMoveSeconds, 1)),
                                easeBackIn(moveBy(L::kSpiderMoveSeconds, {0, climb}))),
                          easeBackOut(moveBy(L::kSpiderMoveSeconds, {0, -climb})), delay(rest))));
    const Size body = spider->contentSize();
    // Placed at the centre of the spider's own content box and parented to it, so it follows the
    // climbing and stretching.
    Sprite* blink = addSprite(spider, L::kSpiderBlink, {body.width / 2, body.height / 2});
    runAction(blink, repeatForever(sequence(show(), delay(L::kBlinkShown), hide(), delay(L::kBlinkHidden))));

    Sprite* cloud = addSprite(this, L::kCloud.image, L::kCloud.position);
    // Both moves go to absolute points, and the flips come at the turning points, so each round
    // ends in the state it began.
    runAction(cloud, repeatForever(sequence(delay(L::kCloudWait), moveTo(L::kCloudCrossSeconds, L::kCloudFar),
                                            flipX(true), moveTo(L::kCloudCrossSeconds, L::kCloud.position),
                                            flipX(false))));
}

// A node's position is in its parent's space, so the parent must do the conversion; without a
// parent the position is used as it is.
Vec2 CoktailView::worldOf(const Node* node) const {
    return node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
}

// Reads the supply's position at the time of the call, so it must run after the supply has
// arrived, or the hand would start from off screen. An unknown type leaves the current hint alone.
void CoktailView::ShowHint(int type) {
    const Node* from = nullptr;
    switch (type) {
        case kGlass: from = glassChoices_[0]; break;
        case kJug: from = jug_; break;
        case kSugar: from = sugarPlate_; break;
        case kIce: from = iceBowl_; break;
        case kFruit: from = fruitChoices_[0]; break;
        case kStraw: from = strawChoices_[0]; break;
        default: return;
    }
    hint()->OneWayMove(worldOf(from), worldOf(cocktailGlass_), L::kHintRotation, L::kHintDelay, L::kHintScale,
                       L::kHintForever);
}

// The drag ShowHint shows, once the supply has arrived and stands still.
std::optional<HintDrag> CoktailView::idleHint() const {
    // No hint during a drag or while input is held, since the player could not follow it.
    if (dragging_ != Drag::None || holding_) return std::nullopt;
    auto still = [](const Node* node) { return !isRunningAnyAction(node); };
    auto rowIn = [&](const Layer* row) { return row->position().y == 0 && still(row); };
    auto supplyIn = [&](const Sprite* supply) {
        // Opacity rules out a used supply, the distance one still off screen or being dragged, and
        // the action test one passing through. Half a point of slack absorbs rounding.
        return supply->opacity() == L::kEnabled && supply->position().distance(forHand(L::kSupplyRest)) < 0.5f &&
               still(supply);
    };
    const Node* from = nullptr;
    switch (stage_) {
        case kGlass: from = rowIn(glassRow_) ? glassChoices_[0] : nullptr; break;
        case kJug: from = supplyIn(jug_) ? jug_ : nullptr; break;
        case kSugar: from = supplyIn(sugarPlate_) ? sugarPlate_ : nullptr; break;
        case kIce: from = supplyIn(iceBowl_) ? iceBowl_ : nullptr; break;
        case kFruit: from = rowIn(fruitRow_) ? fruitChoices_[0] : nullptr; break;
        case kStraw: from = rowIn(strawRow_) ? strawChoices_[0] : nullptr; break;
        default: break;
    }
    // Covers a supply that has not arrived, a finished game and a hidden choice.
    if (!from || !from->isVisible()) return std::nullopt;
    return HintDrag{inLayer(from), inLayer(cocktailGlass_)};
}

// Example: a 2 second hold started 1 second into another gives input back 3 seconds after the
// first began.
void CoktailView::HoldTouch(float seconds) {
    // A second hold restarts the wait rather than letting the first one switch input back on early.
    stopActionByTag(this, kHoldActionTag);
    holding_ = true;
    setInputEnabled(false);
    Action* wait = runAction(this, sequence(delay(seconds), callFunc([this] { releaseInput(); })));
    if (wait) wait->setTag(kHoldActionTag);
}

// Called by the delay, by onExit and by the destructor. The flag makes it act once per hold, so it
// never switches input on when this view had not switched it off.
void CoktailView::releaseInput() {
    if (!holding_) return;
    holding_ = false;
    setInputEnabled(true);
}

void CoktailView::onExit() {
    // The delay that would switch input back on dies with the screen.
    releaseInput();
    Activity::onExit();
}

// The opacity must match exactly: a plate at 254 and the poured jug at 0 are both refused. The
// point must be in world space, not the layer's.
bool CoktailView::grabbable(const Sprite* node, Vec2 world) const {
    return node->opacity() == L::kEnabled && hitTest(node, world);
}

// Bounding boxes are in the parent's space, so the node must be a direct child of this layer like
// the glass. Any overlap counts; the finger itself need not be over the glass.
bool CoktailView::reachesGlass(const Node* node) const {
    return node->boundingBox().intersects(cocktailGlass_->boundingBox());
}

// The hint is last in the sequence so that it starts from the resting place. With a delay of 1
// second it appears after 1.7.
void CoktailView::slideIn(Node* supply, double after, int hintType) {
    runAction(supply, sequence(delay(after), moveTo(L::kSupplyArriveSeconds, forHand(L::kSupplyRest)),
                               callFunc([this, hintType] { ShowHint(hintType); })));
}

// Only records the choice; nothing moves until the first touchMoved.
void CoktailView::touchBegan(Vec2 point) {
    const Vec2 world = convertToWorldSpace(point);
    auto take = [this](Drag what) {
        audio().playEffect(L::kPickSound);
        dragging_ = what;
        hint()->HideHand();
    };
    for (int i = 1; i <= kGlassCount; ++i) {
        // The row must stand exactly at y 0, so its choices are refused while it slides in or out.
        // The loop does not stop at a hit, so where choices overlap the higher number wins.
        if (glassRow_->position().y == 0 && grabbable(glassChoice(i), world)) {
            take(Drag::Glass);
            chosenGlass_ = i;
        }
    }
    // Tested in order, so at most one of the three is taken by a touch.
    if (grabbable(jug_, world)) take(Drag::Jug);
    else if (grabbable(sugarPlate_, world)) take(Drag::Sugar);
    else if (grabbable(iceBowl_, world)) take(Drag::Ice);
    for (int i = 1; i <= kFruitCount; ++i) {
        if (fruitRow_->position().y == 0 && grabbable(fruitChoice(i), world)) {
            take(Drag::Fruit);
            chosenFruit_ = i;
        }
    }
    for (int i = 1; i <= kStrawCount; ++i) {
        if (strawRow_->position().y == 0 && grabbable(strawChoice(i), world)) {
            take(Drag::Straw);
            chosenStraw_ = i;
        }
    }
}

// Each case follows the finger and returns until the glass is reached. The step then completes in
// mid-drag, without waiting for the finger to lift.
void CoktailView::touchMoved(Vec2 point) {
    switch (dragging_) {
        case Drag::None: return;
        case Drag::Glass: {
            const std::string image = log::format(L::kGlassImages, chosenGlass_);
            dragGlass_->setPosition(point);
            dragGlass_->setImage(image);
            dragGlass_->setVisible(true);
            // The row's own picture hides while the dragged copy is out, and stays hidden once the
            // choice is made.
            glassChoice(chosenGlass_)->setVisible(false);
            if (!reachesGlass(dragGlass_)) return;
            cocktailGlass_->setImage(image);
            cocktailGlass_->setVisible(true);
            dragGlass_->setVisible(false);
            hint()->Particle(worldOf(cocktailGlass_), 0, false);
            // Clearing this makes the rest of the same touch do nothing, so the step cannot
            // complete twice and touchEnded does not undo it.
            dragging_ = Drag::None;
            // The increment comes after the value is passed: stepCompleted gets the finished
            // stage, and idleHint then sees the next one.
            stepCompleted(stage_++);
            // Two seconds cover the jug's arrival, which ends 1.7 seconds from now.
            HoldTouch(L::kHoldSeconds);
            slideIn(jug_, L::kJugArrivesAfter, kJug);
            runAction(glassRow_, moveBy(L::kRowMoveSeconds, L::kRowAway));
            hint()->HideHand();
            return;
        }
        case Drag::Jug:
            jug_->setPosition(point);
            if (!reachesGlass(jug_)) return;
            // Zero opacity both hides the jug and stops it being grabbed again; jugPour_ takes
            // over the picture.
            jug_->setOpacity(L::kJugPoured);
            jugPour_->setVisible(true);
            pourEffect_->resetSystem();
            audio().playEffect(L::kPourSound);
            hint()->Particle(worldOf(cocktailGlass_), 0, false);
            // The jug stands over the glass for 3 seconds, tips for 0.2 and leaves for 0.7.
            runAction(jugPour_, sequence(delay(L::kPourSeconds), rotateTo(L::kJugTipSeconds, L::kJugTippedRotation),
                                         moveBy(L::kJugLeaveSeconds, forHandBy(L::kSupplyLeaves))));
            // Fills from 0.2 to 3.2 seconds, so the level rises together with the pouring.
            runAction(juiceBase_, sequence(delay(L::kJuiceFillDelay), progressTo(L::kJuiceFillSeconds, 100)));
            slideIn(sugarPlate_, L::kSugarArrivesAfter, kSugar);
            dragging_ = Drag::None;
            stepCompleted(stage_++);
            hint()->HideHand();
            return;
        case Drag::Sugar:
        case Drag::Ice: {
            // The plate or bowl stays put; the piece numbered addCount_ follows the finger
            // instead.
            Sprite* item = dragging_ == Drag::Sugar ? sugarSpoon(addCount_) : iceCube(addCount_);
            item->setVisible(true);
            item->setPosition(point);
            // dragging_ is passed by value, so addOne can clear it and still know which supply it
            // handles.
            if (reachesGlass(item)) addOne(dragging_);
            return;
        }
        case Drag::Fruit:
            dragFruit_->setPosition(point);
            dragFruit_->setImage(log::format(L::kFruitPieces, chosenFruit_));
            dragFruit_->setVisible(true);
            fruitChoice(chosenFruit_)->setVisible(false);
            if (!reachesGlass(dragFruit_)) return;
            // The drink's top layer takes the fruit's colour; the bar takes the new image's size.
            juiceTop_->setImage(log::format(L::kJuiceTopImages, chosenFruit_));
            // Ends after 2.2 seconds, slightly later than the hold below.
            runAction(juiceTop_, sequence(delay(L::kTopFillDelay), progressTo(L::kTopFillSeconds, 100)));
            dragFruit_->setPosition(L::kDropInto);
            // The piece ends at scale 0, so it vanishes without being hidden.
            runAction(dragFruit_, spawn(scaleTo(L::kFruitSinkSeconds, 0), moveBy(L::kFruitSinkSeconds, L::kFruitSink)));
            hint()->Particle(worldOf(cocktailGlass_), 0, false);
            dragging_ = Drag::None;
            stepCompleted(stage_++);
            HoldTouch(L::kHoldSeconds);
            hint()->HideHand();
            runAction(fruitRow_, moveBy(L::kRowMoveSeconds, L::kRowAway));
            // The straws stand still after 1.5 seconds, within the 2 second hold.
            runAction(strawRow_, sequence(delay(L::kRowArrivesAfter), moveTo(L::kRowArriveSeconds, {0, 0}),
                                          callFunc([this] { ShowHint(kStraw); })));
            return;
        case Drag::Straw: {
            const std::string image = log::format(L::kStrawImages, chosenStraw_);
            dragStraw_->setPosition(point);
            dragStraw_->setImage(image);
            dragStraw_->setVisible(true);
            strawChoice(chosenStraw_)->setVisible(false);
            if (!reachesGlass(dragStraw_)) return;
            // The dragged copy gives way to the straw that belongs to the glass, with the same
            // image.
            glassStraw_->setImage(image);
            glassStraw_->setVisible(true);
            dragStraw_->setVisible(false);
            hint()->Particle(worldOf(cocktailGlass_), 0, false);
            dragging_ = Drag::None;
            stepCompleted(stage_++);
            HoldTouch(L::kHoldSeconds);
            hint()->HideHand();
            hint()->Particle(L::kEndingBurst, L::kEndingBurstDelay, true);
            runAction(strawRow_, moveBy(L::kRowMoveSeconds, L::kRowAway));
            ShowNextButton();
            return;
        }
    }
}

// Handles one spoon or cube reaching the glass, and closes the stage on the last. The count goes 1
// to 2 and 2 to 3 with an early return; the third piece makes it 4, which passes kAddCount.
void CoktailView::addOne(Drag what) {
    const bool sugar = what == Drag::Sugar;
    Sprite* item = sugar ? sugarSpoon(addCount_) : iceCube(addCount_);
    item->setPosition(L::kDropInto);
    runAction(item, spawn(scaleTo(L::kAddSinkSeconds, 0), moveBy(L::kAddSinkSeconds, L::kAddSink)));
    dragging_ = Drag::None;
    hint()->Particle(worldOf(cocktailGlass_), L::kAddBurstDelay, false);
    audio().playEffect(L::kAddSound);
    hint()->HideHand();
    addCount_ += 1;
    // Invites the next piece; after the last one the hint is hidden again below.
    ShowHint(sugar ? kSugar : kIce);
    if (addCount_ <= kAddCount) return;
    // Sugar and ice share the counter, so it must be back at 1 for the first cube.
    addCount_ = 1;
    hint()->HideHand();
    Sprite* supply = sugar ? sugarPlate_ : iceBowl_;
    // Stops further grabs at once, while the supply is still seen waiting and sliding away for 1.5
    // seconds.
    supply->setOpacity(L::kSupplyDone);
    runAction(supply,
              sequence(delay(L::kSupplyLeaveDelay), moveBy(L::kSupplyLeaveSeconds, forHandBy(L::kSupplyLeaves))));
    stepCompleted(stage_++);
    if (sugar) {
        slideIn(iceBowl_, L::kIceArrivesAfter, kIce);
    } else {
        // Moves to an absolute y of 0, the value touchBegan needs before it accepts a fruit.
        runAction(fruitRow_, sequence(delay(L::kRowArrivesAfter), moveTo(L::kRowArriveSeconds, {0, 0}),
                                      callFunc([this] { ShowHint(kFruit); })));
    }
}

// Reached with a drag still set only when the item missed the glass, so each case restores the
// start of its step and shows the hint again.
void CoktailView::touchEnded(Vec2) {
    switch (dragging_) {
        case Drag::None: return;
        case Drag::Glass:
            glassChoice(chosenGlass_)->setVisible(true);
            dragGlass_->setVisible(false);
            ShowHint(kGlass);
            break;
        case Drag::Jug:
            // The jug itself was dragged, not a copy, so it is moved back instead of hidden.
            jug_->setPosition(forHand(L::kSupplyRest));
            ShowHint(kJug);
            break;
        case Drag::Sugar:
            // Only the current spoon is put back; those already added have moved the count on, so
            // a miss costs nothing.
            sugarSpoon(addCount_)->setVisible(false);
            sugarSpoon(addCount_)->setPosition(sugarPlate_->position());
            ShowHint(kSugar);
            break;
        case Drag::Ice:
            iceCube(addCount_)->setVisible(false);
            iceCube(addCount_)->setPosition(iceBowl_->position());
            ShowHint(kIce);
            break;
        case Drag::Fruit:
            fruitChoice(chosenFruit_)->setVisible(true);
            dragFruit_->setVisible(false);
            ShowHint(kFruit);
            break;
        case Drag::Straw:
            strawChoice(chosenStraw_)->setVisible(true);
            dragStraw_->setVisible(false);
            ShowHint(kStraw);
            break;
    }
    dragging_ = Drag::None;
}
