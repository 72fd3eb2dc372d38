/*
 * Builds the dress-up scene and turns taps into a two-level choice: a category button brings in
 * the item panel and reveals that category's list, and an item button puts its picture on the
 * character. The endless rocking on a button doubles as its selected state, so the handlers ask
 * whether an action runs on it instead of keeping a flag. currentCategory_ links the handlers to
 * the burst effect and the idle hint, while categoryChosen_ records which categories have had a
 * pick. When all of them have one, the ending plays once and the next-level button follows.
 */
#include "activities/dressup/dressup_view.h"

#include <cmath>

#include "action/action.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "common/effects.h"
#include "common/handedness.h"
#include "common/targets.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = dressup_layout;

namespace {

const std::string kSmokeKey = "SmokeRestart";



ActionPtr blinkForever(double shown, double hidden) {
    return repeatForever(sequence(show(), delay(shown), hide(), delay(hidden)));
}

// Four legs of 0.3 s to absolute angles, so one swing takes 1.2 s and does not drift. It never
// ends by itself; whoever stops it must also set the rotation back to 0, since it may be cut off
// in mid-swing.
ActionPtr rockForever() {
    return repeatForever(sequence(rotateTo(L::kRockSeconds, L::kRockDegrees), rotateTo(L::kRockSeconds, 0),
                                  rotateTo(L::kRockSeconds, -L::kRockDegrees), rotateTo(L::kRockSeconds, 0)));
}

// A list standing at `position` (its lower left corner), `width` wide; for a left hand at
// the mirror image of that place.
ScrollView* addScroll(Node* parent, Vec2 position, float width, int z) {
    auto scroll = ScrollView::create({width, L::kScrollHeight}, ScrollDirection::Vertical);
    scroll->setAnchorPoint({0, 0});
    scroll->setPosition({forHandLeftEdge(position.x, width), position.y});
    scroll->setBounceEnabled(true);
    scroll->setScrollBarEnabled(false);
    return parent->addChild(std::move(scroll), z);
}

// Stacks the buttons from the top of the container down, `gap` apart, `x` from the list's
// left edge (from its right edge for a left hand).
template <std::size_t N>
void stackButtons(const std::array<PushButton*, N>& buttons, float x, float gap, float listWidth) {
    x = forHandXWithin(x, listWidth);
    // The buttons must already sit in the container and its inner size must be set, because the
    // stacking starts from that height. With buttons 200 high, an inner height of 1400 and a gap
    // of 55, the centres land at 1300, 1045, 790 and so on.
    const float innerHeight = buttons[0]->parent()->contentSize().height;
    float y = std::floor(innerHeight - buttons[0]->contentSize().height / 2);
    for (std::size_t i = 0; i < N; ++i) {
        // The step uses the previous button's height alone, so the visible gap is exact only while
        // all buttons of a list are equally high.
        if (i > 0) y -= buttons[i - 1]->contentSize().height + gap;
        buttons[i]->setPosition(x, y);
    }
}

// The values are matched by position. Several neighbours are plain numbers, so two swapped lines
// would still compile.
const ActivityFrame kFrame{
    4,
    &Dressup_Hint,
    L::kHintZ,
    {L::kMenuButton.image, L::kMenuButton.position},
    {L::kNextButton.image, L::kNextButton.position},
    L::kFrameButtonZ,
    L::kLayerSquash,
    L::kShowAdsAfter,
    L::kMenuToggleDelay,
    L::kRedirectAfter,
    L::kRedirectTransitionSeconds,
};

}  // namespace

std::unique_ptr<Scene> DressupView::createScene() { return activityScene<DressupView>(); }

// The build steps create the nodes that the closing action uses, so it has to come last. The
// strip's scroll starts 0.7 + 0.5 = 1.2 s after the action begins.
DressupView::DressupView() : Activity(kFrame) {
    buildScene();
    buildCharacter();
    buildPanels();
    buildParticles();
    // The category buttons scroll into view once the panel has settled.
    runAction(mainPanel_,
              sequence(delay(L::kMainPanelWait), moveTo(L::kMainPanelMoveSeconds, forHand(L::kMainPanel.position)),
                       callFunc([this] { mainScroll_->scrollToTop(L::kMainScrollSeconds); })));
}

