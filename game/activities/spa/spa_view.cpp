#include "activities/spa/spa_view.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "activities/spa/spa_layout.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "common/effects.h"
#include "common/hand_indication.h"
#include "common/mask_painting.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "screens/loading_screen.h"

using namespace engine;
namespace L = spa_layout;

namespace {

const std::string kToolEnterKey = "ToolEnter";
const std::string kWhichToolOpenKey = "WhichToolOpen";
const std::string kRedirectKey = "Redirect";

Sprite* addSprite(Node* parent, const std::string& image, Vec2 position, int z = 0) {
    return createSprite(parent, image, position, 1, 1, z);
}

ParticleSystem* addParticles(Node* parent, const char* plist, Vec2 position, bool started, int z = 0) {
    auto effect = ParticleSystem::create(plist);
    effect->setPosition(position);
    if (!started) effect->stopSystem();
    return parent->addChild(std::move(effect), z);
}

}  // namespace

std::unique_ptr<Scene> SpaView::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<SpaView>());
    return scene;
}

Vec2 SpaView::restPosition(int step) { return L::kSteps[step - 1].restPosition; }

SpaView::SpaView() {
    toolStep_ = 1;
    toolGroup_ = 1;
    padIndex_ = 1;
    isPopupOpen = false;

    Spa_hint = addChild(Hand_Indication::create(), L::kHintZ);
    BridgeClass::Show_Admob_FullAd();

    buildFace();
    buildPanel();
    buildEffects();

    Scheduler::shared().scheduleOnce(this, kToolEnterKey, [this](float dt) { ToolEnter(dt); }, L::kToolEnterAfter);
    Scheduler::shared().scheduleOnce(this, kWhichToolOpenKey, [this](float dt) { WhichToolOpen(dt); },
                                     L::kToolOpenAfter);
    setScaleY(L::kLayerSquash);

    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return onTouchBegan(touch.location); };
    handlers.moved = [this](const Touch& touch) { onTouchMoved(touch.location); };
    handlers.ended = [this](const Touch& touch) { onTouchEnded(touch.location); };
    handlers.cancelled = [this](const Touch& touch) { onTouchEnded(touch.location); };
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [this] { onKeyReleased(); });
    setInputEnabled(true);
}

