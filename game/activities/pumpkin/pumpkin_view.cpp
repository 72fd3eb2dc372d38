#include "activities/pumpkin/pumpkin_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "action/action.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/handedness.h"
#include "common/hand_indication.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = pumpkin_layout;

namespace {

const std::string kShowAdsKey = "ShowAds";
const std::string kNextButtonKey = "NextButton";

const ActivityFrame kFrame{
    6,
    &Pumkin_Hint,
    L::kHintZ,
    {L::kMenuButton.image, L::kMenuButton.position},
    {L::kNextButton.image, L::kNextButton.position},
    L::kButtonZ,
    L::kLayerSquash,
    -1,  // the advertisement is asked for by ShowAds, shortly after building
    L::kMenuToggleDelay,
    L::kRedirectAfter,
    L::kRedirectTransitionSeconds,
};


// A vertical list of buttons in a scroll view, built as the lists of this screen are: the
// inner container `heights` times button 1's height tall, the first button with its top
// half under the container's top (the whole part of it), each next one lower by the one
// before's height and the gap. `x` gives each button's centre from its own width, from the
// list's left edge; for a left hand the list stands at the mirror image of `position` (its
// lower left corner) and the buttons as far from its right edge.
template <std::size_t N>
ScrollView* addList(Node* parent, Vec2 position, float viewWidth, float innerWidth, float heights, float gap,
                    std::array<Sprite*, N>& buttons, const std::array<std::string, N>& images,
                    float (*x)(float buttonWidth, float viewWidth)) {
    std::array<std::unique_ptr<Sprite>, N> made;
    for (std::size_t i = 0; i < N; ++i) made[i] = Sprite::create(images[i]);
    const float innerHeight = heights * made[0]->contentSize().height;

    auto view = ScrollView::create({viewWidth, L::kScrollHeight}, ScrollDirection::Vertical);
    view->setPosition({forHandLeftEdge(position.x, viewWidth), position.y});
    view->setBounceEnabled(true);
    view->setTouchEnabled(true);
    view->setScrollBarEnabled(false);
    view->setInnerContainerSize({innerWidth, innerHeight});
    ScrollView* list = parent->addChild(std::move(view), L::kScrollZ);

    float y = std::floor(innerHeight - made[0]->contentSize().height / 2);
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) y -= buttons[i - 1]->contentSize().height + gap;
        const float width = made[i]->contentSize().width;
        buttons[i] = list->container()->addChild(std::move(made[i]), L::kListButtonZ, static_cast<int>(i + 1));
        buttons[i]->setPosition(forHandXWithin(x(width, viewWidth), viewWidth), y);
    }
    list->scrollToBottom();
    return list;
}

template <std::size_t N>
std::vector<Node*> nodes(const std::array<Sprite*, N>& sprites) {
    return {sprites.begin(), sprites.end()};
}

}  // namespace

std::unique_ptr<Scene> PumpkinView::createScene() { return activityScene<PumpkinView>(); }

PumpkinView::PumpkinView() : Activity(kFrame) {
    buildScene();
    buildLists();

    runAction(mainPanel_, sequence(delay(L::kMainPanelWait), moveTo(L::kMainPanelMoveSeconds, forHand(L::kMainPanel)),
                                   callFunc([this] { mainScroll_->scrollToTop(L::kMainScrollToTopSeconds); })));
    Scheduler::shared().scheduleOnce(this, kShowAdsKey, [this](float dt) { ShowAds(dt); }, L::kFullScreenAdAfter);
}

void PumpkinView::buildScene() {
    background_ = addSprite(this, L::kBackground.image, L::kBackground.position);
    addSprite(this, L::kMoon.image, L::kMoon.position);
    for (std::size_t i = 0; i < L::kClouds.size(); ++i) {
        const L::Drift& drift = L::kClouds[i];
        clouds_[i] = addSprite(this, drift.image, drift.start);
        runAction(clouds_[i], repeatForever(sequence(moveTo(drift.seconds, drift.end), place(drift.start))));
    }
    for (int k = 1; k <= kCategoryCount; ++k) {
        itemLayers_[k - 1] = addSprite(this, log::format(L::kPartImages, k, L::kFirstItem), L::kItemLayers[k - 1]);
    }
}

void PumpkinView::buildLists() {
    mainPanel_ = addSprite(this, L::kPanelImage, forHand(L::kMainPanel));
    std::array<std::string, kCategoryCount> categoryImages;
    for (int k = 1; k <= kCategoryCount; ++k) categoryImages[k - 1] = log::format(L::kCategoryImages, k);
    // The category list's container is as wide as button 1; each button stands half its
    // own width in.
    const float firstWidth = Sprite::create(categoryImages[0])->contentSize().width;
    mainScroll_ = addList(this, L::kMainScroll, mainPanel_->contentSize().width, firstWidth,
                          L::kCategoryInnerHeights, L::kCategoryGap, categoryButtons_, categoryImages,
                          [](float buttonWidth, float) { return buttonWidth / 2; });
    categoryPicker_ = ItemPicker(mainScroll_, nodes(categoryButtons_));

    itemPanel_ = addSprite(this, L::kPanelImage, forHand(L::kItemPanel));
    const float itemPanelWidth = itemPanel_->contentSize().width;
    for (int k = 1; k <= kCategoryCount; ++k) {
        std::array<std::string, kItemCount> images;
        for (int l = 1; l <= kItemCount; ++l) images[l - 1] = log::format(L::kItemImages, k, l);
        // Items stand at half the item panel's width.
        ScrollView* list = addList(this, L::kItemScroll, itemPanelWidth, itemPanelWidth, L::kItemInnerHeights,
                                   L::kItemGap, itemButtons_[k - 1], images,
                                   [](float, float viewWidth) { return viewWidth / 2; });
        list->setVisible(false);
        itemScrolls_[k - 1] = list;
        itemPickers_[k - 1] = ItemPicker(list, nodes(itemButtons_[k - 1]));
    }
}

