/*
 * Builds the spa scene and leads the player through a fixed row of steps, each with one tool that
 * is picked from a panel and dragged over the face. A touch on the current tool goes to
 * pickTool(), each move carries the tool and its probe and then runs the handler for the step's
 * kind, and lifting the finger early puts the tool back. Handlers that finish a step release its
 * tool first and advance steps_ afterwards, because toolStep() and step() are read afresh at every
 * call. Tools come in groups: within a group the next tool is enabled directly, while the end of a
 * group swaps the panel's contents first. Waits between steps run as actions, so callbacks often
 * fire well after the touch that caused them.
 */
#include "activities/spa/spa_view.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "activities/spa/spa_layout.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "common/effects.h"
#include "common/mask_painting.h"
#include "common/screen_kit.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = spa_layout;

namespace {

const std::string kToolEnterKey = "ToolEnter";
const std::string kWhichToolOpenKey = "WhichToolOpen";



const ActivityFrame kFrame{
    1,
    &Spa_hint,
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

std::unique_ptr<Scene> SpaView::createScene() { return activityScene<SpaView>(); }

// Step numbers start at 1 while the table starts at 0: step 1 reads kSteps[0]. Step 0 is not a
// valid argument.
Vec2 SpaView::restPosition(int step) { return L::kSteps[step - 1].restPosition; }

// The build order matters: buildEffects() makes its target lists from the hairs, pimples, pads and
// covers that buildFace() creates.
SpaView::SpaView() : Activity(kFrame) {
    buildFace();
    buildPanel();
    buildEffects();
    // The node registered here is also the one that carries the opening delay and many of the
    // waits between steps. Keep that in mind before moving such a wait to another node or adding a
    // long action to this one.
    setInputLock(background_);

    // The first group's entry and the enabling of its first tool are two separate timers.
    // advanceGroup() repeats the pair for later groups, but starts the entry at once.
    Scheduler::shared().scheduleOnce(this, kToolEnterKey, [this](float dt) { ToolEnter(dt); }, L::kToolEnterAfter);
    Scheduler::shared().scheduleOnce(this, kWhichToolOpenKey, [this](float dt) { WhichToolOpen(dt); },
                                     L::kToolOpenAfter);
}

void SpaView::buildFace() {
    background_ = addSprite(this, L::kBackground.image, L::kBackground.position);
    runAction(background_, delay(L::kBuildInputLockSeconds));
    addParticles(this, L::kBackgroundParticles.image, L::kBackgroundParticles.position, true);
    addParticles(this, L::kBubbleParticles.image, L::kBubbleParticles.position, true);
    character_ = addSprite(this, log::format(L::kCharacterImages, WhichCharacter), L::kCharacterPosition);

    for (int i = 0; i < L::kEyebrowHairCount; ++i) {
        // Both brows share one set of images, the second side mirrored. With 5 images per side,
        // hairs 0 and 5 would both use image 1, and only hair 5 would be flipped.
        const int image = i % L::kEyebrowImagesPerSide + 1;
        eyebrowHairs_[i] = addSprite(this, log::format(L::kEyebrowImages, image), L::kEyebrowHairs[i]);
        eyebrowHairs_[i]->setFlippedX(i >= L::kEyebrowImagesPerSide);
    }
    for (int i = 0; i < L::kPimpleCount; ++i) pimples_[i] = addSprite(this, L::kPimpleImage, L::kPimples[i]);
    faceDirt_ = addSprite(this, L::kFaceDirt.image, L::kFaceDirt.position);
    noseDirt_ = addSprite(this, L::kNoseDirt.image, L::kNoseDirt.position);
    noseStrip_ = addSprite(this, L::kNoseStrip.image, L::kNoseStrip.position);
    // The strip, covers and pads are built hidden at the places where they will be worn. The
    // placing steps test the probe against these hidden sprites and then simply show them.
    noseStrip_->setVisible(false);
    noseStrip_->setOpacity(L::kNoseStripOpacity);
    for (int i = 0; i < 2; ++i) eyeDirt_[i] = addSprite(this, log::format(L::kEyeDirtImages, i + 1), L::kEyeDirt[i]);
    for (int i = 0; i < 2; ++i) {
        eyeCovers_[i] = addSprite(this, L::kEyeCoverImage, L::kEyeCovers[i].position, L::kEyeItemZ);
        eyeCovers_[i]->setFlippedX(L::kEyeCovers[i].flippedX);
        eyeCovers_[i]->setVisible(false);
    }
    for (int i = 0; i < 2; ++i) {
        eyePads_[i] = addSprite(this, L::kEyePadImage, L::kEyePads[i].position, L::kEyeItemZ);
        eyePads_[i]->setFlippedX(L::kEyePads[i].flippedX);
        eyePads_[i]->setVisible(false);
    }
    for (int i = 0; i < 2; ++i) {
        faceMasks_[i] = addSprite(this, log::format(L::kFaceMaskImages, i + 1), L::kFaceMaskPosition);
        faceMasks_[i]->setVisible(false);
    }
}

void SpaView::buildPanel() {
    const Vec2 panelAt{L::kBottomPanelStored.x, L::kBottomPanelStored.y - static_cast<float>(i5Width) + L::kPanelLift};
    bottomPanel_ = addSprite(this, L::kBottomPanelImage, panelAt, L::kPanelZ);

    std::array<PanelTool, kStepCount> tools{};
    // Slot i holds the tool of step i + 1, so a panel tool's number is always its step number.
    for (int i = 0; i < kStepCount; ++i) tools[i] = {L::kSteps[i].panelImage, L::kSteps[i].restPosition};
    panel_ = ToolPanel(this, tools, L::kPanelMotion, L::kPanelZ);
    // The lid and the pads are children of panel tools 4 and 9, so panel_ must be filled first.
    // These numbers are written out here, and reordering kSteps means changing them too.
    lidOverlay_ = addSprite(panelTool(4), L::kLidOverlay.image, L::kLidOverlay.position, L::kPanelOverlayZ);
    for (int i = 0; i < 2; ++i) {
        padOverlays_[i] = addSprite(panelTool(9), L::kPadOverlayImage, L::kPadOverlays[i].position, L::kPanelOverlayZ);
        padOverlays_[i]->setFlippedX(L::kPadOverlays[i].flippedX);
    }
    for (int i = 0; i < kStepCount; ++i) useTools_[i] = addSprite(this, L::kSteps[i].useImage, L::kParked, L::kUseToolZ);

    // The water, tweezers and particles are set going once and keep running while their tools are
    // parked. Picking up or dropping a tool therefore need not start or stop them.
    for (int step : L::kShowerSteps) {
        Sprite* water = addSprite(useTools_[step - 1], log::format(L::kShowerWaterFrames, 1), L::kShowerWaterPosition,
                                  L::kShowerWaterZ);
        runAction(water,
                  animateForever(L::kShowerWaterFrames, L::kShowerWaterFrameCount, L::kShowerWaterSecondsPerFrame));
    }
    runAction(useTools_[L::kTweezersStep - 1],
              repeatForever(animate({L::kTweezersFrames.begin(), L::kTweezersFrames.end()}, L::kTweezersSecondsPerFrame)));
    addParticles(useTools_[L::kSprayStep - 1], L::kSprayParticles.image, L::kSprayParticles.position, true);
    addParticles(useTools_[L::kSteamStep - 1], L::kSteamParticles.image, L::kSteamParticles.position, true);
}

void SpaView::buildEffects() {
    for (int i = 0; i < L::kWaterDropCount; ++i) {
        Sprite* drop = addSprite(this, L::kWaterDropImage, L::kWaterDrops[i], L::kPanelZ);
        drop->setVisible(false);
        // The delay is part of the loop, so drops have cycles of different length and do not fall
        // in step: drop 0 waits one unit each round, drop 3 waits four. The zero-second move
        // undoes the fall, which keeps a drop from sinking further with each round.
        runAction(drop, repeatForever(sequence(delay((i + 1) * L::kDropDelayPerIndex),
                                               moveBy(L::kDropFallSeconds, L::kDropFall), moveBy(0, L::kDropFall * -1))));
        waterDrops_[i] = drop;
    }
    for (int i = 0; i < L::kCheckpointCount; ++i) {
        checkpoints_[i] = addSprite(this, L::kCheckpointImage, L::kCheckpoints[i], L::kCheckpointZ);
        checkpoints_[i]->setVisible(false);
        // The same sprites are kept a second time as plain nodes, the form in which the sweep and
        // reset functions are given them.
        checkpointNodes_[i] = checkpoints_[i];
    }
    // The loop variable is a reference to the pointer, so the assignment fills the array itself. A
    // plain copy would leave targetMarkers_ unset.
    for (Sprite*& marker : targetMarkers_) {
        marker = addSprite(this, L::kMarkerImage, L::kParked, L::kPanelZ);
        marker->setVisible(false);
        marker->setScale(L::kMarkerScale);
        runAction(marker, repeatForever(rotateBy(L::kMarkerTurnSeconds, 360)));
    }
    pimpleBurst_ = addParticles(this, L::kPimpleBurst, L::kParked, false);
    // The bubbles are not restarted by the steps: rubCream() moves them to the finger and park()
    // takes them away. The three bursts around them are set off with resetSystem() when needed.
    spongeBubbles_ = addParticles(this, L::kSpongeBubbles, L::kParked, true);
    toolCompleteBurst_ = addParticles(this, L::kToolCompleteBurst, L::kParked, false, L::kBurstZ);
    finalStars_ = addParticles(this, L::kFinalStars.image, L::kFinalStars.position, false, L::kBurstZ);

    probe_ = addSprite(this, L::kProbe.image, L::kProbe.position, L::kProbeZ);
    dragged_ = DraggedTool(probe_, L::kParked);
    hairs_ = TargetList(eyebrowHairs_);
    pimpleTargets_ = TargetList(pimples_);
    padTargets_ = TargetList(eyePads_);
    coverTargets_ = TargetList(eyeCovers_);
    // The canvas spans the whole view and is centred on it, so strokes can be placed by view
    // coordinates. The casts drop any fraction of the size.
    auto canvas = Canvas::create(static_cast<int>(contentSize().width), static_cast<int>(contentSize().height));
    canvas->setPosition(contentSize().width / 2, contentSize().height / 2);
    maskCanvas_ = addChild(std::move(canvas), L::kCanvasZ);
}

// --- the panel --------------------------------------------------------------------------

void SpaView::ToolEnter(float) {
    audio().playEffect(L::kToolEntrySound);
    // The callback gets a copy of the number, so it judges the group that entered now even if
    // toolGroup_ has moved on by then.
    const int group = toolGroup_;
    runAction(background_, sequence(delay(L::kToolEntrySoundAgainAfter), callFunc([group] {
                                        if (group != 1) audio().playEffect(L::kToolEntrySound);
                                    })));
    // Group 3 enters from kGroups[2] while kGroups[1] leaves. Group 1 has no predecessor, and the
    // empty span avoids reading in front of the table.
    const std::span<const PanelEntry> leaving =
        group > 1 ? L::kGroups[group - 2].tools() : std::span<const PanelEntry>{};
    panel_.enter(L::kGroups[group - 1].tools(), leaving);
}

void SpaView::WhichToolOpen(float) { panel_.enable(toolStep()); }

void SpaView::advanceGroup() {
    // Both counters move before ToolEnter(), which reads toolGroup_. The timer reads toolStep()
    // when it fires, so it enables the first tool of the new group.
    steps_.next();
    ++toolGroup_;
    ToolEnter(0);
    Scheduler::shared().scheduleOnce(this, kWhichToolOpenKey, [this](float dt) { WhichToolOpen(dt); },
                                     L::kNextToolOpenAfter);
}

void SpaView::openNextStep() {
    // The flag belongs to the step just finished and must be read before steps_.next() changes the
    // row.
    if (step().endsGroup) {
        advanceGroup();
        return;
    }
    steps_.next();
    WhichToolOpen(0);
}

void SpaView::park(Node* node) { node->setPosition(L::kParked); }

// Call this before the step advances, since the panel release and stepCompleted() both use the
// current step number. With done false the progress stays, as a step with more items to place
// needs.
void SpaView::releaseTool(int panelOpacity, bool done) {
    panel_.release(toolStep(), panelOpacity);
    if (!done) return;
    steps_.setProgress(0);
    stepCompleted(toolStep());
}

void SpaView::leaveAndOpenNext() {
    Sprite* tool = useTool(toolStep());
    Sprite* panel = panelTool(toolStep());
    dragged_.drop(false);
    runAction(tool, sequence(delay(L::kToolLeaveDelay), callFunc([] { audio().playEffect(L::kToolEntrySound); }),
                             moveTo(L::kToolLeaveMoveSeconds, {L::kToolLeaveX, tool->position().y}),
                             callFunc([this, panel] {
                                 panel->setVisible(true);
                                 panel_.stopPulse(toolStep());
                                 openNextStep();
                             })));
}

void SpaView::showMarkerOn(int marker, const Node* target) {
    Sprite* ring = targetMarker(marker);
    ring->setPosition(target->position());
    ring->setVisible(true);
}

void SpaView::hideMarkers(int count) {
    for (int i = 1; i <= count; ++i) targetMarker(i)->setVisible(false);
}

// --- the snapshot and the feedback ---------------------------------------------------------

void SpaView::VisitMask() {
    std::vector<Node*> face;
    // The pieces are listed in the order buildFace() adds them. A new sprite on the face that
    // should appear in the cream steps' picture has to be added here too.
    if (step().kind == L::StepKind::Cream) {
        face.push_back(character_);
        face.insert(face.end(), eyebrowHairs_.begin(), eyebrowHairs_.end());
        face.insert(face.end(), pimples_.begin(), pimples_.end());
        face.push_back(faceDirt_);
        face.push_back(noseDirt_);
        face.insert(face.end(), eyeDirt_.begin(), eyeDirt_.end());
    }
    SnapshotInto(*maskCanvas_, *this, face);
    // A faceMask of 0 means the step has no mask. The mask is shown only after the picture is
    // taken, which keeps it out of that picture.
    if (step().faceMask) faceMask(step().faceMask)->setVisible(true);
}

void SpaView::Tool_Complete_Particle(Vec2 position, bool celebrate) {
    // A celebration ignores the position passed in: the final stars play where buildEffects() put
    // them, and no praise voice follows.
    if (celebrate) {
        audio().playEffect(L::kCheerSound);
        finalStars_->resetSystem();
        return;
    }
    audio().playEffect(L::kStepSound);
    toolCompleteBurst_->setPosition(position);
    toolCompleteBurst_->resetSystem();
    runAction(background_, sequence(delay(L::kPraiseDelay), callFunc([] {
                                        // The draw starts at 1 and the list at 0, so a draw of 1
                                        // plays the first voice. The list must not be empty.
                                        const int draw =
                                            Random::shared().intInRange(1, static_cast<int>(L::kPraiseVoices.size()));
                                        audio().playEffect(L::kPraiseVoices[draw - 1]);
                                    })));
}

// --- the idle hint ---------------------------------------------------------------------------

std::optional<HintDrag> SpaView::idleHint() const {
    const int n = toolStep();
    const Sprite* tool = panelTool(n);
    // A hint is given only for a tool that is enabled, free, visible and at rest. The distance
    // check allows for small float errors: 0.3 off still counts as at rest, 0.6 means the tool is
    // still moving.
    if (tool->opacity() != L::kEnabled || tool->tag() != L::kFreeTag || !tool->isVisible() ||
        tool->position().distance(restPosition(n)) > 0.5f)
        return std::nullopt;
    // Returns the lowest numbered item whose opacity is still kUntouched, or null when none is
    // left. Code that changes the opacity of such an item therefore also takes it out of the
    // hints.
    auto firstUntouched = [](const TargetList& list) -> const Node* {
        for (int k = 1; k <= list.size(); ++k) {
            if (list.at(k)->opacity() == TargetList::kUntouched) return list.at(k);
        }
        return nullptr;
    };
    const Node* target = nullptr;
    switch (step().kind) {
        case L::StepKind::Tweezers: target = firstUntouched(hairs_); break;
        case L::StepKind::PimplePop: target = firstUntouched(pimpleTargets_); break;
        case L::StepKind::EyePads: target = firstUntouched(padTargets_); break;
        case L::StepKind::EyeCovers: target = firstUntouched(coverTargets_); break;
        case L::StepKind::NoseStrip: target = noseStrip_; break;
        // These steps work over an area and have no single target, so the hint falls back to a
        // fixed point on the face.
        case L::StepKind::Cream:
        case L::StepKind::Shower:
        case L::StepKind::Towel:
        case L::StepKind::Mist: break;
    }
    // Where the tool must go, for a finger that carries it: the probe's offset undone.
    const Vec2 onto = target ? target->position() : L::kIdleHintFace;
    // For a target at (300, 500) and a probe offset of (0, 80), the hint ends at (300, 420), where
    // the finger would have to be.
    return HintDrag{tool->position(), onto - step().probeOffset};
}

// --- touches ----------------------------------------------------------------------------------

void SpaView::touchBegan(Vec2 point) {
    touchPoint_ = point;
    // Only the current step's tool can be picked, and touches on other tools do nothing. The panel
    // is asked with the converted point, while touchPoint_ keeps the view's own coordinates.
    if (panel_.toolAt(onScreen(point)) == toolStep()) pickTool();
}

void SpaView::pickTool() {
    const L::Step& row = step();
    const int n = toolStep();
    Sprite* tool = panelTool(n);
    TapSound();
    panel_.hold(n);
    probe_->setScale(1);
    if (!row.panelStays) tool->setVisible(false);

    switch (row.kind) {
        case L::StepKind::Cream:
            if (row.faceMask == 1) {
                tool->setImage(L::kOpenJarImage);
            } else {
                lidOverlay_->setVisible(false);
            }
            // The jar has to stay in sight while its cream is used, even if the row's panelStays
            // let the line above hide it.
            tool->setVisible(true);
            // The picture is taken once per cream step. Taking it again when the tool is picked up
            // a second time would replace the strokes already painted.
            if (!snapshotTaken_) {
                snapshotTaken_ = true;
                VisitMask();
            }
            // Both ends start at the finger, so a new drag does not draw a line from where the
            // previous one stopped.
            lastStrokePoint_ = currentStrokePoint_ = touchPoint_;
            break;
        case L::StepKind::PimplePop:
            for (int k = 1; k <= L::kPimpleCount; ++k) {
                if (pimple(k)->isVisible()) showMarkerOn(k, pimple(k));
            }
            break;
        case L::StepKind::EyePads:
            padOverlay(padIndex_)->setVisible(false);
            for (int k = 1; k <= 2; ++k) {
                // An item already placed is visible and gets no ring, so the second pickup marks
                // only the eye still free.
                if (!eyePad(k)->isVisible()) showMarkerOn(k, eyePad(k));
            }
            break;
        case L::StepKind::EyeCovers:
            for (int k = 1; k <= 2; ++k) {
                if (!eyeCover(k)->isVisible()) showMarkerOn(k, eyeCover(k));
            }
            break;
        case L::StepKind::NoseStrip: showMarkerOn(1, noseStrip_); break;
        case L::StepKind::Shower:
        case L::StepKind::Towel:
        case L::StepKind::Tweezers:
        case L::StepKind::Mist: break;
    }
    dragged_.pickUp(useTool(n), touchPoint_, {row.useToolOffset, row.probeOffset, row.probeScale, row.heldSound});
}

void SpaView::touchMoved(Vec2 point) {
    touchPoint_ = point;
    // A step can finish in the middle of a drag and release its tool. The remaining moves of that
    // drag end here instead of running the handler again.
    if (!panel_.isHeld(toolStep())) return;
    // The tool and probe must follow the finger before the handlers run, since those test the
    // probe's current place.
    dragged_.follow(touchPoint_);

    switch (step().kind) {
        case L::StepKind::Cream: rubCream(); break;
        case L::StepKind::Shower: shower(); break;
        case L::StepKind::Towel: towel(); break;
        case L::StepKind::Tweezers: tweezers(); break;
        case L::StepKind::PimplePop: popPimple(); break;
        case L::StepKind::EyePads:
        case L::StepKind::EyeCovers: placeEyeItem(); break;
        case L::StepKind::NoseStrip: placeNoseStrip(); break;
        case L::StepKind::Mist: mist(); break;
    }
}

void SpaView::touchEnded(Vec2 point) {
    touchPoint_ = point;
    const int n = toolStep();
    // Only an unfinished drag gets past this check. What follows undoes the visible changes of
    // pickTool() so that the tool can be picked again.
    if (!panel_.isHeld(n)) return;
    const L::Step& row = step();

    switch (row.kind) {
        case L::StepKind::Cream:
            park(spongeBubbles_);
            if (row.faceMask == 1) {
                panelTool(n)->setImage(row.panelImage);
            } else {
                lidOverlay_->setVisible(true);
            }
            break;
        case L::StepKind::EyePads:
            // The pad goes back into its box.
            padOverlay(padIndex_)->setVisible(true);
            hideMarkers(L::kPimpleCount);
            break;
        case L::StepKind::PimplePop:
        case L::StepKind::EyeCovers:
        case L::StepKind::NoseStrip: hideMarkers(L::kPimpleCount); break;
        case L::StepKind::Shower:
        case L::StepKind::Towel:
        case L::StepKind::Tweezers:
        case L::StepKind::Mist: break;
    }
    panelTool(n)->setVisible(true);
    // The panel is released directly rather than through releaseTool(), with no reset and no
    // stepCompleted(). Hairs plucked or drops wiped so far still count in the next drag.
    panel_.release(n, L::kEnabled);
    dragged_.drop();
}

// Left out of the camera's picture of the finished look.
std::vector<Node*> SpaView::panelsOfLook() const {
    std::vector<Node*> panels{bottomPanel_};
    // Tool numbers start at 1, so the loop includes count() itself.
    for (int n = 1; n <= panel_.count(); ++n) panels.push_back(panel_.tool(n));
    return panels;
}