void DressupView::ShowAds(float) { BridgeClass::Show_Admob_FullAd(); }

// --- building ------------------------------------------------------------------------------------

void DressupView::buildScene() {
    background_ = addSprite(this, L::kBackground.image, L::kBackground.position);
    addParticles(this, L::kBackgroundParticles.image, L::kBackgroundParticles.position, true);
    smoke_ = addParticles(this, L::kSmoke.image, L::kSmoke.position, true);
    Scheduler::shared().schedule(this, kSmokeKey, [this](float) { smoke_->resetSystem(); }, L::kSmokeRestartSeconds);
    magic_ = addParticles(this, L::kMagic.image, L::kMagic.position, false);
    // Drawn once per scene, not once per round: a pause of 12 gives a burst every 13 s for as long
    // as the scene lives.
    const int magicPause = Random::shared().intInRange(L::kMagicPauseMin, L::kMagicPauseMax);
    runAction(magic_, repeatForever(sequence(delay(L::kMagicFirstWait), callFunc([this] { magic_->resetSystem(); }),
                                             delay(magicPause))));

    spider_ = addSprite(this, L::kSpider.image, L::kSpider.position);
    // Anchored at its top edge, so the stretch below lengthens the spider downwards while its
    // upper end stays in place.
    spider_->setAnchorPoint(L::kSpiderAnchor);
    const Size spiderSize = spider_->contentSize();
    runAction(addSprite(spider_, L::kSpiderBlinkImage, {spiderSize.width / 2, spiderSize.height / 2}),
              blinkForever(L::kSpiderBlinkShown, L::kSpiderBlinkHidden));
    const float drop = static_cast<float>(Random::shared().intInRange(L::kSpiderDropMin, L::kSpiderDropMax));
    const int pause1 = Random::shared().intInRange(L::kSpiderPause1Min, L::kSpiderPause1Max);
    const int pause2 = Random::shared().intInRange(L::kSpiderPause2Min, L::kSpiderPause2Max);
    // The spider first goes up by `drop` while shrinking back, then down by the same amount. The
    // two moves cancel out, so endless repeats do not shift it; change one and the other must
    // follow.
    runAction(spider_, repeatForever(sequence(
                           easeBackOut(scaleTo(L::kSpiderMoveSeconds, 1, L::kSpiderStretch)), delay(pause1),
                           spawn(easeBackIn(scaleTo(L::kSpiderMoveSeconds, 1)),
                                 easeBackIn(moveBy(L::kSpiderMoveSeconds, {0, drop}))),
                           easeBackOut(moveBy(L::kSpiderMoveSeconds, {0, -drop})), delay(pause2))));

    pumpkin_ = addSprite(this, L::kPumpkin.image, L::kPumpkin.position);
    runAction(addSprite(pumpkin_, L::kPumpkinSmile.image, L::kPumpkinSmile.position),
              blinkForever(L::kSmileShown, L::kSmileHidden));
    // Runs at the same time as the wandering on the same node. That works because this one changes
    // only the scale, and the wandering only position and rotation.
    runAction(pumpkin_, repeatForever(sequence(scaleTo(L::kPumpkinPulseSeconds, L::kPumpkinPulseScale),
                                               scaleTo(L::kPumpkinPulseSeconds, 1))));
    // The pause has to outlast a whole trip, since wanderPumpkin starts its action separately and
    // this sequence does not wait for it. The longest trip takes 5 s and the shortest pause is 10
    // s, so two trips never overlap.
    const int wanderPause = Random::shared().intInRange(L::kPumpkinPauseMin, L::kPumpkinPauseMax);
    runAction(pumpkin_, repeatForever(sequence(callFunc([this] { wanderPumpkin(); }), delay(wanderPause))));
}