// --- the lists --------------------------------------------------------------------------------

void PumpkinView::rockForever(Node* button) {
    runAction(button, repeatForever(sequence(rotateTo(L::kRockStepSeconds, L::kRockDegrees),
                                             rotateTo(L::kRockStepSeconds, 0),
                                             rotateTo(L::kRockStepSeconds, -L::kRockDegrees),
                                             rotateTo(L::kRockStepSeconds, 0))));
}

void PumpkinView::OnButtonClick(Node* sender) {
    const int k = sender->tag();
    currentCategory_ = k;
    if (isRunningAnyAction(sender)) return;  // the open category
    for (Sprite* button : categoryButtons_) {
        stopAllActions(button);
        button->setRotation(0);
    }
    for (ScrollView* list : itemScrolls_) {
        list->setVisible(false);
        list->scrollToBottom();
    }
    rockForever(sender);
    // A list still on its way for a category tapped just before must not come out too.
    stopAllActions(itemPanel_);
    ScrollView* list = itemScrolls_[k - 1];
    runAction(itemPanel_, sequence(moveTo(L::kItemPanelMoveSeconds, forHand(L::kItemPanel)), delay(L::kItemListWait),
                                   callFunc([list] {
                                       list->setVisible(true);
                                       list->scrollToTop(L::kItemScrollToTopSeconds);
                                   })));
}

void PumpkinView::OnButtonClickItem(int category, Node* sender) {
    const int l = sender->tag();
    lastItem_ = l;
    if (isRunningAnyAction(sender)) return;  // the part already on the pumpkin
    for (Sprite* button : itemButtons_[category - 1]) {
        stopAllActions(button);
        button->setRotation(0);
    }
    rockForever(sender);
    PostionObj();
    Sprite* layer = itemLayers_[category - 1];
    layer->setImage(log::format(L::kPartImages, category, l));
    Pumkin_Hint->Particle(onScreen(layer->position()), L::kBurstDelay, false);
    stepCompleted(category);

    categoryChosen_[category - 1] = true;
    if (chosenCount() == kCategoryCount && !pumpkinComplete_) {
        pumpkinComplete_ = true;
        Pumkin_Hint->Particle(L::kEndingBurst, L::kBurstDelay, true);
        Scheduler::shared().scheduleOnce(this, kNextButtonKey, [this](float) { ShowNextButton(); },
                                         L::kNextButtonAfter);
    }
}

void PumpkinView::PostionObj() {
    if (currentCategory_ != L::kBodyCategory) return;
    itemLayers_[L::kTopCategory - 1]->setPosition(L::kTopOnBody[lastItem_ - 1]);
}

void PumpkinView::ShowAds(float) { BridgeClass::Show_Admob_FullAd(); }

int PumpkinView::chosenCount() const {
    return static_cast<int>(std::count(categoryChosen_.begin(), categoryChosen_.end(), true));
}

// The next choice to tap: a part of the open category until it has one, then the next
// category without one.
std::optional<HintDrag> PumpkinView::idleHint() const {
    if (isRunningAnyAction(mainPanel_) || isRunningAnyAction(itemPanel_)) return std::nullopt;
    const int k = currentCategory_;
    if (k != 0 && !categoryChosen_[k - 1]) {
        const Sprite* item = firstShownIn(itemScrolls_[k - 1], itemButtons_[k - 1], [](const Sprite*) { return true; });
        if (item) return HintDrag::tapOn(middleInLayer(item));
    }
    for (int c = 1; c <= kCategoryCount; ++c) {
        if (categoryChosen_[c - 1] || c == k) continue;
        if (showsIn(mainScroll_, categoryButton(c))) return HintDrag::tapOn(middleInLayer(categoryButton(c)));
    }
    return std::nullopt;
}

// --- touches ------------------------------------------------------------------------------------

void PumpkinView::touchBegan(Vec2 point) {
    const Vec2 world = convertToWorldSpace(point);
    categoryPicker_.touchBegan(world);
    for (ItemPicker& picker : itemPickers_) picker.touchBegan(world);
}

void PumpkinView::touchMoved(Vec2) {}

void PumpkinView::touchEnded(Vec2 point) {
    const Vec2 world = convertToWorldSpace(point);
    if (const int k = categoryPicker_.touchEnded(world)) {
        OnButtonClick(categoryButton(k));
        return;
    }
    // The part belongs to the list it was tapped in, whatever category was tapped last.
    for (int k = 1; k <= kCategoryCount; ++k) {
        if (!itemScrolls_[k - 1]->isVisible()) continue;
        if (const int l = itemPickers_[k - 1].touchEnded(world)) {
            OnButtonClickItem(k, itemButton(k, l));
            return;
        }
    }
}

// Left out of the camera's picture of the finished look.
std::vector<Node*> PumpkinView::panelsOfLook() const {
    std::vector<Node*> panels{mainPanel_, mainScroll_, itemPanel_};
    panels.insert(panels.end(), itemScrolls_.begin(), itemScrolls_.end());
    return panels;
}
