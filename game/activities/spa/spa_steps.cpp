// What each of the spa's steps does while its tool is dragged, and how it completes.
#include "action/action.h"
#include "activities/spa/spa_layout.h"
#include "activities/spa/spa_view.h"
#include "audio/audio.h"
#include "common/effects.h"
#include "common/mask_painting.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = spa_layout;

namespace {

const std::string kOpenNextFrameKey = "WhichToolOpenNextFrame";

bool meets(const Node* probe, const Node* target) { return probe->boundingBox().intersects(target->boundingBox()); }

}  // namespace

void SpaView::rubCream() {
    const bool firstCream = toolStep_ == 1;
    const L::Step& step = L::kSteps[toolStep_ - 1];
    spongeBubbles_->setPosition(touchPoint_ + (firstCream ? L::kSpongeOffsetFirstCream : L::kSpongeOffsetFaceMask));
    probe_->setPosition(touchPoint_ + step.probeOffset);

    Brush brush;
    brush.image = L::kBrushImage;
    currentStrokePoint_ = touchPoint_;
    StampStroke(*maskCanvas_, *this, brush, firstCream ? L::kStampOffsetFirstCream : L::kStampOffsetFaceMask,
                lastStrokePoint_, currentStrokePoint_);

    // At most one rub sound per 1.25 s: the probe's own delay is the clock.
    if (meets(probe_, faceDirt_) && !isRunningAnyAction(probe_)) {
        runAction(probe_, delay(L::kRubSoundEvery));
        audio().playEffect(L::kRubSound);
    }

    if (!SweepCheckpoints(*probe_, checkpointNodes_, stepCounter_, L::kCreamThreshold)) return;
    Sprite* panel = panelTool(toolStep_);
    if (firstCream) panel->setImage(L::kSteps[0].panelImage);
    park(spongeBubbles_);
    RevealCanvas(*maskCanvas_);
    audio().stopAllEffects();
    releaseTool(panel, L::kDimmed);
    Tool_Complete_Particle(faceDirt_->position(), false);
    runAction(faceDirt_, fadeTo(1, 0));
    ResetCheckpoints(checkpointNodes_);
    stepCounter_ = 0;

    Sprite* tool = useTool(toolStep_);
    runAction(tool, sequence(moveTo(L::kCreamToolReturnSeconds, panel->position()), callFunc([this, firstCream] {
                                 if (!firstCream) lidOverlay_->setVisible(true);
                                 snapshotTaken_ = false;
                                 ++toolStep_;
                                 Scheduler::shared().scheduleOnce(
                                     this, kOpenNextFrameKey, [this](float dt) { WhichToolOpen(dt); }, 0);
                             }),
                             place(L::kParked)));
}

void SpaView::shower() {
    const L::Step& step = L::kSteps[toolStep_ - 1];
    probe_->setPosition(touchPoint_ + step.probeOffset);
    Sprite* mask = faceMask(toolStep_ == 2 ? 1 : 2);
    if (probe_->position().y >= L::kShowerMinProbeY) mask->setOpacity(mask->opacity() - L::kShowerFadePerEvent);
    if (mask->opacity() > L::kShowerDoneOpacity) return;

    mask->setOpacity(0);
    for (int k = 1; k <= L::kShownWaterDrops; ++k) waterDrop(k)->setVisible(true);
    audio().stopAllEffects();
    Tool_Complete_Particle(mask->position(), false);
    releaseTool(panelTool(toolStep_), L::kDimmed);
    leaveAndOpenNext(false);
}

void SpaView::towel() {
    const L::Step& step = L::kSteps[toolStep_ - 1];
    probe_->setPosition(touchPoint_ + step.probeOffset);
    for (Sprite* drop : waterDrops_) {
        if (drop->isVisible() && meets(probe_, drop)) {
            drop->setVisible(false);
            ++stepCounter_;
        }
    }
    if (stepCounter_ < L::kShownWaterDrops) return;

    audio().stopAllEffects();
    snapshotTaken_ = false;
    releaseTool(panelTool(toolStep_), L::kDimmed);
    park(useTool(toolStep_));
    Tool_Complete_Particle(faceMask(1)->position(), false);
    stepCounter_ = 0;
    advanceGroup();
}

void SpaView::tweezers() {
    const L::Step& step = L::kSteps[toolStep_ - 1];
    probe_->setPosition(touchPoint_ + step.probeOffset);
    Sprite* hair = nullptr;
    for (Sprite* candidate : eyebrowHairs_) {
        if (candidate->opacity() == L::kEnabled && meets(probe_, candidate)) {
            hair = candidate;
            break;
        }
    }
    if (!hair) return;

    audio().playEffect(L::kPluckSound);
    hair->setOpacity(L::kUsed);
    runAction(hair, sequence(spawn(moveBy(L::kHairFallSeconds, L::kHairFall), rotateBy(L::kHairFallSeconds, L::kHairTurn)),
                             hide()));
    if (++stepCounter_ < L::kEyebrowHairCount) return;

    audio().stopAllEffects();
    Tool_Complete_Particle(L::kHairStepBurst, false);
    releaseTool(panelTool(toolStep_), L::kDimmed);
    leaveAndOpenNext(false);
}