void DressupView::buildCharacter() {
    characterGroup_ = addChild(Node::create());
    for (std::size_t i = 0; i < L::kCharacterImages.size(); ++i) {
        const L::CharacterImage& entry = L::kCharacterImages[i];
        // The character's own image takes WhichCharacter, make-up images take their saved entry,
        // and plain images get 0. A saved 2 in entry 3 gives "DressupView_EyeBall2.png".
        const int number = static_cast<int>(i) == L::kCharacterImageIndex ? WhichCharacter
                           : entry.makeUpEntry                            ? MaintainMKToDP[entry.makeUpEntry]
                                                                          : 0;
        // A make-up entry of 0 names its "…0.png" image before the layer is hidden.
        const std::string image = entry.makeUpEntry && number == 0 ? std::string(entry.noneImage)
                                  : std::string(entry.pattern).find('%') != std::string::npos
                                      ? log::format(entry.pattern, number)
                                      : std::string(entry.pattern);
        Sprite* sprite = addSprite(characterGroup_, image, entry.position);
        // Eyeballs and lips stay visible with their 0 image; shadow, mask, lashes and blush
        // disappear. An UnlessNone row without a make-up entry would always be hidden, as its
        // number is 0.
        if (entry.shown == L::MakeUpShown::UnlessNone && number == 0) sprite->setVisible(false);
        characterImages_[i] = sprite;
    }
    for (int k = 1; k <= kCategoryCount; ++k) {
        const L::ItemLayer& layer = L::kItemLayers[k - 1];
        // Showing a starting item does not set categoryChosen_, so every category still needs a
        // tap before the look counts as finished.
        const int item = layer.maintainItemEntry ? MaintainItem[layer.maintainItemEntry] : 1;
        const std::string image =
            item == 0 && layer.noneImage ? std::string(layer.noneImage) : log::format(L::kItemLayerImages, k, item);
        itemLayers_[k - 1] = addSprite(characterGroup_, image, layer.position);
    }
}

void DressupView::buildPanels() {
    mainPanel_ = addSprite(this, L::kMainPanel.image, forHand(L::kMainPanel.position));
    mainScroll_ = addScroll(this, L::kMainScrollPosition, mainPanel_->contentSize().width, L::kScrollZ);
    for (int k = 1; k <= kCategoryCount; ++k) {
        auto button = PushButton::create(log::format(L::kCategoryImages, k));
        // The tag is the category number, counted from 1, that OnButtonClick reads back.
        button->setTag(k);
        button->addTouchEventListener([this](PushButton* sender, TouchEventType event) { OnButtonClick(sender, event); });
        // Taken before the move below, which leaves `button` empty. The container owns the button
        // from then on and the array only refers to it.
        categoryButtons_[k - 1] = button.get();
        mainScroll_->container()->addChild(std::move(button), L::kButtonZ);
    }
    const Size thumb = categoryButtons_[0]->contentSize();
    // Must come before stackButtons, which measures from the container's height.
    mainScroll_->setInnerContainerSize({thumb.width, L::kMainInnerHeightFactor * thumb.height});
    stackButtons(categoryButtons_, thumb.width / 2, L::kCategoryGap, mainScroll_->viewSize().width);
    // Starts at the bottom so that the constructor's scrollToTop has a way to travel.
    mainScroll_->scrollToBottom();

    itemPanel_ = addSprite(this, L::kMainPanel.image, forHand(L::kItemPanelAway));
    const float panelWidth = itemPanel_->contentSize().width;
    for (int k = 1; k <= kCategoryCount; ++k) {
        // All the lists lie on the same spot, so at most one may be visible at a time;
        // OnButtonClick sees to that.
        ScrollView* scroll = addScroll(this, L::kItemScrollPosition, panelWidth, L::kScrollZ);
        scroll->setVisible(false);
        auto& buttons = itemButtons_[k - 1];
        for (int l = 1; l <= kItemCount; ++l) {
            auto button = PushButton::create(log::format(L::kItemImages, k, l));
            button->setTag(l);
            button->addTouchEventListener(
                [this](PushButton* sender, TouchEventType event) { OnButtonClickItem(sender, event); });
            buttons[l - 1] = button.get();
            scroll->container()->addChild(std::move(button), L::kButtonZ);
        }
        // Ten buttons of height h with nine gaps of 35 need 10h + 315. A factor of 11.5 therefore
        // has room for them from a height of about 210; check this when changing the gap, the
        // images or the number of items.
        scroll->setInnerContainerSize({0, buttons[0]->contentSize().height * L::kItemInnerHeightFactor[k - 1]});
        stackButtons(buttons, panelWidth / 2 - L::kItemXOffset[k - 1], L::kItemGap, panelWidth);
        scroll->scrollToBottom();
        itemScrolls_[k - 1] = scroll;
    }
}

