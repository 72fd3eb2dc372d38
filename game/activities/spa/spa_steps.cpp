// What each kind of the spa's steps does while its tool is dragged, and how it completes.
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

// The boxes are compared as they stand, with no conversion between parents. That works because the
// probe and the targets passed here are all added directly to the view.
bool meets(const Node* probe, const Node* target) { return probe->boundingBox().intersects(target->boundingBox()); }

}  // namespace

// Runs for each drag event of a Cream step. It stamps a stroke between the last and current
// points, then lets the probe sweep the checkpoints, and the sweep alone decides when the step is
// done, not how much of the canvas was painted.
void SpaView::rubCream() {
    const L::Step& row = step();
    const bool firstCream = row.faceMask == 1;
    spongeBubbles_->setPosition(touchPoint_ + (firstCream ? L::kSpongeOffsetFirstCream : L::kSpongeOffsetFaceMask));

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

    int rubbed = steps_.progress();
    const bool done = SweepCheckpoints(*probe_, checkpointNodes_, rubbed, row.threshold);
    // Stored before the early return, so checkpoints already swept still count when the finger
    // lifts and a new drag begins.
    steps_.setProgress(rubbed);
    if (!done) return;

    // Puts back what pickTool() changed, as touchEnded() does for an unfinished drag, because the
    // step ends here while the finger is still down.
    Sprite* panel = panelTool(toolStep());
    if (firstCream) panel->setImage(row.panelImage);
    park(spongeBubbles_);
    RevealCanvas(*maskCanvas_);
    audio().stopAllEffects();
    releaseTool(L::kDimmed, true);
    Tool_Complete_Particle(faceDirt_->position(), false);
    // The dirt only fades. Its box goes on serving as the area where rubbing makes a sound, since
    // meets() ignores opacity.
    runAction(faceDirt_, fadeTo(1, 0));
    ResetCheckpoints(checkpointNodes_);

    Sprite* tool = useTool(toolStep());
    dragged_.drop(false);
    // The step moves on only after the tool is back at its panel place. Clearing snapshotTaken_
    // makes the next Cream pickup take a new picture. This path calls steps_.next() itself and
    // does not look at endsGroup, so it brings in no new tool group.
    runAction(tool, sequence(moveTo(L::kCreamToolReturnSeconds, panel->position()), callFunc([this, firstCream] {
                                 if (!firstCream) lidOverlay_->setVisible(true);
                                 snapshotTaken_ = false;
                                 steps_.next();
                                 Scheduler::shared().scheduleOnce(
                                     this, kOpenNextFrameKey, [this](float dt) { WhichToolOpen(dt); }, 0);
                             }),
                             place(L::kParked)));
}

void SpaView::shower() {
    Sprite* mask = faceMask(step().faceMask);
    // The mask loses a fixed amount per drag event, not per second, and only while the probe is
    // high enough. Holding the shower still washes nothing off.
    if (probe_->position().y >= L::kShowerMinProbeY) mask->setOpacity(mask->opacity() - L::kShowerFadePerEvent);
    if (mask->opacity() > L::kShowerDoneOpacity) return;

    // The fade stops at kShowerDoneOpacity, which may leave a faint rest of the mask, so the
    // opacity is set to zero outright. The drops shown next are what towel() wipes away, so the
    // towel row's threshold must not exceed kShownWaterDrops.
    mask->setOpacity(0);
    for (int k = 1; k <= L::kShownWaterDrops; ++k) waterDrop(k)->setVisible(true);
    audio().stopAllEffects();
    Tool_Complete_Particle(mask->position(), false);
    releaseTool(L::kDimmed, true);
    leaveAndOpenNext();
}

void SpaView::towel() {
    int wiped = steps_.progress();
    for (Sprite* drop : waterDrops_) {
        // Drops that were never shown or are already wiped are passed over, so each drop counts
        // once. One event can wipe several drops if the probe covers them together.
        if (drop->isVisible() && meets(probe_, drop)) {
            drop->setVisible(false);
            ++wiped;
        }
    }
    steps_.setProgress(wiped);
    if (wiped < step().threshold) return;

    audio().stopAllEffects();
    snapshotTaken_ = false;
    releaseTool(L::kDimmed, true);
    dragged_.drop();
    // Both face masks stand at the same position, so the first one marks the face here whichever
    // mask was washed off.
    Tool_Complete_Particle(faceMask(1)->position(), false);
    openNextStep();
}

void SpaView::tweezers() {
    // Hair numbers start at 1 and 0 means the probe met none. At most one hair is plucked per drag
    // event, even when the probe covers several.
    const int hair = hairs_.firstMet(*probe_);
    if (!hair) return;

    audio().playEffect(L::kPluckSound);
    hairs_.use(hair);
    runAction(hairs_.at(hair), sequence(spawn(moveBy(L::kHairFallSeconds, L::kHairFall),
                                              rotateBy(L::kHairFallSeconds, L::kHairTurn)),
                                        hide()));
    if (!steps_.advanceProgress()) return;

    audio().stopAllEffects();
    Tool_Complete_Particle(L::kHairStepBurst, false);
    // The tool is released while toolStep() still names this step. leaveAndOpenNext() moves on to
    // the next one later, when the tool has left.
    releaseTool(L::kDimmed, true);
    leaveAndOpenNext();
}

void SpaView::popPimple() {
    const int popped = pimpleTargets_.firstMet(*probe_);
    if (!popped) return;

    Sprite* spot = pimple(popped);
    // Marker k was put on pimple k by pickTool(), so the same number finds the ring to hide.
    targetMarker(popped)->setVisible(false);
    // The burst must take the position before park() below moves the pimple away, or it would go
    // off at the parking place.
    pimpleBurst_->setPosition(spot->position());
    pimpleBurst_->resetSystem();
    audio().playEffect(L::kPluckSound);
    pimpleTargets_.use(popped);
    park(spot);
    if (!steps_.advanceProgress()) return;

    audio().stopAllEffects();
    Tool_Complete_Particle(L::kHairStepBurst, false);
    releaseTool(L::kDimmed, true);
    leaveAndOpenNext();
}

