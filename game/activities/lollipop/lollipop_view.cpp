/*
 * Runs the lollipop game as a chain of steps counted in currentStep: 1 to 4 pour the ingredients,
 * 5 fills the moulds, 6 and 7 work the freezer, and 8 onwards is the decoration. Each view is a
 * layer added over the one before, and touches go to the newest. A touch starts an action, and the
 * callback at the action's end changes the state and brings in what comes next. A node with a
 * running action can't be picked up or tapped, so the length of an action also decides when its
 * node may be used again.
 */
#include "activities/lollipop/lollipop_view.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/handedness.h"
#include "common/screen_kit.h"

using namespace engine;
namespace L = lollipop_layout;

namespace {

// White leaves an image in its own colours, so setting it takes the grey of a chosen thumb away
// again.
constexpr Color3B kUnchosen{255, 255, 255};
constexpr Color3B kChosenGrey{150, 150, 150};


void park(Node* node) { node->setPosition(L::kParked); }

// The values are matched by position, so they have to follow the order of the fields in
// ActivityFrame.
const ActivityFrame kFrame{
    7,
    &ClsObj_HandLV,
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

std::unique_ptr<Scene> LollipopView::createScene() { return activityScene<LollipopView>(); }

LollipopView::LollipopView() : Activity(kFrame) {
    // An empty sprite that exists to carry the delays of TouchDisable(). It has to be made before
    // createView1(), which already locks the input.
    touchLock_ = addChild(Sprite::create(), L::kTouchLockZ);
    setInputLock(touchLock_);
    // One sprite serves for whatever is being dragged. It belongs to the activity rather than to a
    // view's layer, and its z of 10 keeps it above those layers, which are added at 0.
    dragImage_ = addChild(Sprite::create(), L::kDragImageZ);
    park(dragImage_);

    spider_ = addSprite(this, L::kSpider.image, L::kSpider.position, L::kSpiderZ);
    spider_->setAnchorPoint(L::kSpiderAnchor);
    // One round takes 3 + 0.3 + 0.3 = 3.6 seconds. The spider isn't part of a view's layer and
    // stays over all three views.
    runAction(spider_, repeatForever(sequence(delay(L::kSpiderRest),
                                              scaleTo(L::kSpiderStretchSeconds, L::kSpiderStretch.x, L::kSpiderStretch.y),
                                              scaleTo(L::kSpiderStretchSeconds, 1))));
    createView1();
}

// A position counts from the parent, so it is the parent that converts it. A node without one is
// returned as it stands.
Vec2 LollipopView::worldOf(const Node* node) const {
    return node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
}

// The one test for whether a node may be used. Null is allowed, so nodes of a view may be asked
// for before they exist. The check for running actions turns away a second tap while the first
// still plays, and a tool that is still sliding in.
bool LollipopView::toolFree(const Sprite* node, Vec2 world) const {
    return node && node->isVisible() && !isRunningAnyAction(node) && hitTest(node, world);
}

void LollipopView::TouchDisable(float seconds) { runAction(touchLock_, delay(seconds)); }

void LollipopView::hideHint() {
    hint()->HideHand();
    hint()->HideArrow();
}

// Builds the hint for a step: a drag for the ingredients, which have a target, and a tap for the
// rest. `on` receives the node the hint starts from, and is left untouched when there is no hint.
std::optional<HintDrag> LollipopView::stepHint(int step, const Node** on) const {
    // Where the finger has to take each ingredient for it to pour: the drop is tested
    // there, so the hand shows that place rather than the bowl's middle.
    const Vec2 sugarFinger = L::kBowlBack.position + L::kSugarDropAbove - L::kSugarFingerOffset;
    const Node* from = nullptr;
    std::optional<Vec2> to;
    switch (step) {
        case 1: from = tool(kWaterJug), to = L::kPouringJug.position; break;
        case 2: from = tool(kSugar), to = sugarFinger; break;
        case 3: from = tool(kSyrup), to = L::kPouringBottle; break;
        case 4: from = tool(kSecret), to = L::kPouringBottle; break;
        case 5: from = creamTool_; break;
        case 6:
        // Step 7 waits for the plate, but the hand may point at the freezer here: its centre {386,
        // 497} is close to the plate's {402, 451}. idleHint() aims at the plate itself.
        case 7: from = freezer_; break;
        case 8: from = categoryThumbs_[0]; break;
        case 9: from = itemThumbs_[0][0]; break;
        default: return std::nullopt;
    }
    // freezing() moves on to step 8 about 5.5 seconds before createView3() makes the thumbs. Until
    // then there is nothing to point at, and so no hint.
    if (!from) return std::nullopt;
    if (on) *on = from;
    return to ? HintDrag{inLayer(from), *to} : HintDrag::tapOn(inLayer(from));
}

// stepHint() answers in the layer's coordinates, while the hand needs screen ones, hence
// onScreen() here. The hint repeats until hideHint() is called, so each accepted touch has to call
// that.
void LollipopView::showHint(int step) {
    const std::optional<HintDrag> shown = stepHint(step);
    if (!shown) return;
    if (shown->tap) {
        hint()->Blink(onScreen(shown->from), L::kHintRotation, L::kHintDelay, L::kHintScale, L::kHintForever);
    } else {
        hint()->OneWayMove(onScreen(shown->from), onScreen(shown->to), L::kHintRotation, L::kHintDelay, L::kHintScale,
                           L::kHintForever);
    }
}

// The step's own hint once what it starts on stands still; in the freezer the plate is
// what waits to be tapped, and among the decorations the next one still to choose.
std::optional<HintDrag> LollipopView::idleHint() const {
    // dropTool() raises currentStep when the pour starts. During the water's pour the step is
    // already 2, and the sugar bowl stands visible and still at its waiting place off the screen,
    // so without this test the hand would start from there.
    if (pouringTool_ != kNoTool || draggedTool != kNoTool || completionDue_) return std::nullopt;
    auto still = [](const Node* node) { return node && node->isVisible() && !isRunningAnyAction(node); };
    if (currentStep == 7 && freezerPlate_->tag() != L::kUsedTag) {
        return still(freezerPlate_) ? std::optional(HintDrag::tapOn(middleInLayer(freezerPlate_))) : std::nullopt;
    }
    // With a category open, the hand shows its first item until something has been chosen from it,
    // then the first category still without a decoration. Once all have one, there is no hint.
    if (view3Layer_ && decorCategory != L::kNoItem) {
        if (!decorImages_[decorCategory]->isVisible()) {
            const Sprite* item = itemThumbs_[decorCategory][0];
            return still(item) ? std::optional(HintDrag::tapOn(middleInLayer(item))) : std::nullopt;
        }
        for (int c = 0; c < kCategoryCount; ++c) {
            if (!decorImages_[c]->isVisible() && still(categoryThumbs_[c]))
                return HintDrag::tapOn(middleInLayer(categoryThumbs_[c]));
        }
        return std::nullopt;
    }
    const Node* on = nullptr;
    const std::optional<HintDrag> shown = stepHint(currentStep, &on);
    return shown && still(on) ? shown : std::nullopt;
}

// --- view 1: the bowl ---------------------------------------------------------------------

void LollipopView::buildView1Nodes() {
    view1Layer_ = addChild(Layer::create(), 0);
    Layer* v = view1Layer_;
    addSprite(v, L::kBackground1.image, L::kBackground1.position);
    bowlBack_ = addSprite(v, L::kBowlBack.image, L::kBowlBack.position, 0);
    bowlFront_ = addSprite(v, L::kBowlFront.image, L::kBowlFront.position, L::kBowlFrontZ);
    // The order sets the index into inBowl_: water 0, syrup 1, secret 2. Sugar has no liquid, so
    // these indexes don't match the tool numbers.
    const char* liquids[] = {L::kWaterInBowl, L::kSyrupInBowl, L::kSecretInBowl};
    for (int n = 0; n < 3; ++n) {
        inBowl_[n] = addSprite(v, liquids[n], L::kInBowl, 0);
        inBowl_[n]->setVisible(false);
    }
    landingSugar_ = addSprite(v, L::kSugarCube, L::kParked, L::kLandingSugarZ);
    landingSugar_->setVisible(false);
    // For a left hand the ingredients stand on the other side of the bowl and come in from
    // the other edge; the bowl and the places where they pour stay.
    tools_[0] = addSprite(v, L::kWaterJugThumb, forHand(L::kToolWaitingRight), L::kToolZ);
    // The sugar bowl waits at the other edge from the three other ingredients, so it needs its own
    // waiting place and slides in the opposite direction.
    tools_[1] = addSprite(v, L::kSugarBowl, forHand(L::kSugarBowlWaiting), L::kToolZ);
    tools_[2] = addSprite(v, L::kSyrupThumb, forHand(L::kToolWaitingRight), L::kToolZ);
    tools_[3] = addSprite(v, L::kSecretThumb, forHand(L::kToolWaitingRight), L::kToolZ);

    pouringJug_ = addSprite(v, L::kPouringJug.image, L::kPouringJug.position, L::kPouringJugZ);
    pouringJug_->setVisible(false);
    auto stream = ParticleSystem::create(L::kWaterStream.image);
    stream->setPosition(L::kWaterStream.position);
    // The stream stays off until dropTool() restarts it. As a child of the jug it keeps its place
    // at the spout and is hidden along with it.
    stream->stopSystem();
    waterStream_ = pouringJug_->addChild(std::move(stream));

    const char* bottles[] = {L::kSyrupBottleUse, L::kSecretBottleUse};
    const L::Placed streams[] = {L::kSyrupStream, L::kSecretStream};
    for (int n = 0; n < 2; ++n) {
        pouringBottles_[n] = addSprite(v, bottles[n], L::kPouringBottle, L::kPouringBottleZ);
        pouringBottles_[n]->setRotation(L::kPouringBottleRotation);
        pouringBottles_[n]->setVisible(false);
        streams_[n] = addSprite(v, streams[n].image, streams[n].position);
        streams_[n]->setVisible(false);
    }
}

void LollipopView::createView1() {
    currentStep = 1;
    buildView1Nodes();
    runAction(tools_[0], sequence(delay(L::kFirstToolDelay), callFunc([] { audio().playEffect(L::kToolEntrySound); }),
                                  easeBackInOut(moveTo(L::kFirstToolSlideSeconds, forHand(L::kToolRest)))));
    TouchDisable(L::kViewInputLock);
    // The wait for the hint runs on the layer and not on the jug: an action on the jug would make
    // it count as busy for longer than its slide. The step is read when the callback fires.
    runAction(view1Layer_, sequence(delay(L::kViewHintAfter), callFunc([this] { showHint(currentStep); })));
}

// Picks up the first free ingredient under the finger. The sugar bowl stays where it is and only
// cubes are carried, so their image is set at once; the others swap their thumb for the drag image
// on the first move. Nothing is picked up while an ingredient is pouring.
void LollipopView::view1Began(Vec2 world) {
    if (pouringTool_ != kNoTool) return;
    for (int n = 1; n <= kToolCount; ++n) {
        if (!toolFree(tool(n), world)) continue;
        TapSound();
        hideHint();
        draggedTool = n;
        if (n == kSugar) dragImage_->setImage(L::kSugarCube);
        return;
    }
}

void LollipopView::touchMoved(Vec2 point) {
    if (view2Layer_ || draggedTool == kNoTool) return;
    Sprite* thumb = tool(draggedTool);
    switch (draggedTool) {
        case kWaterJug:
        case kSyrup:
        case kSecret: {
            // The thumb's visibility tells whether this is the first move: the image is set and
            // the thumb hidden once, and later moves only shift the drag image.
            if (thumb->isVisible()) {
                dragImage_->setImage(draggedTool == kWaterJug ? L::kWaterJugThumb
                                     : draggedTool == kSyrup  ? L::kSyrupBottleUse
                                                              : L::kSecretBottleUse);
                thumb->setVisible(false);
            }
            dragImage_->setPosition(point);
            const Vec2 pourAt = draggedTool == kWaterJug ? L::kPouringJug.position : L::kPouringBottle;
            // The pour starts as soon as the image is close enough, without waiting for the finger
            // to lift. dropTool() clears draggedTool, so the remaining moves of the same touch do
            // nothing.
            if (dragImage_->position().distance(pourAt) < L::kPourReach) dropTool(draggedTool);
            break;
        }
        case kSugar:
            dragImage_->setPosition(point + L::kSugarFingerOffset);
            // Compares the cubes, not the finger. A finger at {389, 345} puts them exactly on the
            // drop point, and up to 80 points beside it still counts.
            if (dragImage_->position().distance(L::kBowlBack.position + L::kSugarDropAbove) < L::kSugarReach) {
                dropTool(kSugar);
            }
            break;
        default: break;
    }
}

// Turns a drag into a pour. The step advances here, at the start, while the next tool comes in
// only from ingredientDone(), and pouringTool_ covers the time between. draggedTool has to be
// cleared, or lifting the finger would make touchEnded() show the used thumb again.
void LollipopView::dropTool(int n) {
    pouringTool_ = n;
    stepCompleted(currentStep);
    currentStep += 1;
    draggedTool = kNoTool;
    if (n == kSugar) {
        // The cubes fall behind the bowl's front, into the bowl.
        park(dragImage_);
        landingSugar_->setPosition(L::kBowlBack.position + L::kSugarDropAbove);
        landingSugar_->setVisible(true);
        // Sound and fall run side by side. The end of the fall, after 0.5 seconds, reports the
        // sugar as done; the sound has no part in that.
        runAction(landingSugar_, spawn(sequence(delay(L::kSugarDropSoundAfter),
                                                callFunc([] { audio().playEffect(L::kDropSound); })),
                                       sequence(moveTo(L::kSugarFallSeconds, L::kBowlBack.position + L::kSugarLanding),
                                                callFunc([this] { ingredientDone(kSugar); }))));
        return;
    }
    park(dragImage_);
    Sprite* thumb = tool(n);
    thumb->setVisible(false);
    park(thumb);
    Sprite* liquid = nullptr;
    if (n == kWaterJug) {
        // The id is kept because ingredientDone() stops this sound when the pour ends. The
        // bottles' sound is left to play out.
        waterSoundId = audio().playEffect(L::kWaterSound);
        pouringJug_->setVisible(true);
        waterStream_->resetSystem();
        liquid = inBowl_[0];
    } else {
        // Bottle 0 is the syrup and 1 the secret. Their liquids sit one place further on, at
        // inBowl_[1] and inBowl_[2], because the water has index 0.
        const int b = n == kSyrup ? 0 : 1;
        audio().playEffect(L::kPourSound);
        pouringBottles_[b]->setVisible(true);
        streams_[b]->setVisible(true);
        liquid = inBowl_[b + 1];
    }
    // The liquid starts transparent and becomes solid over 3 seconds. Opacity is set before the
    // node is shown, so it doesn't flash up at full strength.
    liquid->setOpacity(0);
    liquid->setVisible(true);
    runAction(liquid, sequence(fadeTo(L::kPourSeconds, L::kPouredOpacity), callFunc([this, n] { ingredientDone(n); })));
}

void LollipopView::slideNextTool(Sprite* next, Vec2 rest) {
    audio().playEffect(L::kToolEntrySound);
    // Here the pause before the hint is part of the tool's own sequence, so the tool can't be
    // picked up until 0.8 + 0.3 = 1.1 seconds have passed.
    runAction(next, sequence(easeBackIn(moveTo(L::kNextToolSlideSeconds, rest)), delay(L::kNextToolHintAfter),
                             callFunc([this] { showHint(currentStep); })));
    TouchDisable(L::kNextToolInputLock);
}

// Clears away what the pour has used and brings in the next ingredient, or the moulds after the
// last one. A call for a tool that isn't the one pouring is ignored, so an ingredient can't finish
// twice. pouringTool_ is reset first, as view1Began() refuses touches while it is set.
void LollipopView::ingredientDone(int n) {
    if (n != pouringTool_) return;
    pouringTool_ = kNoTool;
    switch (n) {
        case kWaterJug:
            audio().stopEffect(waterSoundId);
            park(pouringJug_);
            pouringJug_->setVisible(false);
            waterStream_->stopSystem();
            // The shift is added before forHand() is applied, so a left-handed layout mirrors the
            // finished place: {110, 232} is what gets mirrored, not the slide.
            slideNextTool(tool(kSugar), forHand(L::kSugarBowlWaiting + L::kNextToolSlide));
            break;
        case kSugar:
            landingSugar_->setVisible(false);
            park(landingSugar_);
            // The sugar bowl is put away only now. The jug and the bottles lost their thumbs in
            // dropTool(), when the pour began.
            park(tool(kSugar));
            tool(kSugar)->setVisible(false);
            slideNextTool(tool(kSyrup), forHand(L::kToolWaitingRight - L::kNextToolSlide));
            break;
        case kSyrup:
            park(pouringBottles_[0]);
            pouringBottles_[0]->setVisible(false);
            park(streams_[0]);
            streams_[0]->setVisible(false);
            slideNextTool(tool(kSecret), forHand(L::kToolWaitingRight - L::kNextToolSlide));
            // The moulds follow the last ingredient: their images are made ready meanwhile.
            mouldsAhead_.start(this, {"lollipop moulds"});
            break;
        case kSecret:
            park(pouringBottles_[1]);
            pouringBottles_[1]->setVisible(false);
            park(streams_[1]);
            streams_[1]->setVisible(false);
            createView2();
            break;
        default: break;
    }
}

// Reached with a tool in hand only when it was let go too early. The thumb was hidden but never
// moved, so showing it puts the tool back in its place, and the step doesn't change.
void LollipopView::touchEnded(Vec2) {
    if (view2Layer_ || draggedTool == kNoTool) return;
    park(dragImage_);
    if (draggedTool != kSugar) tool(draggedTool)->setVisible(true);
    draggedTool = kNoTool;
}

// --- view 2: moulds and freezer -------------------------------------------------------------

void LollipopView::buildView2Nodes() {
    view2Layer_ = addChild(Layer::create(), 0);
    Layer* v = view2Layer_;
    addSprite(v, L::kBackground2.image, L::kBackground2.position);
    creamTool_ = addSprite(v, L::kCreamTool, L::kCreamToolWaiting, L::kCreamToolZ);
    // The tag is the number of the mould to fill next, counted from 1. mouldFilled() raises it,
    // and a tag of 7 means that all six are full.
    creamTool_->setTag(1);
    creamPour_ = addSprite(creamTool_, L::kCreamPour.image, L::kCreamPour.position);
    creamPour_->setAnchorPoint(L::kCreamPourAnchor);
    creamPour_->setVisible(false);
    for (int k = 0; k < kMouldCount; ++k) {
        candyMoulds_[k] = addSprite(v, L::kMouldImages[k], L::kMoulds[k]);
        // The candies are there from the start but transparent; filling a mould fades its candy
        // in.
        candyMoulds_[k]->setOpacity(0);
    }
    freezer_ = addSprite(v, L::kFreezer.image, L::kFreezer.position);
    freezer_->setVisible(false);
    freezerDoor_ = addSprite(v, L::kFreezerDoor.image, L::kFreezerDoor.position, L::kFreezerDoorZ);
    freezerDoor_->setVisible(false);
    freezerPlate_ = addSprite(v, L::kFreezerPlate.image, L::kFreezerPlate.position);
    freezerPlate_->setVisible(false);
    freezeBarBack_ = addSprite(v, L::kFreezeBarBack.image, L::kFreezeBarBack.position, L::kFreezeBarZ);
    freezeBarBack_->setVisible(false);
    auto bar = ProgressBar::create(L::kFreezeBar);
    // The bar is centred in its frame and is a child of it, so moving the frame brings the bar
    // down as well.
    const Size back = freezeBarBack_->contentSize();
    bar->setPosition({back.width / 2, back.height / 2});
    bar->setMidpoint(L::kFreezeBarMidpoint);
    bar->setBarChangeRate(L::kFreezeBarRate);
    bar->setPercentage(0);
    freezeBar_ = freezeBarBack_->addChild(std::move(bar));
}

void LollipopView::createView2() {
    // The last pour has already raised the step from 4 to 5; setting it here ties the view to its
    // own first step.
    currentStep = 5;
    buildView2Nodes();
    runAction(creamTool_, sequence(delay(L::kFirstToolDelay), callFunc([] { audio().playEffect(L::kToolEntrySound); }),
                                   easeBackInOut(moveTo(L::kFirstToolSlideSeconds, L::kCreamStops[0]))));
    TouchDisable(L::kViewInputLock);
    runAction(view2Layer_, sequence(delay(L::kViewHintAfter), callFunc([this] { showHint(currentStep); })));
}

// Tries the cream tool, the freezer and the plate in that order. The plate lies over the freezer,
// so a freezer marked as used has to let the tap pass on to the plate.
void LollipopView::view2Began(Vec2 world) {
    if (toolFree(creamTool_, world)) {
        TapSound();
        hideHint();
        const int k = creamTool_->tag();
        creamPour_->setVisible(true);
        runAction(creamTool_, sequence(scaleTo(L::kCreamPressHalf, L::kCreamPressScale), scaleTo(L::kCreamPressHalf, 1)));
        if (k >= 1 && k <= kMouldCount) runAction(mould(k), fadeTo(L::kMouldFillSeconds, 255));
        audio().playEffect(L::kPourSound);
        // Runs beside the press above and keeps the tool busy: one second for the fill, then the
        // rest while mouldFilled() moves it on. k is captured because the tag changes inside that
        // call.
        runAction(creamTool_, sequence(delay(L::kMouldFilledAfter), callFunc([this, k] { mouldFilled(k); }),
                                       delay(L::kCreamRest)));
        return;
    }
    if (toolFree(freezer_, world) && freezer_->tag() != L::kUsedTag) {
        // Marked at once and not when the door is open, so the freezer can't be opened a second
        // time.
        freezer_->setTag(L::kUsedTag);
        TapSound();
        hideHint();
        freezerDoor_->setImage(L::kDoorOpening);
        // The door shows its half-open image for 0.2 seconds and stands open for another 0.2
        // before the plate appears and step 7 begins.
        runAction(freezer_, sequence(delay(L::kDoorFrameSeconds), callFunc([this] { freezerDoor_->setImage(L::kDoorOpen); }),
                                     delay(L::kDoorFrameSeconds), callFunc([this] {
                                         freezerPlate_->setVisible(true);
                                         stepCompleted(currentStep);
                                         currentStep += 1;
                                         showHint(currentStep);
                                     })));
        TouchDisable(L::kFreezerInputLock);
        return;
    }
    if (toolFree(freezerPlate_, world) && freezerPlate_->tag() != L::kUsedTag) {
        freezerPlate_->setTag(L::kUsedTag);
        TapSound();
        hideHint();
        freezerDoor_->setImage(L::kDoorOpening);
        runAction(freezer_, sequence(delay(L::kDoorFrameSeconds), callFunc([this] {
                                         freezerDoor_->setImage(L::kDoorClosed);
                                         freezing();
                                     })));
    }
}

// Sends the cream tool on after a fill. After mould 1 the tag becomes 2 and the tool goes to
// kCreamStops[1], {361, 556}. After mould 6 it becomes 7, so the tool leaves to the right, and
// only when it is gone do the freezer and its door replace the candies.
void LollipopView::mouldFilled(int k) {
    if (k < 1 || k > kMouldCount) return;
    hint()->Particle(worldOf(mould(k)), 0, false);
    creamPour_->setVisible(false);
    creamTool_->setTag(creamTool_->tag() + 1);
    if (creamTool_->tag() <= kMouldCount) {
        runAction(creamTool_, moveTo(L::kCreamMoveSeconds, L::kCreamStops[creamTool_->tag() - 1]));
        return;
    }
    runAction(creamTool_, sequence(moveBy(L::kCreamMoveSeconds, L::kCreamLeaves), callFunc([this] {
                                       for (Sprite* m : candyMoulds_) m->setVisible(false);
                                       freezer_->setVisible(true);
                                       freezerDoor_->setVisible(true);
                                       stepCompleted(currentStep);
                                       currentStep += 1;
                                       showHint(currentStep);
                                   })));
}

void LollipopView::freezing() {
    // The decoration follows the freezing: its images are decoded and made ready meanwhile.
    decorationAhead_.start(this, {"lollipop decoration"});
    stepCompleted(currentStep);
    currentStep += 1;
    freezeBarBack_->setVisible(true);
    // The callback starts the bar and returns at once, so the wait after it runs while the bar
    // fills. It has to be longer than the filling, or the decoration would cover a bar that isn't
    // full.
    runAction(freezeBarBack_, sequence(moveBy(L::kFreezeBarDropSeconds, L::kFreezeBarDrop),
                                       callFunc([this] { runAction(freezeBar_, progressTo(L::kFreezeSeconds, 100)); }),
                                       delay(L::kFrozenWait), callFunc([this] { createView3(); })));
    hint()->Particle(worldOf(freezer_), L::kFreezeBurstDelay, false);
}

// --- view 3: decoration ----------------------------------------------------------------------

void LollipopView::buildView3Nodes() {
    view3Layer_ = addChild(Layer::create(), 0);
    Layer* v = view3Layer_;
    addSprite(v, L::kDecorBackground.image, L::kDecorBackground.position);
    addSprite(v, L::kTable.image, L::kTable.position, L::kTableZ);
    addSprite(v, L::kLollipop.image, L::kLollipop.position);
    for (int c = 0; c < kCategoryCount; ++c) {
        // Item 0 is only a stand-by image until something is chosen. From here on a visible
        // decoration means that its category has been dealt with, and the tag says which item it
        // shows.
        decorImages_[c] = addSprite(v, log::format(L::kDecorImages, c, 0), L::kDecorPositions[c]);
        decorImages_[c]->setVisible(false);
        decorImages_[c]->setTag(L::kNoItem);
    }
    for (int c = 0; c < kCategoryCount; ++c) {
        categoryThumbs_[c] = addSprite(v, log::format(L::kCategoryThumbs, c), L::kCategoryRest[c] + L::kCategoryEntryDrop,
                                       L::kCategoryThumbZ);
    }
    subPanel_ = addSprite(v, L::kSubPanel.image, L::kSubPanelWaiting, L::kSubPanelZ);
    const float middle = subPanel_->contentSize().height / 2;
    for (int c = 0; c < kCategoryCount; ++c) {
        for (int i = 0; i < kItemCount; ++i) {
            itemThumbs_[c][i] = addSprite(subPanel_, log::format(L::kItemThumbs, c, i),
                                          {L::kItemFirstX + L::kItemSpacing * i, middle});
            itemThumbs_[c][i]->setVisible(c == 0);
        }
    }
}

void LollipopView::createView3() {
    decorCategory = L::kNoItem;
    currentStep = 8;
    buildView3Nodes();
    for (int c = 0; c < kCategoryCount; ++c) {
        runAction(categoryThumbs_[c], sequence(delay(L::kCategoryDelayEach * c),
                                               easeBackInOut(moveTo(L::kCategorySlideSeconds, L::kCategoryRest[c]))));
    }
    TouchDisable(L::kDecorInputLock);
    // This delay runs on the layer of view 2, so that layer has to stay in the scene below the
    // decoration at least until the hint has shown.
    runAction(view2Layer_, sequence(delay(L::kDecorHintAfter), callFunc([this] { showHint(currentStep); })));
}

// Categories are tried before items. The open category and the item already on the lollipop are
// skipped, so tapping them again does nothing.
void LollipopView::view3Began(Vec2 world) {
    for (int c = 0; c < kCategoryCount; ++c) {
        if (c != decorCategory && toolFree(categoryThumbs_[c], world)) {
            chooseCategory(c);
            return;
        }
    }
    // Before the first choice the category is -1, which must not be used as an index below.
    if (decorCategory < 0) return;
    for (int i = 0; i < kItemCount; ++i) {
        if (i != decorImages_[decorCategory]->tag() && toolFree(itemThumbs_[decorCategory][i], world)) {
            chooseItem(i);
            return;
        }
    }
}

void LollipopView::chooseCategory(int c) {
    hideHint();
    TapSound();
    runAction(categoryThumbs_[c], sequence(scaleTo(L::kChoicePopHalf, L::kChoicePopScale), scaleTo(L::kChoicePopHalf, 1)));
    // A panel below its resting height marks the first choice: it raises the panel and moves the
    // step from 8 to 9. Later choices just change the items on it.
    if (subPanel_->position().y < L::kSubPanel.position.y) {
        stepCompleted(currentStep);
        currentStep += 1;
        runAction(subPanel_, sequence(easeBackInOut(moveTo(L::kSubPanelRiseSeconds, L::kSubPanel.position)),
                                      delay(L::kSubPanelSettle)));
    }
    // Growth still under way is stopped and the scale reset, so items of a category left early
    // don't keep a half-grown size. Their colour isn't touched, so an item chosen earlier is still
    // grey when its category is opened again.
    for (int r = 0; r < kCategoryCount; ++r) {
        categoryThumbs_[r]->setColor(kUnchosen);
        for (Sprite* item : itemThumbs_[r]) {
            stopAllActions(item);
            item->setVisible(false);
            item->setScale(1);
        }
    }
    // Items grow from nothing, and as they count as busy until they are full size, they can't be
    // chosen during those 0.3 seconds.
    for (Sprite* item : itemThumbs_[c]) {
        item->setScale(0);
        item->setVisible(true);
        runAction(item, scaleTo(L::kItemGrowSeconds, 1));
    }
    categoryThumbs_[c]->setColor(kChosenGrey);
    decorCategory = c;
    TouchDisable(L::kCategoryInputLock);
}

void LollipopView::chooseItem(int i) {
    const int c = decorCategory;
    for (Sprite* item : itemThumbs_[c]) item->setColor(kUnchosen);
    itemThumbs_[c][i]->setColor(kChosenGrey);
    TapSound();
    hideHint();
    runAction(itemThumbs_[c][i], sequence(scaleTo(L::kChoicePopHalf, L::kChoicePopScale), scaleTo(L::kChoicePopHalf, 1)));
    Sprite* decor = decorImages_[c];
    decor->setVisible(true);
    decor->setImage(log::format(L::kDecorImages, c, i));
    // view3Began() compares this tag with the tapped item to ignore the one already on.
    decor->setTag(i);
    hint()->Particle(worldOf(decor), 0, false);
    bool all = true;
    // Visibility serves as the record of what is done: with two of three categories decorated,
    // `all` is false and the ending waits.
    for (const Sprite* d : decorImages_) all = all && d->isVisible();
    // The ending comes once: later choices change the lollipop, not the button.
    if (all && !completionDue_) {
        // Set before the delay starts, so a choice made within that half second can't queue a
        // second ending. It also silences idleHint().
        completionDue_ = true;
        runAction(this, sequence(delay(L::kCompleteAfter), callFunc([this] { viewComplete(); })));
    }
    TouchDisable(L::kItemInputLock);
}

void LollipopView::viewComplete() {
    // The call comes half a second after the last choice, and the player may have started to leave
    // in the meantime.
    if (isLeaving()) return;
    ShowNextButton();
    Sprite* next = nextButton();
    // Actions already on the button are stopped first, so they can't work against the endless
    // pulse between 1 and 0.85.
    stopAllActions(next);
    runAction(next, repeatForever(sequence(scaleTo(L::kNextPulseHalf, L::kNextPulseScale), scaleTo(L::kNextPulseHalf, 1))));
    hint()->Particle(onScreen({384, 512}), 0, true);
    TouchDisable(L::kCompleteInputLock);
}

void LollipopView::touchBegan(Vec2 point) {
    // Hit tests need world coordinates, while touchMoved() uses the layer's point directly to
    // place the drag image.
    const Vec2 world = convertToWorldSpace(point);
    // The newest view is asked first, because the pointers to earlier layers stay set when a new
    // one is added.
    if (view3Layer_) view3Began(world);
    else if (view2Layer_) view2Began(world);
    else view1Began(world);
}

// Left out of the camera's picture of the finished look.
std::vector<Node*> LollipopView::panelsOfLook() const {
    // The item thumbs are children of the sub-panel, so they aren't listed on their own.
    std::vector<Node*> panels{categoryThumbs_.begin(), categoryThumbs_.end()};
    panels.push_back(subPanel_);
    return panels;
}
