/*
 * Runs the make-up scene: a tap on the bottom strip opens a category in the side panel, and a tap
 * on an item there puts it on the face. Both taps are refused while any action runs on the
 * background sprite, so delays started on it serve as the input lock. A face picture's opacity
 * records whether its category has been picked, and that drives the idle hint and the completion
 * test. When all eight are picked, the next button is shown, once. The constructor builds the
 * nodes first, since the lock and the opening scroll need the background and the strip.
 */
#include "activities/makeup/makeup_view.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "common/effects.h"
#include "common/handedness.h"
#include "common/voices.h"
#include "common/screen_kit.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = makeup_layout;

namespace {

const std::string kSpiderKey = "SpiderEffect";
const std::string kSmokeKey = "SmokeRestart";



// Shown for `shown` seconds, hidden for `hidden`, for ever.
ActionPtr blinkForever(double shown, double hidden) {
    // Starts with the shown phase, so the node is visible at once.
    return repeatForever(sequence(show(), delay(shown), hide(), delay(hidden)));
}

const ActivityFrame kFrame{
    3,
    &Makeup_Hint,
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

// k runs from 1 to 8. currentCategory_ is 0 until the first tap, so code that passes it here must
// first rule out 0, as tapItem does, or replace it, as layOutList does.
const L::Category& category(int k) { return L::kCategories[k - 1]; }

}  // namespace

std::unique_ptr<Scene> MakeUpView::createScene() { return activityScene<MakeUpView>(); }

MakeUpView::MakeUpView() : Activity(kFrame) {
    buildScene();
    buildFace();
    buildStrip();
    buildSidePanel();
    buildEffects();
    // From here on, running any action on background_ blocks choices. Purely decorative actions
    // belong on other nodes, or the scene would stop responding to taps.
    setInputLock(background_);
    setButtonsBypassLock(true);
    startEntry();
    Scheduler::shared().schedule(this, kSpiderKey, [this](float dt) { SpiderEffect(dt); }, L::kSpiderEverySeconds);
}

// --- building ----------------------------------------------------------------------------------

void MakeUpView::buildScene() {
    background_ = addSprite(this, L::kBackground.image, L::kBackground.position);
    smoke_ = addParticles(this, L::kSmoke.image, L::kSmoke.position, true);
    // Starts the smoke afresh every 15 seconds.
    Scheduler::shared().schedule(this, kSmokeKey, [this](float) { smoke_->resetSystem(); }, L::kSmokeRestartSeconds);
    addParticles(this, L::kLowSmoke.image, L::kLowSmoke.position, true);

    for (int s = 0; s < 2; ++s) {
        Sprite* spider = addSprite(this, L::kSpiderImage, L::kSpiders[s]);
        spider->setAnchorPoint(L::kSpiderAnchor);
        // Scale 0 keeps the spider and its child eyes out of sight until SpiderEffect grows it.
        spider->setScale(0);
        const Size size = spider->contentSize();
        Sprite* eyes = addSprite(spider, L::kSpiderEyesImage, {size.width / 2, size.height / 2});
        runAction(eyes, blinkForever(L::kSpiderEyesShownSeconds, L::kSpiderEyesHiddenSeconds));
        spiders_[s] = spider;
    }

    pumpkin_ = addSprite(this, L::kPumpkin.image, L::kPumpkin.position);
    // The pulse changes only the scale, while movePumpkin changes rotation and position, so both
    // can run on the pumpkin at once.
    runAction(pumpkin_, repeatForever(sequence(scaleTo(L::kPumpkinPulseSeconds, L::kPumpkinPulseScale),
                                               scaleTo(L::kPumpkinPulseSeconds, 1))));
    Sprite* smile = addSprite(pumpkin_, L::kPumpkinSmile.image, L::kPumpkinSmile.position);
    runAction(smile, blinkForever(L::kPumpkinSmileShownSeconds, L::kPumpkinSmileHiddenSeconds));
    // Drawn once, so the same pause of 10 to 12 seconds is used for the whole life of the scene.
    const int pause = Random::shared().intInRange(L::kPumpkinPauseMin, L::kPumpkinPauseMax);
    runAction(pumpkin_, repeatForever(sequence(callFunc([this] { movePumpkin(); }), delay(pause))));
}

void MakeUpView::buildFace() {
    addSprite(this, L::kFaceOutline.image, L::kFaceOutline.position);
    character_ = addSprite(this, log::format(L::kCharacterImages, WhichCharacter), L::kCharacterPosition, L::kCharacterZ);
    addSprite(this, L::kEyebrows.image, L::kEyebrows.position, L::kEyebrowsZ);
    Sprite* lids = addSprite(this, log::format(L::kEyelidImages, WhichCharacter), L::kEyelidPosition, L::kEyelidZ);
    lids->setVisible(false);
    // The wait comes first because the lids start hidden: 3 seconds open, 0.2 closed.
    runAction(lids, repeatForever(sequence(delay(L::kEyelidHiddenSeconds), show(), delay(L::kEyelidShownSeconds), hide())));

    for (int k = 1; k <= kCategoryCount; ++k) {
        Sprite* item = addSprite(this, log::format(L::kFaceItemImages, k, 1), category(k).facePosition, category(k).faceZ);
        // All eight sprites exist from the start, with item 1 as their picture. Even the visible
        // ones begin as unpicked, so the player still has to choose in each category.
        item->setOpacity(L::kUnpicked);
        item->setVisible(category(k).shownAtStart);
        faceItems_[k - 1] = item;
    }
}

void MakeUpView::buildStrip() {
    const Vec2 panelAt{L::kBottomPanelStored.x, L::kBottomPanelStored.y - static_cast<float>(i5Width)};
    bottomPanel_ = addSprite(this, L::kBottomPanelImage, panelAt, L::kBottomPanelZ);
    const Size panel = bottomPanel_->contentSize();

    auto strip = ScrollView::create({L::kStripViewWidth, panel.height * L::kStripViewHeightFactor},
                                    ScrollDirection::Horizontal);
    strip->setAnchorPoint({0, 0});
    strip->setPosition(L::kStripPosition);
    strip->setInnerContainerSize({L::kStripContentWidth, panel.height});
    strip->setScrollBarEnabled(false);
    // startEntry turns touches on once the opening scroll is over.
    strip->setTouchEnabled(false);
    // The strip is moved into the panel here, so later code must go through toolStrip_.
    toolStrip_ = bottomPanel_->addChild(std::move(strip), L::kStripZ);
    // Puts the strip at its far end, so that startEntry can run it back to the left as an opening.
    toolStrip_->scrollToRight();

    // The view is 1.5 times the panel's height, so this is 0.75 of the panel. For a panel 200 high
    // it is 150, and button 1, with a drop of 40, has its lower edge at 110.
    const float half = toolStrip_->viewSize().height / 2;
    std::vector<Node*> buttons;
    for (int k = 1; k <= kCategoryCount; ++k) {
        Sprite* button = addSprite(toolStrip_->container(), log::format(L::kCategoryImages, k),
                                   {L::kCategoryX[k - 1], half - L::kCategoryDrop[k - 1]});
        button->setAnchorPoint(L::kCategoryAnchor);
        categoryTools_[k - 1] = button;
        buttons.push_back(button);
    }
    // The picker answers with a button's place in this list, counted from 1, or 0 for none. The
    // list must therefore stay in category order.
    categoryPicker_ = ItemPicker(toolStrip_, buttons);

    // As children of their buttons, the two decorations scroll with the strip and shrink with a
    // press. Their loops run on themselves, so stopping a button's actions leaves them going.
    Sprite* brush = addSprite(categoryButton(L::kRockingButton), L::kRockingDecoration.image,
                              L::kRockingDecoration.position, L::kDecorationZ);
    // The two turns cancel out, so the brush swings between its rest and 10 degrees to one side
    // without creeping.
    runAction(brush, repeatForever(sequence(rotateBy(L::kRockSeconds, -L::kRockDegrees),
                                            rotateBy(L::kRockSeconds, L::kRockDegrees))));
    Sprite* puff = addSprite(categoryButton(L::kJumpingButton), L::kJumpingDecoration.image,
                             L::kJumpingDecoration.position, L::kDecorationZ);
    runAction(puff, repeatForever(jumpBy(L::kJumpSeconds, {0, 0}, L::kJumpHeight, 1)));
}

void MakeUpView::buildSidePanel() {
    // For a left hand the cabinet stands on the right: its picture (no letters on it) is
    // drawn flipped so that its rail and moon face the screen's middle, and what stands on
    // it moves across with the picture.
    sidePanel_ = addSprite(this, L::kSidePanelImage, forHand(L::kSidePanelAway), L::kSidePanelZ);
    sidePanel_->setFlippedX(isLeftHanded());
    const Size panel = sidePanel_->contentSize();

    auto list = ScrollView::create({panel.width, L::kItemListViewHeight}, ScrollDirection::Vertical);
    list->setAnchorPoint({0, 0});
    list->setPosition({forHandLeftEdge(L::kItemListPosition.x, panel.width, panel.width), L::kItemListPosition.y});
    list->setScrollBarEnabled(false);
    list->setTouchEnabled(false);
    itemList_ = sidePanel_->addChild(std::move(list));

    std::vector<Node*> items;
    for (int n = 1; n <= kItemCount; ++n) {
        // The position is only a placeholder; layOutList below sets the real one. The pictures are
        // those of category 1 until a category is opened.
        itemButtons_[n - 1] = addSprite(itemList_->container(), log::format(L::kItemImages, 1, n), {});
        items.push_back(itemButtons_[n - 1]);
    }
    itemPicker_ = ItemPicker(itemList_, items);
    // Has to follow the loop above, since it places all ten buttons.
    layOutList();

    for (const L::SideDecoration& deco : L::kSidePumpkins) {
        Sprite* pumpkin =
            addSprite(sidePanel_, deco.image, {forHandXWithin(deco.position.x, panel.width), deco.position.y});
        runAction(pumpkin, repeatForever(sequence(moveBy(deco.walk[0].seconds, forHandBy(deco.walk[0].by)),
                                                  flipX(deco.walk[0].flip),
                                                  moveBy(deco.walk[1].seconds, forHandBy(deco.walk[1].by)),
                                                  flipX(deco.walk[1].flip))));
        runAction(pumpkin, repeatForever(sequence(scaleTo(deco.scaleSeconds[0], deco.scales[0]),
                                                  scaleTo(deco.scaleSeconds[1], deco.scales[1]))));
    }
    addSprite(sidePanel_, L::kSideGlass.image,
              {forHandXWithin(L::kSideGlass.position.x, panel.width), L::kSideGlass.position.y});
}

void MakeUpView::buildEffects() {
    // The bursts are made once and used again: Tool_Complete_Particle moves one into place and
    // restarts it.
    pickBurst_ = addParticles(this, L::kPickBurst, L::kParked, false, L::kBurstZ);
    for (ParticleSystem*& burst : eyeBursts_) burst = addParticles(this, L::kEyeBurst, L::kParked, false, L::kBurstZ);
    finalStars_ = addParticles(this, L::kFinalStars.image, L::kFinalStars.position, false, L::kBurstZ);
}

void MakeUpView::startEntry() {
    // Locks choices for 1.2 seconds. The sequence below runs beside it and ends at 1.05, so this
    // delay decides when taps are first accepted.
    runAction(background_, delay(L::kBuildInputLockSeconds));
    runAction(background_, sequence(callFunc([this] { toolStrip_->scrollToLeft(L::kStripScrollSeconds); }),
                                    delay(L::kStripTouchAfter), callFunc([this] { toolStrip_->setTouchEnabled(true); })));
}

// --- the side list -------------------------------------------------------------------------------

void MakeUpView::layOutList() {
    // The constructor calls this before any choice, when currentCategory_ is still 0; category 1
    // then stands in.
    const int k = currentCategory_ ? currentCategory_ : 1;
    const L::ListShape& shape = category(k).list == L::ListLayout::Tall ? L::kTallList : L::kShortList;
    const float width = sidePanel_->contentSize().width - L::kItemListContentNarrowing;
    itemList_->setInnerContainerSize({width, shape.contentHeight});
    for (int n = 1; n <= kItemCount; ++n) {
        // A panel 200 wide gives content 180 wide and x = 180 / 2 + 5 = 95, before any change for
        // the left hand. The fifth item of a tall list stands at 2450 - 260 * 4 = 1410.
        itemButton(n)->setPosition(forHandXWithin(width / 2 + L::kItemXOffset, itemList_->viewSize().width),
                                   shape.firstY - shape.spacing * (n - 1));
    }
}

// The same ten sprites serve every category; only their pictures change. Which category a tap
// belongs to comes from currentCategory_, so the two must change together.
void MakeUpView::showItemsOf(int k) {
    for (int n = 1; n <= kItemCount; ++n) itemButton(n)->setImage(log::format(L::kItemImages, k, n));
}

// Runs on the background, so choices stay locked for the 1.05 seconds of the scroll even if the
// category's own lock has ended by then.
void MakeUpView::settleList() {
    runAction(background_, sequence(callFunc([this] { itemList_->scrollToBottom(L::kListScrollSeconds); }),
                                    delay(L::kListTouchAfter), callFunc([this] { itemList_->setTouchEnabled(true); })));
}

// Expects currentCategory_ to be set already. The first call slides the panel in; later calls take
// it away, change its pictures out of view and bring it back.
void MakeUpView::SubPanelcome() {
    layOutList();
    const int k = currentCategory_;
    if (!sidePanelShown_) {
        sidePanelShown_ = true;
        // Off until settleList, so that a drag cannot disturb the scroll.
        itemList_->setTouchEnabled(false);
        itemList_->scrollToTop(L::kListScrollSeconds);
        showItemsOf(k);
        audio().playEffect(L::kPanelSound);
        runAction(sidePanel_, sequence(easeBackOut(moveTo(L::kPanelInSeconds, forHand(L::kSidePanelRest))),
                                       callFunc([this] { settleList(); })));
        return;
    }
    audio().playEffect(L::kPanelSound);
    // The panel jumps away before the pictures change, so the old category's items are never seen
    // turning into the new ones. k is captured by value, which ties the change to the category
    // tapped.
    runAction(sidePanel_, sequence(place(forHand(L::kSidePanelAway)), callFunc([this, k] {
                                       showItemsOf(k);
                                       itemList_->setTouchEnabled(false);
                                       itemList_->scrollToTop(L::kListScrollSeconds);
                                   }),
                                   delay(L::kPanelSwapPause), callFunc([] { audio().playEffect(L::kPanelSound); }),
                                   easeBackIn(moveTo(L::kPanelInSeconds, forHand(L::kSidePanelRest))),
                                   callFunc([this] { settleList(); })));
}

// --- touches -------------------------------------------------------------------------------------

void MakeUpView::touchBegan(Vec2 point) {
    // tapStart_ stays fixed for the tap test at the end of the touch, while lastMove_ advances
    // with each move.
    tapStart_ = point;
    lastMove_ = point;
    // Both pickers hear of each press, since it is not yet known which list it belongs to. They
    // take screen points, hence the conversion.
    categoryPicker_.touchBegan(onScreen(point));
    itemPicker_.touchBegan(onScreen(point));
}

void MakeUpView::touchMoved(Vec2 point) {
    // The eyes follow the finger a little.
    Sprite* eyes = faceItem(L::kEyeBallCategory);
    eyes->setPosition(eyes->position() + (point - lastMove_) * L::kEyeFollowFactor);
    lastMove_ = point;
}

void MakeUpView::touchEnded(Vec2 point) {
    // Done before the tap test, so that the eyes return to their place after a drag too and the
    // small shifts cannot add up from one touch to the next.
    faceItem(L::kEyeBallCategory)->setPosition(category(L::kEyeBallCategory).facePosition);
    // Start and end 10 points or more apart mean a drag, such as a scroll of a list, and choose
    // nothing.
    if (tapStart_.distance(point) >= L::kTapSlop) return;
    const Vec2 world = onScreen(point);
    // The category goes first. If it takes the tap it locks the background, and tapItem then turns
    // the same tap away.
    tapCategory(world);
    tapItem(world);
}

bool MakeUpView::tapCategory(Vec2 world) {
    if (isRunningAnyAction(background_)) return false;
    const int k = categoryPicker_.touchEnded(world);
    // The current category's button is at 254, so tapping it again does not reload the panel.
    if (k == 0 || categoryButton(k)->opacity() != L::kChoosable) return false;

    TapSound();
    for (Sprite* button : categoryTools_) {
        button->setOpacity(L::kChoosable);
        // Ends the breathing of the button chosen before. It may be caught anywhere between 0.9
        // and 1, hence the reset of the scale after it.
        stopAllActions(button);
        button->setScale(1);
    }
    Sprite* button = categoryButton(k);
    button->setOpacity(L::kCurrent);
    // The breathing never ends, so it can only stand last in the sequence.
    runAction(button, sequence(scaleTo(L::kCategoryPressSeconds, L::kCategoryPressScale),
                               scaleTo(L::kCategoryPressSeconds, 1),
                               repeatForever(sequence(easeBackIn(scaleTo(L::kCategoryBreathInSeconds,
                                                                         L::kCategoryBreathScale)),
                                                      scaleTo(L::kCategoryBreathOutSeconds, 1),
                                                      delay(L::kCategoryBreathPause)))));
    runAction(background_, delay(L::kCategoryLockSeconds));
    // Set before SubPanelcome, which reads it for the list's shape and pictures.
    currentCategory_ = k;
    SubPanelcome();
    return true;
}

// Puts the tapped item on the face and checks whether the look is complete. An item can be changed
// as often as the player likes; only the first pick of a category counts as a step.
void MakeUpView::tapItem(Vec2 world) {
    if (currentCategory_ == 0 || isRunningAnyAction(background_)) return;
    const int n = itemPicker_.touchEnded(world);
    if (n == 0 || itemButton(n)->opacity() != L::kChoosable) return;

    const int k = currentCategory_;
    TapSound();
    runAction(background_, delay(L::kPickLockSeconds));
    runAction(itemButton(n), sequence(easeBackIn(scaleTo(L::kItemPressSeconds, L::kItemPressScale)),
                                      scaleTo(L::kItemPressSeconds, 1)));
    // Keeps the latest item under the category's own number, so slot 0 is not used here and a new
    // pick replaces the old one.
    MaintainMKToDP[k] = n;

    Sprite* item = faceItem(k);
    // Must be read before the opacity is set below, or no pick would ever be the first.
    const bool firstPick = item->opacity() != L::kPicked;
    item->setVisible(true);
    item->setOpacity(L::kPicked);
    item->setImage(log::format(L::kFaceItemImages, k, n));
    Tool_Complete_Particle(item->position(), false);
    if (category(k).unrolls) {
        // The picture is flattened after it has been changed and then grows to full height, so the
        // new item is the one that unrolls.
        item->setScaleY(0);
        runAction(item, easeBackOut(scaleTo(L::kUnrollSeconds, 1, 1)));
    }
    if (firstPick) stepCompleted(k);

    // One category still unpicked ends the check; the order in which they were picked does not
    // matter.
    for (const Sprite* face : faceItems_) {
        if (face->opacity() != L::kPicked) return;
    }
    // After the last category the player can go on changing items, and each change passes the loop
    // above again. This keeps the cheer and the button to one time.
    if (completed_) return;
    completed_ = true;
    // Runs on the layer and not on the background, so this wait does not lengthen the lock.
    runAction(this, sequence(delay(L::kCompleteShowAfter), callFunc([this] { ShowNextButton(); })));
    Tool_Complete_Particle(L::kFinalBurstAt, true);
}

// The next choice to tap: an item of the open category until it has one, then the next
// category without one.
std::optional<HintDrag> MakeUpView::idleHint() const {
    // While the panel is sliding, an item's place would be out of date by the time a hint pointed
    // to it.
    if (isRunningAnyAction(sidePanel_)) return std::nullopt;
    const int k = currentCategory_;
    if (k != 0 && sidePanelShown_ && faceItem(k)->opacity() != L::kPicked) {
        const Sprite* item =
            firstShownIn(itemList_, itemButtons_, [](const Sprite* n) { return n->opacity() == L::kChoosable; });
        // No hint is given if no item is in view. It does not go on to another category while the
        // open one lacks a pick.
        return item ? std::optional(HintDrag::tapOn(middleInLayer(item))) : std::nullopt;
    }
    for (int c = 1; c <= kCategoryCount; ++c) {
        if (faceItem(c)->opacity() == L::kPicked) continue;
        const Sprite* button = categoryButton(c);
        // Buttons scrolled out of view are passed over: with 1 picked and 2 out of view, the hint
        // goes to 3 if that one is unpicked and in view.
        if (button->opacity() == L::kChoosable && showsIn(toolStrip_, button))
            return HintDrag::tapOn(middleInLayer(button));
    }
    return std::nullopt;
}

// --- feedback --------------------------------------------------------------------------------------

void MakeUpView::Tool_Complete_Particle(Vec2 position, bool final) {
    // The final stars stay where buildEffects put them, so `position` plays no part in this
    // branch.
    if (final) {
        audio().playEffect(L::kCheerSound);
        finalStars_->resetSystem();
        return;
    }
    audio().playEffect(L::kPickSound);
    // Relies on currentCategory_ being 1 to 8, which tapItem has checked before it calls.
    const L::Category& picked = category(currentCategory_);
    if (picked.burst == L::PickBurst::EyeBursts) {
        for (int i = 0; i < 2; ++i) {
            eyeBursts_[i]->setPosition(picked.eyeBursts[i]);
            eyeBursts_[i]->resetSystem();
        }
        // Categories 3 and 7 leave here, so their picks get the sound and two bursts but no spoken
        // praise.
        return;
    }
    const float lift = picked.burst == L::PickBurst::AboveFace ? L::kAboveFaceBurstLift : 0;
    pickBurst_->setPosition(position + Vec2{0, lift});
    pickBurst_->resetSystem();
    // Sits on the background beside the 1.5 second pick lock and ends after 0.3, so it adds
    // nothing to the lock.
    runAction(background_, sequence(delay(L::kPraiseDelay), callFunc([this] {
                                        const int draw =
                                            Random::shared().intInRange(1, static_cast<int>(L::kPraiseVoices.size()));
                                        voices::speakPraise(this, L::kPraiseVoices[draw - 1]);
                                    })));
}

// --- decorations -----------------------------------------------------------------------------------

void MakeUpView::SpiderEffect(float) {
    // Either spider may be drawn, and the same one can come several times running.
    const int s = Random::shared().intInRange(1, 2);
    const float drop = static_cast<float>(Random::shared().intInRange(L::kSpiderDropMin, L::kSpiderDropMax));
    // The spider grows from nothing to 1.1 times its height, hangs, springs up by `drop` as it
    // returns to scale 1, and falls back the same distance. The two moves cancel, so it is at its
    // starting point again when the last step, which takes no time, hides it.
    runAction(spider(s),
              sequence(easeBackOut(scaleTo(L::kSpiderStretchSeconds, 1, L::kSpiderStretch)), delay(L::kSpiderHangSeconds),
                       spawn(easeBackIn(scaleTo(L::kSpiderDropSeconds, 1)),
                             easeBackIn(moveBy(L::kSpiderDropSeconds, {0, drop}))),
                       easeBackOut(moveBy(L::kSpiderDropSeconds, {0, -drop})), scaleTo(0, 0)));
}

// Called from the pumpkin's endless loop. Each move has to end at home and upright, because the
// next one starts from wherever the pumpkin is.
void MakeUpView::movePumpkin() {
    const L::PumpkinMove& move = L::kPumpkinMoves[Random::shared().intInRange(1, 5) - 1];
    pumpkin_->setRotation(move.rotation);
    if (move.flies) {
        // The turn and the return take no time: after 5 seconds of flight the pumpkin is back at
        // (382, 457) at once.
        runAction(pumpkin_, sequence(moveTo(L::kPumpkinFlySeconds, move.target), rotateTo(0, 0), place(L::kPumpkin.position)));
        return;
    }
    // Out and back cancel: by (200, 150) takes it from (382, 457) to (582, 607) and home again. It
    // keeps its tilt for the 2 seconds of rest and is then set upright, 3.5 seconds in all.
    runAction(pumpkin_, sequence(easeBackOut(moveBy(L::kPumpkinOutSeconds, move.by)),
                                 easeBackIn(moveBy(L::kPumpkinBackSeconds, move.by * -1)), delay(L::kPumpkinRestSeconds),
                                 rotateTo(0, 0)));
}

// Left out of the camera's picture of the finished look.
std::vector<Node*> MakeUpView::panelsOfLook() const {
    // The strip and the item list are children of these two. A new panel placed straight on the
    // layer would need its own entry.
    return {bottomPanel_, sidePanel_};
}