void SpaView::placeEyeItem() {
    const bool pads = step().kind == L::StepKind::EyePads;
    TargetList& items = pads ? padTargets_ : coverTargets_;
    const int placed = items.firstMet(*probe_);
    if (!placed) return;

    Sprite* target = pads ? eyePad(placed) : eyeCover(placed);
    // Both rings go, since this drag is over. The next pickup puts a ring back on the eye that is
    // still empty.
    hideMarkers(2);
    target->setVisible(true);
    items.use(placed);
    Tool_Complete_Particle(target->position(), false);
    dragged_.drop();
    // The box stays enabled for the second item, pulsing again as it waits to be picked.
    if (!steps_.advanceProgress()) {
        releaseTool(L::kEnabled, false);
        // Selects which pad leaves the box at the next pickup: the first drag hides overlay 1,
        // then padIndex_ becomes 2 and the second drag hides overlay 2. It returns to 1 once both
        // items are placed.
        ++padIndex_;
        return;
    }
    releaseTool(L::kEnabled, true);
    panel_.stopPulse(toolStep());  // both items are on: the box waits for nothing more
    padIndex_ = 1;

    if (pads) {
        for (Sprite* dirt : eyeDirt_) runAction(dirt, fadeTo(L::kEyeDirtFadeSeconds, 0));
        // The next step opens at once, while the pads are still waiting to fade. Their fade
        // changes no step state, so the two can overlap.
        openNextStep();
        for (Sprite* pad : eyePads_) runAction(pad, sequence(delay(L::kPadFadeDelay), fadeTo(L::kPadFadeSeconds, 0)));
        return;
    }
    for (Sprite* cover : eyeCovers_) {
        runAction(cover, sequence(delay(L::kCoverLeaveDelay),
                                  spawn(rotateBy(L::kCoverLeaveSeconds, 0, L::kCoverTurnSkewY),
                                        moveBy(L::kCoverLeaveSeconds, L::kCoverFall), fadeTo(L::kCoverLeaveSeconds, 0))));
    }
    // This sequence runs beside the covers' own actions and starts with the same delay, so the
    // burst and sound come just as the covers begin to leave. The next step waits a further
    // kCoverWaitAfterBurst.
    runAction(background_, sequence(delay(L::kCoverLeaveDelay), callFunc([this] {
                                        Tool_Complete_Particle(L::kCoverStepBurst, false);
                                        audio().playEffect(L::kPanelExitSound);
                                    }),
                                    delay(L::kCoverWaitAfterBurst), callFunc([this] {
                                        audio().playEffect(L::kPanelEntrySound);
                                        openNextStep();
                                    })));
}

void SpaView::placeNoseStrip() {
    // The strip is its own target: hidden but already in place. Once visible it counts as placed,
    // and this check keeps the ending below from starting twice.
    if (!meets(probe_, noseStrip_) || noseStrip_->isVisible()) return;

    park(targetMarker(1));
    noseStrip_->setVisible(true);
    Tool_Complete_Particle(noseStrip_->position(), false);
    releaseTool(L::kDimmed, true);
    panelTool(toolStep())->setVisible(true);
    dragged_.drop();
    runAction(noseDirt_, fadeTo(L::kNoseDirtFadeSeconds, 0));

    // The next step opens after kStripWait, kStripPeelDelay and kStripPeelSeconds together. The
    // first wait runs on background_ and the rest on the strip itself, whose turn, move and fade
    // share one duration.
    runAction(background_, sequence(delay(L::kStripWait), callFunc([this] {
                                        runAction(noseStrip_,
                                                  sequence(delay(L::kStripPeelDelay),
                                                           callFunc([] { audio().playEffect(L::kBandageSound); }),
                                                           spawn(rotateBy(L::kStripPeelSeconds, L::kStripPeelSkewX, 0),
                                                                 moveBy(L::kStripPeelSeconds, L::kStripPeelMove),
                                                                 fadeTo(L::kStripPeelSeconds, 0)),
                                                           callFunc([this] {
                                                               Tool_Complete_Particle(noseDirt_->position(), false);
                                                               openNextStep();
                                                           })));
                                    })));
}

void SpaView::mist() {
    // Progress here counts drag events with the tool held high enough, measured on the tool rather
    // than the probe. Lower events add nothing but lose nothing either.
    if (useTool(toolStep())->position().y >= L::kMistMinToolY) steps_.advanceProgress();
    if (steps_.progress() < step().threshold) return;

    const bool last = steps_.isLast();
    audio().stopAllEffects();
    releaseTool(L::kDimmed, true);
    panelTool(toolStep())->setVisible(true);
    dragged_.drop();
    Tool_Complete_Particle(L::kMistStepBurst, false);
    // The last step has nothing to open, so it leads to the final stars and the Next button
    // instead of openNextStep().
    if (!last) {
        runAction(background_, sequence(delay(L::kSprayWait), callFunc([this] {
                                            audio().playEffect(L::kPanelEntrySound);
                                            openNextStep();
                                        })));
        return;
    }
    runAction(background_, sequence(delay(L::kSteamWait), callFunc([this] {
                                        Tool_Complete_Particle(L::kFinalStars.position, true);
                                        runAction(this, sequence(delay(L::kNextButtonAfter),
                                                                 callFunc([this] { ShowNextButton(); })));
                                    })));
}
