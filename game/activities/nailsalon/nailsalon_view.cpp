/*
 * Plays a nail salon in two passes, cleaning and painting, with the constructor choosing one from
 * WhichSubLevel and building its nodes. In cleaning, ToolEnter() brings a group of tools in,
 * WhichToolOpen() enables the current one, and touchMoved() passes each drag to that tool's
 * handler. A finished tool flies home before its callback moves steps_ on, and the lemon ends the
 * pass by loading the scene again. In painting, a bottle sets paintMode_, a swatch then gives a
 * brush colour or a pattern, and painted_ together with patternApplied_ brings up the done button.
 * Sprite visibility and opacity double as game state throughout.
 */
#include "activities/nailsalon/nailsalon_view.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "common/effects.h"
#include "common/voices.h"
#include "common/handedness.h"
#include "common/mask_painting.h"
#include "common/screen_kit.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = nailsalon_layout;

namespace {

// Keys of the two one-shot timers. The constructor sets them for the first group of tools, and
// nextGroup() sets them again for later groups.
const std::string kToolEnterKey = "ToolEnter";
const std::string kWhichToolOpenKey = "WhichToolOpen";



// Pulses carry a tag of their own, so that stopping a pulse never stops an entrance.
constexpr int kPulseTag = 0x5a1;

// Swings between the given scale and 1, so the node is expected to rest at 1. A pulse already
// running is not stopped here, so it has to be stopped first or two would scale the same node.
void pulseForever(Node* node, float scale) {
    Action* pulse = runAction(node, repeatForever(sequence(scaleTo(L::kPulseHalf, scale), scaleTo(L::kPulseHalf, 1))));
    pulse->setTag(kPulseTag);
}

// The scale is set back because the pulse may be cut at any point of its swing. Other actions of
// the node, such as a flight to its place, go on.
void stopPulse(Node* node) {
    stopActionByTag(node, kPulseTag);
    node->setScale(1);
}

// Compares bounding boxes, not pixels, so overlapping corners already count as contact. The nodes
// passed in are children of this layer, which keeps their boxes comparable.
bool meets(const Node* a, const Node* b) { return a->boundingBox().intersects(b->boundingBox()); }

// The values are positional, so their order has to follow the fields of ActivityFrame.
const ActivityFrame kFrame{
    5,
    &NailSalon_Hint,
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

// changeToPainting() hands over this same factory, so the second pass is a fresh view whose
// constructor reads WhichSubLevel again.
std::unique_ptr<Scene> NailSalonView::createScene() { return activityScene<NailSalonView>(); }

// Only the nodes of the chosen pass are created. Methods that serve both passes therefore look at
// pass_ before they touch a tool, a bottle or the brush.
NailSalonView::NailSalonView() : Activity(kFrame) {
    // Any other value would build a pass where nothing can be done: it is the cleaning.
    pass_ = WhichSubLevel == L::kPaintingPass ? L::kPaintingPass : L::kCleaningPass;
    background_ = addSprite(this, log::format(L::kBackgroundImages, pass_), L::kBackgroundPosition);
    // This delay changes nothing on screen. The background is registered as the input lock, and
    // chooseBottle() and chooseSwatch() later lock in the same way, by running a delay on it.
    runAction(background_, delay(L::kBuildInputLockSeconds));
    setInputLock(background_);

    if (pass_ == L::kCleaningPass) {
        buildCleaning();
    } else {
        buildPainting();
    }
    buildShared();

    if (pass_ == L::kCleaningPass) {
        Scheduler::shared().scheduleOnce(this, kToolEnterKey, [this](float dt) { ToolEnter(dt); }, L::kToolEnterAfter);
        Scheduler::shared().scheduleOnce(this, kWhichToolOpenKey, [this](float dt) { WhichToolOpen(dt); },
                                         L::kToolOpenAfter);
    } else {
        // Painting has no panel tools to bring in, so one timer is enough: here WhichToolOpen()
        // moves the bottles in.
        Scheduler::shared().scheduleOnce(this, kWhichToolOpenKey, [this](float dt) { WhichToolOpen(dt); },
                                         L::kPaintingToolsOpenAfter);
    }
}

// Painting continues the numbering of the tools: one past the last while paint or pattern is
// lacking, two past once both are there, three past after the done button. With six tools that
// gives 7, 8 and 9. The calls to stepCompleted() in paint() and touchBegan() use the same scale.
int NailSalonView::toolStep() const {
    if (pass_ == L::kCleaningPass) return toolIndex();
    if (doneTapped_) return kToolCount + 3;
    return patternApplied_ && painted_ ? kToolCount + 2 : kToolCount + 1;
}

// --- building ---------------------------------------------------------------------------------

void NailSalonView::buildCleaning() {
    Sprite* water = addSprite(this, L::kTubWater.image, L::kTubWater.position);
    runAction(water, sequence(delay(L::kTubWaterAfter),
                              animate({L::kTubWaterFrames.begin(), L::kTubWaterFrames.end()}, L::kTubWaterSecondsPerFrame)));
    addSprite(this, L::kCleaningHand.image, L::kCleaningHand.position);
    handDirt_ = addSprite(this, L::kHandDirt.image, L::kHandDirt.position);
    // An injury's opacity is its remaining amount: remover() lowers it, and 0 means healed.
    for (int i = 0; i < 2; ++i) {
        injuries_[i] = addSprite(this, L::kInjuryImage, L::kInjuries[i].position);
        injuries_[i]->setRotation(L::kInjuries[i].rotation);
    }
    for (int i = 0; i < L::kHairCount; ++i) {
        hairs_[i] = addSprite(this, log::format(L::kHairImages, i + 1), L::kHairs[i].position);
        hairs_[i]->setFlippedX(L::kHairs[i].flippedX);
    }
    for (int i = 0; i < L::kWaterDropCount; ++i) {
        Sprite* drop = addSprite(this, L::kWaterDropImage, L::kWaterDrops[i], L::kWaterDropZ);
        drop->setVisible(false);
        // The second moveBy takes no time and undoes the fall, so a drop does not sink further
        // with each round. The delay lies inside the loop, so it sets both the start and the
        // rhythm: drop 0 waits one unit before each fall, drop 3 waits four.
        runAction(drop, repeatForever(sequence(delay((i + 1) * L::kDropDelayPerIndex),
                                               moveBy(L::kDropFallSeconds, L::kDropFall), moveBy(0, L::kDropFall * -1))));
        waterDrops_[i] = drop;
    }
    for (int i = 0; i < L::kBubbleCount; ++i) {
        Sprite* foam = addSprite(this, L::kBubbleImage, L::kBubbles[i], L::kBubbleZ);
        // Visibility is the foam's state: hidden is still to be soaped, shown is still to be
        // rinsed. The pulse is attached once here, so soap() and shower() have only to switch
        // visibility.
        foam->setVisible(false);
        runAction(foam, repeatForever(sequence(delay((i + 1) * L::kBubbleDelayPerIndex),
                                               easeBackOut(scaleTo(L::kBubblePulseHalf, L::kBubblePulseScale)),
                                               scaleTo(L::kBubblePulseHalf, 1))));
        bubbles_[i] = foam;
    }
    addSprite(this, log::format(L::kNailImages, 1), L::kNailsPosition);
    // This image lies exactly over the first nail image. The lemon works on a snapshot of it, and
    // the nails underneath show where the snapshot is rubbed away.
    dirtyNails_ = addSprite(this, log::format(L::kNailImages, 2), L::kNailsPosition);
    addSprite(this, L::kCleaningPanel.image, forHand(L::kCleaningPanel.position), L::kPanelZ);

    std::array<PanelTool, kToolCount> tools{};
    for (int i = 0; i < kToolCount; ++i) tools[i] = {L::kTools[i].panelImage, L::kTools[i].restPosition};
    panel_ = ToolPanel(this, tools, L::kPanelMotion, L::kPanelZ);
    // Every tool has two sprites: one resting in the panel and this one, which is parked until the
    // tool is held.
    for (int i = 0; i < kToolCount; ++i) useTools_[i] = addSprite(this, L::kTools[i].useImage, L::kParked, L::kUseToolZ);

    // The emitter's place is a fraction of the soap's size: on a soap 200 wide, a fraction of 0.5
    // puts it at 100. As a child of the soap it travels with the drag.
    const Size soap = useTools_[0]->contentSize();
    soapBubbles_ = addParticles(useTools_[0], L::kSoapBubbles,
                                {soap.width * L::kSoapBubblesAt.x, soap.height * L::kSoapBubblesAt.y}, true);
    const Size lemonSize = useTools_[5]->contentSize();
    addParticles(useTools_[5], L::kLemonDrops, {lemonSize.width * L::kLemonDropsAt.x, lemonSize.height * L::kLemonDropsAt.y},
                 true);
    Sprite* showerWater = addSprite(useTools_[1], log::format(L::kShowerWaterFrames, 1), L::kShowerWaterPosition,
                                    L::kShowerWaterZ);
    runAction(showerWater, animateForever(L::kShowerWaterFrames, L::kShowerWaterFrameCount, L::kShowerWaterSecondsPerFrame));
    runAction(useTools_[4], animateForever(L::kClipperFrames, 2, L::kClipperSecondsPerFrame));
    // Squeezes first the width, then the height, and ends at 1 by 1, so every round starts from
    // the undistorted shape.
    runAction(useTools_[5], repeatForever(sequence(easeBackIn(scaleTo(L::kLemonSqueezeSeconds, 0.8f, 1)),
                                                   easeBackOut(scaleTo(L::kLemonSqueezeSeconds, 1, 0.8f)),
                                                   scaleTo(L::kLemonSqueezeSeconds, 1, 1))));

    // The hidden checkpoints measure how much of the nails the lemon has covered. They are kept a
    // second time as Node pointers because SweepCheckpoints() takes nodes, and an array of Sprite
    // pointers does not convert to one of Node pointers.
    for (int i = 0; i < L::kCheckpointCount; ++i) {
        checkpoints_[i] = addSprite(this, L::kCheckpointImage, L::kCheckpoints[i], L::kCheckpointZ);
        checkpoints_[i]->setVisible(false);
        checkpointNodes_[i] = checkpoints_[i];
    }
}

void NailSalonView::buildPainting() {
    doneButton_ = addSprite(this, L::kDoneButton.image, L::kDoneButton.position, L::kDoneButtonZ);
    // The pulse already runs while the button is hidden, so CheckViewComplete() has only to show
    // it.
    doneButton_->setVisible(false);
    pulseForever(doneButton_, L::kPulseDownScale);

    auto canvas = Canvas::create(static_cast<int>(contentSize().width), static_cast<int>(contentSize().height));
    canvas->setPosition(L::kCanvasPosition);
    paintCanvas_ = addChild(std::move(canvas), L::kPaintCanvasZ);
    // Serves as the template of the paint stroke: paint() reads its texture, colour and scale for
    // each stamp, and chooseSwatch() changes the paint by recolouring this sprite.
    brushDot_ = addSprite(this, L::kBrushDot.image, L::kBrushDot.position, L::kBrushDotZ);
    brushDot_->setScale(L::kBrushDotScale);
    addSprite(this, L::kNailShine.image, L::kNailShine.position, L::kPaintLayerZ);
    patternImage_ = addSprite(this, log::format(L::kPatternImages, 1), L::kPatternPosition, L::kPaintLayerZ);
    patternImage_->setVisible(false);
    MaskSprite(*this, overlay_, L::kNailStencil.image, L::kNailStencil.position, L::kOverlayContent.image,
               L::kOverlayContent.position);
    addSprite(this, L::kPaintingHand.image, L::kPaintingHand.position);
    addSprite(this, L::kNailStencil.image, L::kNailStencil.position);
    paintingPanel_ = addSprite(this, L::kPaintingPanel.image, L::kPaintingPanel.position, L::kPaintingPanelZ);

    // For a left hand the bottles, the brush and the side list stand on the other side and
    // come in from the other edge; the hand, its nails and the done button stay.
    for (int i = 0; i < 2; ++i) {
        // The off-screen shift is added before forHand() is applied, so that the starting point
        // changes sides together with the resting place. Shifting afterwards would send a
        // left-handed bottle in from the wrong edge.
        bottles_[i] = addSprite(this, log::format(L::kBottleImages, i + 1),
                                forHand(L::kBottles[i] + Vec2{L::kOffRight, 0}), L::kBottleZ);
    }
    pulseForever(bottles_[0], L::kPulseUpScale);
    brush_ = addSprite(this, L::kBrush.image, forHand(L::kBrush.position + Vec2{L::kOffRight, 0}), L::kBottleZ);
    pulseForever(brush_, L::kPulseDownScale);
    // A child of the brush, so the colour follows it without being moved itself.
    brushColour_ = addSprite(brush_, log::format(L::kBrushColourImages, 1), L::kBrushColourAt);
    magicSparkle_ = addParticles(this, L::kMagicSparkle, L::kParked, true, L::kMagicSparkleZ);

    // The shift is subtracted here, so the side list waits beyond the edge opposite to the
    // bottles.
    sidePanel_ = addSprite(this, L::kSidePanel.image, forHand(L::kSidePanel.position - Vec2{L::kOffRight, 0}),
                           L::kSidePanelZ);
    const float panelWidth = sidePanel_->contentSize().width;
    auto list = ScrollView::create({panelWidth, L::kSwatchListHeight}, ScrollDirection::Vertical);
    list->setAnchorPoint({0, 0});
    list->setPosition(L::kSwatchListAt);
    // Layouts are indexed by mode minus one, so this is the pattern layout of mode 2. It is just a
    // starting state: SubPanelcome() lays the list out again for the chosen mode.
    const L::SwatchLayout& patterns = L::kSwatchLayouts[1];
    list->setInnerContainerSize({panelWidth - L::kSwatchListInset, patterns.contentHeight});
    swatchList_ = sidePanel_->addChild(std::move(list));
    std::vector<Node*> items;
    for (int k = 1; k <= L::kSwatchCount; ++k) {
        // With a panel 200 wide, a list inset of 20 and a swatch inset of 5, x is 180 / 2 + 5 =
        // 95. SubPanelcome() repeats this formula with the container's width, which already has
        // the inset taken off, so both places must change together.
        const Vec2 at{(panelWidth - L::kSwatchListInset) / 2 + L::kSwatchInsetX, patterns.firstY + patterns.stepY * (k - 1)};
        swatches_[k - 1] = addSprite(swatchList_->container(), log::format(L::kSwatchImages, 2, k), at);
        items.push_back(swatches_[k - 1]);
    }
    // The items are in swatch order, so the picker's answer k fits swatch(k). It counts from 1,
    // and 0 stands for no swatch.
    picker_ = ItemPicker(swatchList_, items);
    for (int i = 0; i < L::kNailCount; ++i) {
        // The spots also serve the hint: paintingHint() uses the first one as the nail to which
        // the brush is dragged.
        sparkles_[i] = addParticles(this, L::kSparkles, L::kSparkleSpots[i], false, L::kBurstZ);
    }
}

void NailSalonView::buildShared() {
    // A marker holds two states. Visibility says that it is shown for the current drag, while
    // opacity remembers across drags whether the lemon has already reached its nail. The remover
    // borrows the first two markers for the injuries.
    for (Sprite*& marker : targetMarkers_) {
        marker = addSprite(this, L::kMarkerImage, L::kParked, L::kMarkerZ);
        marker->setVisible(false);
        marker->setScale(L::kMarkerScale);
        runAction(marker, repeatForever(sequence(scaleTo(L::kMarkerPulseHalf, L::kMarkerPulseScale),
                                                 scaleTo(L::kMarkerPulseHalf, 1))));
    }
    addParticles(this, L::kPimpleBurst, L::kParked, false);
    spongeBubbles_ = addParticles(this, L::kSpongeBubbles, L::kParked, true);
    toolCompleteBurst_ = addParticles(this, L::kToolCompleteBurst, L::kParked, false, L::kBurstZ);
    finalStars_ = addParticles(this, L::kFinalStars.image, L::kFinalStars.position, false, L::kBurstZ);
    auto canvas = Canvas::create(static_cast<int>(contentSize().width), static_cast<int>(contentSize().height));
    canvas->setPosition(L::kCanvasPosition);
    eraseCanvas_ = addChild(std::move(canvas), L::kEraseCanvasZ);
    // The probe is the working point of the held tool. The handlers test its box, not the tool's
    // picture, against foam, drops, hairs and markers.
    probe_ = addSprite(this, L::kProbe.image, L::kProbe.position, L::kProbeZ);
    dragged_ = DraggedTool(probe_, L::kParked);
}

// --- the tray -----------------------------------------------------------------------------------

void NailSalonView::ToolEnter(float) {
    audio().playEffect(L::kToolEntrySound);
    // Copied, so that the delayed sound judges the group that is entering now even if toolGroup_
    // has moved on by then. The first group has nothing leaving and gets a single sound.
    const int group = toolGroup_;
    runAction(background_, sequence(delay(L::kToolEntrySoundAgainAfter), callFunc([group] {
                                        if (group != 1) audio().playEffect(L::kToolEntrySound);
                                    })));
    // Groups count from 1 and the table from 0. Group 2 brings in kGroups[1] and sends out
    // kGroups[0], while group 1 sends out nothing. toolGroup_ must therefore be at least 1 and at
    // most the size of the table.
    const std::span<const PanelEntry> leaving =
        group > 1 ? L::kGroups[group - 2].entering() : std::span<const PanelEntry>{};
    panel_.enter(L::kGroups[group - 1].entering(), leaving);
}

// Usable both as a timer callback and directly, since the time argument is ignored. In painting,
// each bottle waits for its own delay, so the sound falls together with the start of its flight.
void NailSalonView::WhichToolOpen(float) {
    if (pass_ == L::kCleaningPass) {
        panel_.enable(toolIndex());
        return;
    }
    for (int i = 0; i < 2; ++i) {
        runAction(bottles_[i], sequence(delay(L::kBottleEntryDelays[i]), callFunc([] { audio().playEffect(L::kToolEntrySound); }),
                                        easeElasticInOut(moveTo(L::kBottleEntrySeconds, forHand(L::kBottles[i])),
                                                         L::kBottleEntryPeriod)));
    }
}

// For a next tool of the same group: it already stands in the panel, so it is enabled at once,
// without an entrance.
void NailSalonView::openNextTool() {
    steps_.next();
    WhichToolOpen(0);
}

// The step and the group move on at once, so toolIndex() already means the new tool during the
// wait, and ToolEnter() finds the new group. The opening time is a sum to keep it behind the
// entrance: with 0.5 and 1.0 seconds, the tools enter at 0.5 and the first opens at 1.5.
void NailSalonView::nextGroup() {
    steps_.next();
    ++toolGroup_;
    Scheduler::shared().scheduleOnce(this, kToolEnterKey, [this](float dt) { ToolEnter(dt); }, L::kNextGroupAfter);
    Scheduler::shared().scheduleOnce(this, kWhichToolOpenKey, [this](float dt) { WhichToolOpen(dt); },
                                     L::kNextGroupAfter + L::kToolOpenAfter);
}

// Releasing the tool first makes later touch moves of the same drag return early, so a finished
// tool cannot go on working. The used sprite then flies to its panel place, runs the callback and
// is parked. Since the callback is what advances steps_, toolIndex() still names the finished tool
// during the flight.
void NailSalonView::finishTool(std::function<void()> then) {
    const int n = toolIndex();
    panel_.release(n, L::kDimmed);
    stepCompleted(n);
    Sprite* use = useTool(n);
    dragged_.drop(false);
    runAction(use, sequence(moveTo(L::kToolHomeSeconds, panelTool(n)->position()), callFunc(std::move(then)),
                            place(L::kParked)));
}

// --- snapshot and feedback ---------------------------------------------------------------------------

void NailSalonView::VisitMask() {
    // The hidden original is replaced by its picture on the canvas, which can be rubbed away bit
    // by bit.
    Node* nails[] = {dirtyNails_};
    SnapshotInto(*eraseCanvas_, *this, nails);
    dirtyNails_->setVisible(false);
}

// With celebrate set, the position is ignored and no praise is spoken. Callers that silence the
// effects must do so before this call, or they would cut off the sound started here.
void NailSalonView::Tool_Complete_Particle(Vec2 position, bool celebrate) {
    if (celebrate) {
        audio().playEffect(L::kCheerSound);
        finalStars_->resetSystem();
        return;
    }
    audio().playEffect(L::kStepSound);
    toolCompleteBurst_->setPosition(position);
    toolCompleteBurst_->resetSystem();
    // The draw runs from 1 to the number of voices, hence the minus one: with four voices, draws 1
    // to 4 give indices 0 to 3.
    runAction(background_, sequence(delay(L::kPraiseDelay), callFunc([this] {
                                        const int draw =
                                            Random::shared().intInRange(1, static_cast<int>(L::kPraiseVoices.size()));
                                        voices::speakPraise(this, L::kPraiseVoices[draw - 1]);
                                    })));
}

// Cleaning keeps the held state in the panel, painting keeps it in the brush's tag. An empty panel
// or an absent brush counts as nothing held.
bool NailSalonView::holdsTool() const {
    if (pass_ == L::kCleaningPass) return panel_.count() > 0 && panel_.isHeld(toolIndex());
    return brush_ && brush_->tag() == L::kHeldTag;
}

// --- the idle hint ------------------------------------------------------------------------------

std::optional<HintDrag> NailSalonView::idleHint() const {
    return pass_ == L::kCleaningPass ? cleaningHint() : paintingHint();
}

// Points from the waiting tool to the first spot it still has to treat, and gives no hint when
// nothing is left. The tool's probe offset is taken off the target: for a spot at (300, 400) and
// an offset of (20, -30), the finger ends at (280, 430), which brings the probe onto the spot.
std::optional<HintDrag> NailSalonView::cleaningHint() const {
    const int n = toolIndex();
    const Sprite* waiting = panelTool(n);
    // The tool must have landed, with half a unit of tolerance for float positions. The held test
    // is needed besides visibility because the lemon's panel picture stays visible during a drag.
    if (!waiting->isVisible() || waiting->opacity() != L::kEnabled || panel_.isHeld(n) ||
        waiting->position().distance(panel_.rest(n)) > 0.5f)
        return std::nullopt;
    auto first = [](const auto& nodes, auto wanted) -> const Node* {
        for (const Node* node : nodes) {
            if (wanted(node)) return node;
        }
        return nullptr;
    };
    std::optional<Vec2> target;
    auto at = [&target](const Node* node) {
        if (node) target = node->position();
    };
    // Each case asks the same question as the tool's handler, such as hidden foam for soap and
    // visible foam for the shower. If a handler's test changes, its case here has to follow, or
    // the hint points at finished spots.
    switch (tool().kind) {
        case L::ToolKind::Soap: at(first(bubbles_, [](const Node* b) { return !b->isVisible(); })); break;
        case L::ToolKind::Shower: at(first(bubbles_, [](const Node* b) { return b->isVisible(); })); break;
        case L::ToolKind::Towel: at(first(waterDrops_, [](const Node* d) { return d->isVisible(); })); break;
        case L::ToolKind::Remover: at(first(injuries_, [](const Node* i) { return i->opacity() > 0; })); break;
        case L::ToolKind::Clipper: at(first(hairs_, [](const Node* h) { return h->opacity() == L::kEnabled; })); break;
        case L::ToolKind::Lemon:
            // The markers stand on the nails only while the lemon is held.
            for (int k = 0; k < L::kNailCount && !target; ++k) {
                if (targetMarkers_[k]->opacity() == L::kEnabled) target = L::kNailTargets[k];
            }
            break;
    }
    if (!target) return std::nullopt;
    // The finger carries the tool; its working point lies the probe's offset away.
    return HintDrag{waiting->position(), *target - tool().probeOffset};
}

// The checks follow the order of play: done button, bottle, brush, swatch. The first one that
// applies decides, and a target that is still moving or already used gives no hint.
std::optional<HintDrag> NailSalonView::paintingHint() const {
    if (doneShown_) {
        if (doneTapped_ || !doneButton_->isVisible() || doneButton_->opacity() != L::kEnabled) return std::nullopt;
        return HintDrag::tapOn(middleInLayer(doneButton_));
    }
    // While the side list slides, the swatches have no settled place to point at.
    if (isRunningAnyAction(sidePanel_)) return std::nullopt;
    // The bottle of the mode still to be done: colours until the nails are painted.
    const int mode = painted_ ? 2 : 1;
    const Sprite* wanted = bottle(mode);
    if (paintMode_ != mode) {
        const bool landed = wanted->position().distance(forHand(L::kBottles[mode - 1])) < 0.5f;
        if (wanted->opacity() != L::kEnabled || !landed) return std::nullopt;
        return HintDrag::tapOn(middleInLayer(wanted));
    }
    // The brush starts off screen and comes to rest once a colour is chosen, so finding it there
    // means that painting can begin. The stamp offset is taken off so that the paint, not the
    // brush's own position, meets the first nail.
    if (mode == 1 && brush_->position().distance(forHand(L::kBrush.position)) < 0.5f &&
        brush_->opacity() == L::kEnabled && brush_->tag() != L::kHeldTag) {
        return HintDrag{brush_->position(), sparkles_[0]->position() - L::kPaintStampOffset};
    }
    const Sprite* swatch =
        firstShownIn(swatchList_, swatches_, [](const Sprite* s) { return s->opacity() == L::kEnabled; });
    if (!swatch) return std::nullopt;
    return HintDrag::tapOn(middleInLayer(swatch));
}

// --- touches ----------------------------------------------------------------------------------------

void NailSalonView::touchBegan(Vec2 point) {
    // The stroke points start under the finger. Otherwise the first stroke would be drawn from the
    // parked position, where touchEnded() leaves them.
    touchPoint_ = touchStartPoint_ = lastStrokePoint_ = currentStrokePoint_ = point;
    const Vec2 world = onScreen(point);
    if (pass_ == L::kCleaningPass) {
        // Only the current tool can be picked up; a touch on another one does nothing.
        if (panel_.toolAt(world) == toolIndex()) pickTool();
        return;
    }
    // The picker just notes the start here. Whether it was a tap or a scroll of the list is
    // decided in touchEnded().
    picker_.touchBegan(world);
    if (doneButton_->isVisible() && doneButton_->opacity() == L::kEnabled && hitTest(doneButton_, world)) {
        TapSound();
        // The changed opacity keeps a second tap from passing the test above while the button
        // waits to be hidden.
        doneButton_->setOpacity(L::kUsed);
        doneTapped_ = true;
        runAction(doneButton_, sequence(delay(L::kDoneHideAfter), hide()));
        Tool_Complete_Particle({}, true);
        runAction(this, sequence(delay(L::kNextButtonAfter), callFunc([this] {
                                     stepCompleted(kToolCount + 2);
                                     ShowNextButton();
                                 })));
        return;
    }
    for (int n = 1; n <= 2; ++n) {
        // The chosen bottle has its opacity at kUsed and is skipped, so tapping it again does not
        // restart its mode.
        if (bottle(n)->opacity() == L::kEnabled && hitTest(bottle(n), world)) {
            chooseBottle(n);
            return;
        }
    }
    if (brush_->opacity() == L::kEnabled && hitTest(brush_, world)) {
        TapSound();
        // The tag is the brush's held state, read by touchMoved() and touchEnded(). Stopping the
        // actions ends the pulse, which would otherwise leave the brush at a scale between its two
        // ends.
        brush_->setTag(L::kHeldTag);
        stopAllActions(brush_);
        brush_->setScale(1);
        audio().playEffect(L::kPaintSound, true);
    }
}

void NailSalonView::touchMoved(Vec2 point) {
    touchPoint_ = point;
    if (pass_ == L::kPaintingPass) {
        if (brush_->tag() == L::kHeldTag) paint(point);
        return;
    }
    // Also ends a drag whose tool was finished on the way: the finger may still be moving while
    // the tool flies home.
    if (!panel_.isHeld(toolIndex())) return;
    // The tool follows before its handler runs, so that the handler tests the contact at the new
    // point and not at the previous one.
    dragged_.follow(point);
    switch (tool().kind) {
        case L::ToolKind::Soap: soap(); break;
        case L::ToolKind::Shower: shower(); break;
        case L::ToolKind::Towel: towel(); break;
        case L::ToolKind::Remover: remover(); break;
        case L::ToolKind::Clipper: clipper(); break;
        case L::ToolKind::Lemon: lemon(); break;
    }
}

void NailSalonView::touchEnded(Vec2 point) {
    touchPoint_ = point;
    lastStrokePoint_ = currentStrokePoint_ = L::kParked;
    if (pass_ == L::kPaintingPass) {
        const Vec2 world = onScreen(point);
        // A finger that wandered as far as the tap limit was scrolling. With a limit of 10, a
        // distance of 6 chooses a swatch and 10 does not. Releasing the brush below does not
        // depend on this test or on the input lock.
        if (!isInputLocked() && touchStartPoint_.distance(point) < ItemPicker::kTapSlop) {
            const int k = picker_.touchEnded(world);
            if (k && swatch(k)->opacity() == L::kEnabled) chooseSwatch(k);
        }
        if (brush_->tag() == L::kHeldTag) releaseBrush();
        return;
    }
    const int n = toolIndex();
    // A tool finished during this drag is no longer held, and finishTool() or lemon() already
    // looks after its way home.
    if (!panel_.isHeld(n)) return;
    switch (tool().kind) {
        case L::ToolKind::Soap:
            panelTool(n)->setImage(tool().panelImage);
            // The soap's bubbles do not come back on later drags.
            soapBubbles_->setPosition(L::kParked);
            soapBubblesGone_ = true;
            break;
        case L::ToolKind::Remover: spongeBubbles_->setPosition(L::kParked); break;
        default: break;
    }
    // Just the visibility goes. The opacity stays, so the next pickup shows the markers of the
    // untreated nails.
    if (tool().kind == L::ToolKind::Remover || tool().kind == L::ToolKind::Lemon) {
        for (Sprite* marker : targetMarkers_) marker->setVisible(false);
    }
    panelTool(n)->setVisible(true);
    // The tool is unfinished, so it goes back enabled. The progress in steps_ is kept, and the
    // next drag carries on from there.
    panel_.release(n, L::kEnabled);
    dragged_.drop();
}

// --- the cleaning tools -----------------------------------------------------------------------------

void NailSalonView::pickTool() {
    const int n = toolIndex();
    const L::Tool& row = tool();
    TapSound();
    panel_.hold(n);
    switch (row.kind) {
        case L::ToolKind::Soap: panelTool(n)->setImage(L::kOpenSoapImage); break;
        case L::ToolKind::Remover:
            for (int k = 0; k < 2; ++k) {
                // An injury that is already gone gets no marker.
                if (injuries_[k]->opacity() == 0) continue;
                targetMarkers_[k]->setPosition(injuries_[k]->position());
                targetMarkers_[k]->setVisible(true);
            }
            break;
        case L::ToolKind::Lemon:
            for (int k = 0; k < L::kNailCount; ++k) {
                if (targetMarkers_[k]->opacity() != L::kEnabled) continue;
                targetMarkers_[k]->setPosition(L::kNailTargets[k]);
                targetMarkers_[k]->setVisible(true);
            }
            // Taken once per pass. A second snapshot would paint the dirt back over the nails
            // rubbed so far.
            if (!snapshotTaken_) {
                snapshotTaken_ = true;
                VisitMask();
            }
            break;
        default: break;
    }
    if (row.kind != L::ToolKind::Lemon) panelTool(n)->setVisible(false);
    dragged_.pickUp(useTool(n), touchPoint_, {L::kUseToolOffset, row.probeOffset, row.probeScale, row.heldSound});
}

// Shows each hidden foam that the probe touches and counts it, so the same foam cannot count
// twice. When advanceProgress() reports the tool's goal, the step ends and the loop is left, or
// further foam would count towards a finished tool. The shower, towel and clipper follow the same
// pattern.
void NailSalonView::soap() {
    for (Sprite* foam : bubbles_) {
        if (foam->isVisible() || !meets(probe_, foam)) continue;
        foam->setVisible(true);
        if (!steps_.advanceProgress()) continue;
        audio().stopAllEffects();
        Tool_Complete_Particle(L::kStepBurst, false);
        runAction(handDirt_, fadeTo(L::kDirtFadeSeconds, 0));
        const int n = toolIndex();
        // The tool number is captured because the callback runs after the flight. It restores the
        // panel picture itself, since touchEnded() skips a tool that is no longer held, and clears
        // the progress before the next tool starts counting.
        finishTool([this, n] {
            steps_.setProgress(0);
            panelTool(n)->setImage(L::kTools[n - 1].panelImage);
            panelTool(n)->setVisible(true);
            openNextTool();
        });
        return;
    }
}

void NailSalonView::shower() {
    for (Sprite* foam : bubbles_) {
        if (!foam->isVisible() || !meets(probe_, foam)) continue;
        foam->setVisible(false);
        if (!steps_.advanceProgress()) continue;
        // The drops appear together once rinsing is done, and they are what the towel then has to
        // wipe.
        for (Sprite* drop : waterDrops_) drop->setVisible(true);
        audio().stopAllEffects();
        Tool_Complete_Particle(L::kStepBurst, false);
        const int n = toolIndex();
        finishTool([this, n] {
            steps_.setProgress(0);
            panelTool(n)->setVisible(true);
            openNextTool();
        });
        return;
    }
}

void NailSalonView::towel() {
    for (Sprite* drop : waterDrops_) {
        if (!drop->isVisible() || !meets(probe_, drop)) continue;
        drop->setVisible(false);
        if (!steps_.advanceProgress()) continue;
        // The goal may be reached while some drops are still showing, so the rest are cleared
        // here.
        for (Sprite* each : waterDrops_) each->setVisible(false);
        audio().stopAllEffects();
        Tool_Complete_Particle(L::kStepBurst, false);
        const int n = toolIndex();
        finishTool([this, n] {
            steps_.setProgress(0);
            panelTool(n)->setVisible(true);
            // The towel closes its group, so the next tool has to come in first instead of being
            // enabled on the spot.
            nextGroup();
        });
        return;
    }
}

// Works by fading, not by counting, so steps_ takes no part in deciding the end. After one injury
// is gone the tool stays in use until the other is gone too.
void NailSalonView::remover() {
    for (int k = 0; k < 2; ++k) {
        Sprite* scrape = injuries_[k];
        if (scrape->opacity() == 0 || !meets(probe_, scrape)) continue;
        targetMarkers_[k]->setVisible(false);
        // Starting from 255 with 5 per event and a limit of 50, the 41st event leaves 50 and goes
        // on, and the 42nd gives 45 and snaps to 0. The loss per event must not exceed the limit,
        // or the subtraction could pass below 0.
        scrape->setOpacity(scrape->opacity() - L::kInjuryFadePerEvent);
        if (scrape->opacity() >= L::kInjuryGoneBelow) continue;
        scrape->setOpacity(0);
        // Whichever injury goes last gets here. The loop may continue afterwards without finishing
        // twice, because an injury at 0 is skipped.
        if (injuries_[0]->opacity() == 0 && injuries_[1]->opacity() == 0) {
            audio().stopAllEffects();
            const int n = toolIndex();
            finishTool([this, n] {
                steps_.setProgress(0);
                panelTool(n)->setVisible(true);
                openNextTool();
            });
        }
        Tool_Complete_Particle(scrape->position(), false);
    }
}

void NailSalonView::clipper() {
    for (Sprite* hair : hairs_) {
        if (hair->opacity() != L::kEnabled || !meets(probe_, hair)) continue;
        // Marks the hair as cut at once, so it is not counted again while it falls and fades.
        hair->setOpacity(L::kUsed);
        runAction(hair, spawn(rotateBy(L::kHairFallSeconds, L::kHairTurn), moveBy(L::kHairFallSeconds, L::kHairFall),
                              fadeTo(L::kHairFadeSeconds, 0)));
        if (!steps_.advanceProgress()) continue;
        audio().stopAllEffects();
        Tool_Complete_Particle(L::kStepBurst, false);
        const int n = toolIndex();
        finishTool([this, n] {
            steps_.setProgress(0);
            panelTool(n)->setVisible(true);
            nextGroup();
        });
        return;
    }
}

void NailSalonView::lemon() {
    Brush brush;
    brush.image = L::kBrushImage;
    currentStrokePoint_ = touchPoint_;
    StampStroke(*eraseCanvas_, *this, brush, L::kLemonStampOffset, lastStrokePoint_, currentStrokePoint_);
    // The markers merely guide the player. A touched one stays away on later pickups, but the end
    // of the step depends on the checkpoints alone.
    for (int k = 0; k < L::kNailCount; ++k) {
        Sprite* marker = targetMarkers_[k];
        if (!marker->isVisible() || !meets(probe_, marker)) continue;
        marker->setVisible(false);
        marker->setOpacity(L::kUsed);
    }
    // SweepCheckpoints() updates the count it is given, so the progress is copied out and stored
    // back. The old value tells whether this move reached anything new.
    int rubbed = steps_.progress();
    const int before = rubbed;
    const bool done = SweepCheckpoints(*probe_, checkpointNodes_, rubbed, tool().threshold);
    steps_.setProgress(rubbed);
    // The delay on the probe works as a pause between sounds. With a pause of 0.5 seconds, three
    // checkpoints reached within 0.3 seconds make one sound.
    if (rubbed > before && !isRunningAnyAction(probe_)) {
        audio().playEffect(L::kLemonSound);
        runAction(probe_, delay(L::kLemonSoundEvery));
    }
    if (!done) return;

    RevealCanvas(*eraseCanvas_);
    audio().stopAllEffects();
    // The pass changes in a second or two: its images are decoded and made ready meanwhile.
    paintingAhead_.start(this, {"nail salon painting"});
    // Ends the step by hand instead of through finishTool(), because no tool follows: after the
    // flight come the cheer, the parking, a pause and the change of pass, and steps_ is not moved
    // on.
    const int n = toolIndex();
    panel_.release(n, L::kDimmed);
    stepCompleted(n);
    Tool_Complete_Particle(L::kLemonBurst, false);
    steps_.setProgress(0);
    Sprite* use = useTool(n);
    dragged_.drop(false);
    runAction(use, sequence(moveTo(L::kToolHomeSeconds, panelTool(n)->position()), callFunc([this] {
                                audio().playEffect(L::kCheerSound);
                                finalStars_->resetSystem();
                            }),
                            place(L::kParked), delay(L::kPassChangeAfter), callFunc([this] { changeToPainting(); })));
}

// WhichSubLevel has to be raised before the new view is built, since its constructor chooses the
// pass from it.
void NailSalonView::changeToPainting() {
    // Only a salon still on screen moves on: after a Yes in the exit prompt the level
    // select has taken over, and neither the pass nor the scene may change then.
    leaveScreen(this, &NailSalonView::createScene, Transition::fade(L::kPassChangeTransitionSeconds),
                [] { WhichSubLevel += 1; });
}

// --- the painting pass --------------------------------------------------------------------------------

void NailSalonView::chooseBottle(int n) {
    TapSound();
    // Only the pulses stop: a bottle still flying in must land, or it would wait off
    // screen for ever and its choice could never be made.
    for (Sprite* each : bottles_) {
        each->setOpacity(L::kEnabled);
        stopPulse(each);
    }
    bottle(n)->setOpacity(L::kUsed);
    pulseForever(bottle(n), L::kPulseUpScale);
    // Both modes share the same swatch sprites, so the mark of the previous choice has to be
    // removed before they show the other set.
    for (Sprite* each : swatches_) {
        stopAllActions(each);
        each->setOpacity(L::kEnabled);
        each->setScale(1);
    }
    paintMode_ = n;
    runAction(background_, delay(L::kBottleLockSeconds));
    // Patterns need no brush, so it leaves. Going back to colours hides the pattern so that it
    // does not cover the fresh paint.
    if (n == 2) {
        runAction(brush_, moveTo(L::kSidePanelSeconds, forHand(L::kBrush.position + Vec2{L::kOffRight, 0})));
        bottle(1)->setImage(log::format(L::kBottleImages, 1));
    } else {
        patternImage_->setVisible(false);
        bottle(1)->setImage(L::kOpenBottleImage);
    }
    SubPanelcome();
}

// Refills the side list for paintMode_, which must be set before the call, and slides it in. List
// touches stay off until the opening scroll has had its time, so that a finger does not work
// against it.
void NailSalonView::SubPanelcome() {
    swatchList_->setTouchEnabled(false);
    const float viewHeight = swatchList_->viewSize().height;
    // The offset is view height minus content height: 400 - 1000 = -600 puts the list at the end
    // opposite to {0, 0}, to which it scrolls once the panel has arrived.
    swatchList_->setContentOffsetInDuration({0, viewHeight - swatchList_->innerContainerSize().height},
                                            static_cast<float>(L::kSwatchScrollSeconds));
    const L::SwatchLayout& layout = L::kSwatchLayouts[paintMode_ - 1];
    const float width = swatchList_->innerContainerSize().width;
    swatchList_->setInnerContainerSize({width, layout.contentHeight});
    for (int k = 1; k <= L::kSwatchCount; ++k) {
        swatch(k)->setPosition({width / 2 + L::kSwatchInsetX, layout.firstY + layout.stepY * (k - 1)});
        swatch(k)->setImage(log::format(L::kSwatchImages, paintMode_, k));
    }
    const Vec2 panelRest = forHand(L::kSidePanel.position);
    // If the panel is already in place, nothing comes in, so changing bottles makes no entry
    // sound.
    if (sidePanel_->position().x != panelRest.x) audio().playEffect(L::kToolEntrySound);
    // An earlier slide may still be running. It would pull on the same panel, and its callback
    // would start the scroll a second time.
    stopAllActions(sidePanel_);
    runAction(sidePanel_, sequence(easeBackOut(moveTo(L::kSidePanelSeconds, panelRest)), callFunc([this] {
                                       runAction(background_,
                                                 sequence(callFunc([this] {
                                                              swatchList_->setContentOffsetInDuration(
                                                                  {0, 0}, static_cast<float>(L::kSwatchScrollSeconds));
                                                          }),
                                                          delay(L::kSwatchTouchesBackAfter),
                                                          callFunc([this] { swatchList_->setTouchEnabled(true); })));
                                   })));
}

void NailSalonView::chooseSwatch(int k) {
    TapSound();
    runAction(background_, delay(L::kSwatchLockSeconds));
    for (Sprite* each : swatches_) {
        stopAllActions(each);
        each->setOpacity(L::kEnabled);
        each->setScale(1);
    }
    swatch(k)->setOpacity(L::kUsed);
    pulseForever(swatch(k), L::kPulseDownScale);
    if (paintMode_ == 1) {
        brushColour_->setImage(log::format(L::kBrushColourImages, k));
        const L::Rgb colour = L::kColours[k - 1];
        brushDot_->setColor({colour.r, colour.g, colour.b});
        const Vec2 brushRest = forHand(L::kBrush.position);
        // A brush already at rest just takes the new colour. Otherwise its old movement is stopped
        // first, so that leaving and entering do not compete, and the pulse begins after it has
        // landed.
        if (brush_->position().x != brushRest.x) {
            audio().playEffect(L::kToolEntrySound);
            stopAllActions(brush_);
            runAction(brush_, sequence(moveTo(L::kSidePanelSeconds, brushRest), fadeTo(L::kSidePanelSeconds, 255),
                                       callFunc([this] { pulseForever(brush_, L::kPulseDownScale); })));
        }
        return;
    }
    // The pattern takes the place of the free painting, so the strokes are cleared. painted_ stays
    // true, and the painting step still counts as done.
    paintCanvas_->clear({0, 0, 0, 0});
    patternApplied_ = true;
    patternImage_->setImage(log::format(L::kPatternImages, k));
    patternImage_->setVisible(true);
    for (ParticleSystem* sparkle : sparkles_) sparkle->resetSystem();
    audio().playEffect(L::kStepSound);
    CheckViewComplete();
}

void NailSalonView::paint(Vec2 point) {
    brush_->setPosition(point);
    magicSparkle_->setPosition(point + L::kSparkleOffset);
    Brush stamp;
    stamp.texture = brushDot_->texture();
    stamp.color = brushDot_->color();
    stamp.scaleX = stamp.scaleY = brushDot_->scaleX();
    stamp.blend = kBlendNormal;
    currentStrokePoint_ = point;
    StampStroke(*paintCanvas_, *this, stamp, L::kPaintStampOffset, lastStrokePoint_, currentStrokePoint_);
    // Reported on the first stroke alone, which is why the flag is tested before it is set.
    if (!painted_) stepCompleted(kToolCount + 1);
    painted_ = true;
}

// Undoes the pickup: tag 0 means not held, the brush jumps straight back to its rest, and the
// pulse stopped by touchBegan() starts again.
void NailSalonView::releaseBrush() {
    audio().stopAllEffects();
    magicSparkle_->setPosition(L::kParked);
    brush_->setTag(0);
    brush_->setPosition(forHand(L::kBrush.position));
    pulseForever(brush_, L::kPulseDownScale);
}

// Called after a pattern is chosen, not after painting. If the pattern came first, the button
// therefore appears at the next pattern chosen after painting. doneShown_ lets this happen once,
// so a button hidden after its tap does not come back.
void NailSalonView::CheckViewComplete() {
    if (!painted_ || !patternApplied_ || doneShown_) return;
    doneShown_ = true;
    doneButton_->setVisible(true);
}

// Left out of the camera's picture of the finished look.
std::vector<Node*> NailSalonView::panelsOfLook() const {
    // The ending comes in the painting pass.
    return {paintingPanel_, bottles_[0], bottles_[1], brush_, doneButton_, sidePanel_};
}