void SpaView::buildFace() {
    background_ = addSprite(this, L::kBackground.image, L::kBackground.position);
    runAction(background_, delay(L::kBuildInputLockSeconds));
    addParticles(this, L::kBackgroundParticles.image, L::kBackgroundParticles.position, true);
    addParticles(this, L::kBubbleParticles.image, L::kBubbleParticles.position, true);
    character_ = addSprite(this, log::format(L::kCharacterImages, WhichCharacter), L::kCharacterPosition);

    for (int i = 0; i < L::kEyebrowHairCount; ++i) {
        const int image = i % L::kEyebrowImagesPerSide + 1;
        eyebrowHairs_[i] = addSprite(this, log::format(L::kEyebrowImages, image), L::kEyebrowHairs[i]);
        eyebrowHairs_[i]->setFlippedX(i >= L::kEyebrowImagesPerSide);
    }
    for (int i = 0; i < L::kPimpleCount; ++i) pimples_[i] = addSprite(this, L::kPimpleImage, L::kPimples[i]);
    faceDirt_ = addSprite(this, L::kFaceDirt.image, L::kFaceDirt.position);
    noseDirt_ = addSprite(this, L::kNoseDirt.image, L::kNoseDirt.position);
    noseStrip_ = addSprite(this, L::kNoseStrip.image, L::kNoseStrip.position);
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

    for (int i = 0; i < kStepCount; ++i) {
        const L::Step& step = L::kSteps[i];
        panelTools_[i] = addSprite(this, step.panelImage, step.restPosition + Vec2{L::kPanelEntryOffsetX, 0}, L::kPanelZ);
        panelTools_[i]->setOpacity(L::kDimmed);
        panelTools_[i]->setTag(L::kFreeTag);
    }
    lidOverlay_ = addSprite(panelTools_[3], L::kLidOverlay.image, L::kLidOverlay.position, L::kPanelOverlayZ);
    for (int i = 0; i < 2; ++i) {
        padOverlays_[i] = addSprite(panelTools_[8], L::kPadOverlayImage, L::kPadOverlays[i].position, L::kPanelOverlayZ);
        padOverlays_[i]->setFlippedX(L::kPadOverlays[i].flippedX);
    }
    for (int i = 0; i < kStepCount; ++i) useTools_[i] = addSprite(this, L::kSteps[i].useImage, L::kParked, L::kUseToolZ);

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
        runAction(drop, repeatForever(sequence(delay((i + 1) * L::kDropDelayPerIndex),
                                               moveBy(L::kDropFallSeconds, L::kDropFall), moveBy(0, L::kDropFall * -1))));
        waterDrops_[i] = drop;
    }
    for (int i = 0; i < L::kCheckpointCount; ++i) {
        checkpoints_[i] = addSprite(this, L::kCheckpointImage, L::kCheckpoints[i], L::kCheckpointZ);
        checkpoints_[i]->setVisible(false);
        checkpointNodes_[i] = checkpoints_[i];
    }
    for (Sprite*& marker : targetMarkers_) {
        marker = addSprite(this, L::kMarkerImage, L::kParked, L::kPanelZ);
        marker->setVisible(false);
        marker->setScale(L::kMarkerScale);
        runAction(marker, repeatForever(rotateBy(L::kMarkerTurnSeconds, 360)));
    }
    pimpleBurst_ = addParticles(this, L::kPimpleBurst, L::kParked, false);
    spongeBubbles_ = addParticles(this, L::kSpongeBubbles, L::kParked, true);
    toolCompleteBurst_ = addParticles(this, L::kToolCompleteBurst, L::kParked, false, L::kBurstZ);
    finalStars_ = addParticles(this, L::kFinalStars.image, L::kFinalStars.position, false, L::kBurstZ);

    probe_ = addSprite(this, L::kProbe.image, L::kProbe.position, L::kProbeZ);
    auto canvas = Canvas::create(static_cast<int>(contentSize().width), static_cast<int>(contentSize().height));
    canvas->setPosition(contentSize().width / 2, contentSize().height / 2);
    maskCanvas_ = addChild(std::move(canvas), L::kCanvasZ);

    menuButton_ = createSprite(this, L::kMenuButton.image, L::kMenuButton.position, 1, 1, L::kButtonZ);
    nextButton_ = createSprite(this, L::kNextButton.image, L::kNextButton.position, 1, 1, L::kButtonZ);
    nextButton_->setVisible(false);
}

// --- the panel --------------------------------------------------------------------------

void SpaView::ToolEnter(float) {
    audio().playEffect(L::kToolEntrySound);
    const int group = toolGroup_;
    runAction(background_, sequence(delay(L::kToolEntrySoundAgainAfter), callFunc([group] {
                                        if (group != 1) audio().playEffect(L::kToolEntrySound);
                                    })));
    if (group > 1) {
        const L::Group& leaving = L::kGroups[group - 2];
        for (int i = 0; i < leaving.enteringCount; ++i) {
            Sprite* tool = panelTool(leaving.entering[i].step);
            runAction(tool, moveTo(L::kToolLeaveSeconds, {L::kPanelExitX, tool->position().y}));
        }
    }
    const L::Group& entering = L::kGroups[group - 1];
    for (int i = 0; i < entering.enteringCount; ++i) {
        const L::Entry& entry = entering.entering[i];
        runAction(panelTool(entry.step),
                  sequence(delay(entry.delay), callFunc([] { audio().playEffect(L::kPanelEntrySound); }),
                           easeBackOut(moveTo(L::kToolArriveSeconds, restPosition(entry.step))),
                           scaleTo(L::kToolSettleSeconds, L::kToolSettleScales[0].x, L::kToolSettleScales[0].y),
                           scaleTo(L::kToolSettleSeconds, L::kToolSettleScales[1].x, L::kToolSettleScales[1].y),
                           scaleTo(L::kToolSettleSeconds, L::kToolSettleScales[2].x, L::kToolSettleScales[2].y)));
    }
}