void SpaView::popPimple() {
    const L::Step& step = L::kSteps[toolStep_ - 1];
    probe_->setPosition(touchPoint_ + step.probeOffset);
    int popped = 0;
    for (int k = 1; k <= L::kPimpleCount && !popped; ++k) {
        if (pimple(k)->opacity() == L::kEnabled && meets(probe_, pimple(k))) popped = k;
    }
    if (!popped) return;

    Sprite* spot = pimple(popped);
    targetMarker(popped)->setVisible(false);
    pimpleBurst_->setPosition(spot->position());
    pimpleBurst_->resetSystem();
    audio().playEffect(L::kPluckSound);
    spot->setOpacity(L::kUsed);
    park(spot);
    if (++stepCounter_ < L::kPimpleCount) return;

    audio().stopAllEffects();
    Tool_Complete_Particle(L::kHairStepBurst, false);
    releaseTool(panelTool(toolStep_), L::kDimmed);
    leaveAndOpenNext(true);
}

void SpaView::placeEyeItem() {
    const L::Step& step = L::kSteps[toolStep_ - 1];
    probe_->setPosition(touchPoint_ + step.probeOffset);
    const bool pads = toolStep_ == 9;
    auto item = [&](int k) { return pads ? eyePad(k) : eyeCover(k); };
    Sprite* target = nullptr;
    for (int k = 1; k <= 2 && !target; ++k) {
        if (meets(probe_, item(k)) && item(k)->opacity() == L::kEnabled) target = item(k);
    }
    if (!target) return;

    hideMarkers(2);
    target->setVisible(true);
    target->setOpacity(L::kUsed);
    // The box stays enabled for the second item.
    releaseTool(panelTool(toolStep_), L::kEnabled);
    Tool_Complete_Particle(target->position(), false);
    park(useTool(toolStep_));
    if (++stepCounter_ == 1) {
        ++padIndex_;
        return;
    }
    stepCounter_ = 0;
    padIndex_ = 1;

    if (pads) {
        for (Sprite* dirt : eyeDirt_) runAction(dirt, fadeTo(L::kEyeDirtFadeSeconds, 0));
        ++toolStep_;
        WhichToolOpen(0);
        for (Sprite* pad : eyePads_) runAction(pad, sequence(delay(L::kPadFadeDelay), fadeTo(L::kPadFadeSeconds, 0)));
        return;
    }
    for (Sprite* cover : eyeCovers_) {
        runAction(cover, sequence(delay(L::kCoverLeaveDelay),
                                  spawn(rotateBy(L::kCoverLeaveSeconds, 0, L::kCoverTurnSkewY),
                                        moveBy(L::kCoverLeaveSeconds, L::kCoverFall), fadeTo(L::kCoverLeaveSeconds, 0))));
    }
    runAction(background_, sequence(delay(L::kCoverLeaveDelay), callFunc([this] {
                                        Tool_Complete_Particle(L::kCoverStepBurst, false);
                                        audio().playEffect(L::kPanelExitSound);
                                    }),
                                    delay(L::kCoverWaitAfterBurst), callFunc([this] {
                                        audio().playEffect(L::kPanelEntrySound);
                                        advanceGroup();
                                    })));
}

void SpaView::placeNoseStrip() {
    const L::Step& step = L::kSteps[toolStep_ - 1];
    probe_->setPosition(touchPoint_ + step.probeOffset);
    if (!meets(probe_, noseStrip_) || noseStrip_->isVisible()) return;

    park(targetMarker(1));
    noseStrip_->setVisible(true);
    Tool_Complete_Particle(noseStrip_->position(), false);
    Sprite* panel = panelTool(toolStep_);
    releaseTool(panel, L::kDimmed);
    panel->setVisible(true);
    park(useTool(toolStep_));
    runAction(noseDirt_, fadeTo(L::kNoseDirtFadeSeconds, 0));

    runAction(background_, sequence(delay(L::kStripWait), callFunc([this] {
                                        runAction(noseStrip_,
                                                  sequence(delay(L::kStripPeelDelay),
                                                           callFunc([] { audio().playEffect(L::kBandageSound); }),
                                                           spawn(rotateBy(L::kStripPeelSeconds, L::kStripPeelSkewX, 0),
                                                                 moveBy(L::kStripPeelSeconds, L::kStripPeelMove),
                                                                 fadeTo(L::kStripPeelSeconds, 0)),
                                                           callFunc([this] {
                                                               Tool_Complete_Particle(noseDirt_->position(), false);
                                                               ++toolStep_;
                                                               WhichToolOpen(0);
                                                           })));
                                    })));
}

void SpaView::mist() {
    if (useTool(toolStep_)->position().y >= L::kMistMinToolY) ++stepCounter_;
    if (stepCounter_ < L::kMistEvents) return;

    const bool spray = toolStep_ == L::kSprayStep;
    audio().stopAllEffects();
    Sprite* panel = panelTool(toolStep_);
    releaseTool(panel, L::kDimmed);
    panel->setVisible(true);
    park(useTool(toolStep_));
    Tool_Complete_Particle(L::kMistStepBurst, false);
    stepCounter_ = 0;
    if (spray) {
        runAction(background_, sequence(delay(L::kSprayWait), callFunc([this] {
                                            audio().playEffect(L::kPanelEntrySound);
                                            advanceGroup();
                                        })));
        return;
    }
    runAction(background_, sequence(delay(L::kSteamWait), callFunc([this] {
                                        Tool_Complete_Particle(L::kFinalStars.position, true);
                                        runAction(this, sequence(delay(L::kNextButtonAfter), callFunc([this] {
                                                                     nextButton_->setVisible(true);
                                                                     Scale_In_out(nextButton_, L::kButtonPulseDelay, -2);
                                                                 })));
                                    })));
}