void DressupView::buildParticles() {
    for (int n = 1; n <= L::kStepParticleCount; ++n) {
        // The systems are created once, parked far outside the screen, and reused:
        // Tool_Complete_Particle moves one into place and restarts it.
        stepParticles_[n - 1] = addParticles(this, log::format(L::kStepParticles, n), L::kParked, false, L::kParticleZ);
    }
    for (ParticleSystem*& eye : eyeParticles_) eye = addParticles(this, L::kEyeParticle, L::kParked, false, L::kParticleZ);
    endingParticle_ = addParticles(this, L::kEndingParticle.image, L::kEndingParticle.position, false, L::kParticleZ);
}

// --- the buttons ---------------------------------------------------------------------------------

void DressupView::OnButtonClick(PushButton* sender, TouchEventType event) {
    if (event != TouchEventType::Ended) return;
    const int k = sender->tag();
    // Set even when the category is already open, because a tap on an item may have changed it to
    // that item's category.
    currentCategory_ = k;
    // Relies on the rocking being the only action ever run on a category button.
    if (isRunningAnyAction(categoryButton(k))) return;  // already open

    for (PushButton* button : categoryButtons_) {
        stopAllActions(button);
        button->setRotation(0);
    }
    for (ScrollView* scroll : itemScrolls_) {
        scroll->setVisible(false);
        // Back to the bottom while hidden, so that the next opening can roll the list up again.
        scroll->scrollToBottom();
    }
    // Has to follow the loop above, which would otherwise stop it at once.
    runAction(categoryButton(k), rockForever());
    // A list still on its way for a category tapped just before must not come out as well.
    stopAllActions(itemPanel_);
    // The list appears 0.3 + 0.2 = 0.5 s after the tap, also when the panel is already in. The
    // callback keeps its own k because currentCategory_ may change in the meantime.
    runAction(itemPanel_,
              sequence(moveTo(L::kItemPanelMoveSeconds, forHand(L::kItemPanelIn)), delay(L::kItemPanelWait),
                       callFunc([this, k] {
                           itemScroll(k)->setVisible(true);
                           itemScroll(k)->scrollToTop(L::kItemScrollSeconds);
                       })));
}

int DressupView::categoryOf(const PushButton* item) const {
    // Compares pointers because the tags 1 to 10 repeat in every list and cannot tell the
    // categories apart.
    for (int k = 1; k <= kCategoryCount; ++k) {
        for (const PushButton* button : itemButtons_[k - 1]) {
            if (button == item) return k;
        }
    }
    return 0;
}

void DressupView::OnButtonClickItem(PushButton* sender, TouchEventType event) {
    if (event != TouchEventType::Ended) return;
    // The category is the tapped list's own, whatever was tapped in the strip since.
    const int k = categoryOf(sender);
    const int l = sender->tag();
    if (k == 0 || isRunningAnyAction(sender)) return;  // already worn

    for (PushButton* button : itemButtons_[k - 1]) {
        stopAllActions(button);
        button->setRotation(0);
    }
    // Reported only for the first pick in a category, so the flag must be tested before it is set.
    // Changing to another item later does not count as a new step.
    if (!categoryChosen_[k - 1]) stepCompleted(k);
    categoryChosen_[k - 1] = true;
    runAction(sender, rockForever());
    itemLayer(k)->setImage(log::format(L::kItemLayerImages, k, l));
    // Must be set before the burst, which looks at currentCategory_ to decide between the eye
    // effect and a random pair.
    currentCategory_ = k;
    Tool_Complete_Particle(itemLayer(k)->position(), false);

    for (bool chosen : categoryChosen_) {
        if (!chosen) return;
    }
    // The flags stay set, so each later change of item gets this far again; without this check the
    // cheer and the next button would repeat.
    if (dressComplete_) return;
    dressComplete_ = true;
    Tool_Complete_Particle({}, true);
    runAction(this, sequence(delay(L::kNextButtonAfter), callFunc([this] { ShowNextButton(); })));
}