void SpaView::startPulse(Sprite* tool) {
    tool->setOpacity(L::kEnabled);
    runAction(tool, repeatForever(sequence(easeBackOut(scaleTo(L::kPulseHalf, L::kPulseScale)),
                                           scaleTo(L::kPulseHalf, 1), delay(L::kPulseRest))));
}

void SpaView::WhichToolOpen(float) { startPulse(panelTool(toolStep_)); }

void SpaView::advanceGroup() {
    ++toolStep_;
    ++toolGroup_;
    ToolEnter(0);
    Scheduler::shared().scheduleOnce(this, kWhichToolOpenKey, [this](float dt) { WhichToolOpen(dt); },
                                     L::kNextToolOpenAfter);
}

void SpaView::park(Node* node) { node->setPosition(L::kParked); }

void SpaView::releaseTool(Sprite* tool, int opacity) {
    tool->setTag(L::kFreeTag);
    tool->setOpacity(opacity);
}

void SpaView::leaveAndOpenNext(bool nextGroup) {
    Sprite* tool = useTool(toolStep_);
    Sprite* panel = panelTool(toolStep_);
    runAction(tool, sequence(delay(L::kToolLeaveDelay), callFunc([] { audio().playEffect(L::kToolEntrySound); }),
                             moveTo(L::kToolLeaveMoveSeconds, {L::kToolLeaveX, tool->position().y}),
                             callFunc([this, panel, nextGroup] {
                                 panel->setVisible(true);
                                 stopAllActions(panel);
                                 stepCounter_ = 0;
                                 if (nextGroup) {
                                     advanceGroup();
                                 } else {
                                     ++toolStep_;
                                     WhichToolOpen(0);
                                 }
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
    if (toolStep_ == 1 || toolStep_ == 4) {
        face.push_back(character_);
        face.insert(face.end(), eyebrowHairs_.begin(), eyebrowHairs_.end());
        face.insert(face.end(), pimples_.begin(), pimples_.end());
        face.push_back(faceDirt_);
        face.push_back(noseDirt_);
        face.insert(face.end(), eyeDirt_.begin(), eyeDirt_.end());
    }
    SnapshotInto(*maskCanvas_, *this, face);
    if (toolStep_ == 1) faceMask(1)->setVisible(true);
    if (toolStep_ == 4) faceMask(2)->setVisible(true);
}

void SpaView::Tool_Complete_Particle(Vec2 position, bool celebrate) {
    if (celebrate) {
        audio().playEffect(L::kCheerSound);
        finalStars_->resetSystem();
        return;
    }
    audio().playEffect(L::kStepSound);
    toolCompleteBurst_->setPosition(position);
    toolCompleteBurst_->resetSystem();
    runAction(background_, sequence(delay(L::kPraiseDelay), callFunc([] {
                                        const int draw =
                                            Random::shared().intInRange(1, static_cast<int>(L::kPraiseVoices.size()));
                                        audio().playEffect(L::kPraiseVoices[draw - 1]);
                                    })));
}

void SpaView::Redirect(float) {
    whichLevel += 1;
    Director::shared().replaceScene(LoadingScreen::createScene(),
                                    Transition::tiledFadeFromTopRight(L::kRedirectTransitionSeconds));
}

void SpaView::onKeyReleased() { Spa_hint->ToggleExitPrompt(); }

// --- touches ----------------------------------------------------------------------------------

Sprite* SpaView::heldPanelTool() const {
    Sprite* tool = panelTool(toolStep_);
    return tool->tag() == L::kHeldTag ? tool : nullptr;
}

bool SpaView::onTouchBegan(Vec2 location) {
    if (isRunningAnyAction(background_)) return true;
    touchPoint_ = convertToNodeSpace(location);

    if (menuButton_->boundingBox().contains(touchPoint_) && menuButton_->opacity() == L::kEnabled) {
        TapSound();
        Scale_In_out(menuButton_, L::kButtonPulseDelay, 1);
        runAction(background_, sequence(delay(L::kMenuToggleDelay), callFunc([this] { onKeyReleased(); })));
    } else if (nextButton_->boundingBox().contains(touchPoint_) && nextButton_->opacity() == L::kEnabled &&
               nextButton_->isVisible()) {
        stopAllActions(nextButton_);
        TapSound();
        nextButton_->setOpacity(L::kUsed);
        Scale_In_out(nextButton_, L::kButtonPulseDelay, 1);
        Scheduler::shared().scheduleOnce(this, kRedirectKey, [this](float dt) { Redirect(dt); }, L::kRedirectAfter);
    } else {
        Sprite* tool = panelTool(toolStep_);
        if (tool->boundingBox().contains(touchPoint_) && tool->opacity() == L::kEnabled) pickTool(tool);
    }
    return true;
}

void SpaView::pickTool(Sprite* tool) {
    const L::Step& step = L::kSteps[toolStep_ - 1];
    TapSound();
    tool->setTag(L::kHeldTag);
    stopAllActions(tool);
    tool->setScale(1);
    probe_->setScale(1);
    // The boxes of eye pads, eye covers and the nose strip stay in the panel.
    if (toolStep_ < 9 || toolStep_ > 11) tool->setVisible(false);

    switch (toolStep_) {
        case 1:
        case 4:
            if (toolStep_ == 1) {
                tool->setImage(L::kOpenJarImage);
            } else {
                lidOverlay_->setVisible(false);
            }
            tool->setVisible(true);
            probe_->setScale(step.probeScale);
            if (!snapshotTaken_) {
                snapshotTaken_ = true;
                VisitMask();
            }
            lastStrokePoint_ = currentStrokePoint_ = touchPoint_;
            break;
        case 2:
        case 5:
        case 12:
        case 13:
            audio().playEffect(step.heldSound, true);
            break;
        case 3:
        case 6:
            probe_->setScale(step.probeScale);
            audio().playEffect(step.heldSound, true);
            break;
        case 8:
            for (int k = 1; k <= L::kPimpleCount; ++k) {
                if (pimple(k)->isVisible()) showMarkerOn(k, pimple(k));
            }
            break;
        case 9:
            padOverlay(padIndex_)->setVisible(false);
            for (int k = 1; k <= 2; ++k) {
                if (!eyePad(k)->isVisible()) showMarkerOn(k, eyePad(k));
            }
            break;
        case 10:
            for (int k = 1; k <= 2; ++k) {
                if (!eyeCover(k)->isVisible()) showMarkerOn(k, eyeCover(k));
            }
            break;
        case 11:
            showMarkerOn(1, noseStrip_);
            break;
        default:
            break;
    }
    useTool(toolStep_)->setPosition(touchPoint_);
}

void SpaView::onTouchMoved(Vec2 location) {
    if (isRunningAnyAction(background_)) return;
    touchPoint_ = convertToNodeSpace(location);
    if (!heldPanelTool()) return;
    const L::Step& step = L::kSteps[toolStep_ - 1];
    useTool(toolStep_)->setPosition(touchPoint_ + step.useToolOffset);

    switch (toolStep_) {
        case 1:
        case 4: rubCream(); break;
        case 2:
        case 5: shower(); break;
        case 3:
        case 6: towel(); break;
        case 7: tweezers(); break;
        case 8: popPimple(); break;
        case 9:
        case 10: placeEyeItem(); break;
        case 11: placeNoseStrip(); break;
        case 12:
        case 13: mist(); break;
        default: break;
    }
}

void SpaView::onTouchEnded(Vec2 location) {
    if (isRunningAnyAction(background_)) return;
    touchPoint_ = convertToNodeSpace(location);
    Sprite* tool = heldPanelTool();
    if (!tool) return;

    switch (toolStep_) {
        case 1:
            park(spongeBubbles_);
            tool->setImage(L::kSteps[0].panelImage);
            break;
        case 4:
            lidOverlay_->setVisible(true);
            park(spongeBubbles_);
            break;
        case 8:
        case 9:
        case 10:
        case 11: hideMarkers(6); break;
        case 2:
        case 3:
        case 5:
        case 6:
        case 12:
        case 13: audio().stopAllEffects(); break;
        default: break;
    }
    // The pad goes back into its box.
    if (toolStep_ == 9) padOverlay(padIndex_)->setVisible(true);

    tool->setTag(L::kFreeTag);
    tool->setVisible(true);
    startPulse(tool);
    park(useTool(toolStep_));
}