void DressupView::Tool_Complete_Particle(Vec2 position, bool ending) {
    // The ending ignores `position` and plays where buildParticles placed it.
    if (ending) {
        audio().playEffect(L::kCheerSound);
        endingParticle_->resetSystem();
        return;
    }
    audio().playEffect(L::kPickSound);
    if (currentCategory_ == L::kEyeCategory) {
        for (int i = 0; i < 2; ++i) {
            eyeParticles_[i]->setPosition(L::kEyeBursts[i]);
            eyeParticles_[i]->resetSystem();
        }
        return;
    }
    // A draw of 2 picks the second pair: particles 2 and 3, both 100 above the item. For category
    // 1 at (360, 866) that is (360, 966).
    const L::BurstPair& burst = L::kBursts[Random::shared().intInRange(1, 3) - 1];
    for (int n : burst.particles) {
        stepParticle(n)->setPosition(position + burst.lift);
        stepParticle(n)->resetSystem();
    }
}

// The next choice to tap: an item of the open category until it has one, then the next
// category without one.
std::optional<HintDrag> DressupView::idleHint() const {
    // While the panel slides in and waits, the list is not visible yet, so there is nothing to
    // point at.
    if (isRunningAnyAction(itemPanel_)) return std::nullopt;
    const int k = currentCategory_;
    if (k != 0 && !categoryChosen_[k - 1]) {
        const PushButton* item =
            firstShownIn(itemScroll(k), itemButtons_[k - 1], [](const PushButton*) { return true; });
        // If no item of the open list is in view, the search goes on to the other categories.
        if (item) return HintDrag::tapOn(middleInLayer(item));
    }
    for (int c = 1; c <= kCategoryCount; ++c) {
        // The open category is skipped because a tap on its button would change nothing. With 1
        // and 2 chosen and 2 open, the hint goes to 3, or to a later unchosen one if 3 is scrolled
        // out of view.
        if (categoryChosen_[c - 1] || c == k) continue;
        if (showsIn(mainScroll_, categoryButton(c))) return HintDrag::tapOn(middleInLayer(categoryButton(c)));
    }
    return std::nullopt;
}

// --- decorations -----------------------------------------------------------------------------------

void DressupView::wanderPumpkin() {
    const L::PumpkinWander& wander = L::kPumpkinWanders[Random::shared().intInRange(1, 5) - 1];
    pumpkin_->setRotation(wander.rotation);
    if (wander.flies) {
        // After the flight the pumpkin is set upright and jumps to a home 100 below its first
        // place, so later trips start from there.
        runAction(pumpkin_, sequence(moveTo(L::kPumpkinFlySeconds, wander.target), rotateTo(0, 0),
                                     place(L::kPumpkinWanderHome)));
        return;
    }
    // Out and back cancel out, so the pumpkin ends where this trip began, whichever of its two
    // resting places that was. It stays tilted through the 2 s rest and then snaps upright.
    runAction(pumpkin_, sequence(easeBackOut(moveBy(L::kPumpkinOutSeconds, wander.by)),
                                 easeBackIn(moveBy(L::kPumpkinBackSeconds, wander.by * -1)),
                                 delay(L::kPumpkinRestSeconds), rotateTo(0, 0)));
}

// Left out of the camera's picture of the finished look.
std::vector<Node*> DressupView::panelsOfLook() const {
    // The buttons are covered through the lists that contain them. A new panel or list added to
    // the layer has to be entered here too, or it will show in the picture.
    std::vector<Node*> panels{mainPanel_, mainScroll_, itemPanel_};
    panels.insert(panels.end(), itemScrolls_.begin(), itemScrolls_.end());
    return panels;
}
