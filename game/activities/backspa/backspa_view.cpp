/*
 * Runs the back spa as a chain of rubbing, tapping and placing steps driven by touch. touchBegan
 * picks a tool, touchMoved uses it and touchEnded puts it back; currentTool_ holds the tray's tool
 * and popupTool_ the close-up's, with the tray's served first. Progress is stored largely in the
 * nodes: opacity tells whether a tool is ready, a checkpoint covered or a pimple sprayed, and tags
 * mark the next stone. A finished step locks its tool, unlocks the one that follows, if any, and
 * calls completeStep. The close-up is built only when its tool is tapped, so its nodes can't be
 * used before that.
 */
#include "activities/backspa/backspa_view.h"

#include <vector>

#include "action/action.h"
#include "action/sprite_actions.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/handedness.h"
#include "common/mask_painting.h"
#include "common/screen_kit.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = backspa_layout;

namespace {

const std::string kNextButtonKey = "ShowNextButton";


// Compares the two boxes as they are, each in its parent's space, so the nodes must share a parent
// or have parents whose spaces coincide. Visibility plays no part, which lets hidden marks and
// probes be tested.
bool meets(const Node* a, const Node* b) { return a->boundingBox().intersects(b->boundingBox()); }

// Filled by position, so the values must keep the order that ActivityFrame expects.
const ActivityFrame kFrame{
    2,
    &BackSpa_Hint,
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

std::unique_ptr<Scene> BackSpaView::createScene() { return activityScene<BackSpaView>(); }

BackSpaView::BackSpaView() : Activity(kFrame) { buildMainView(); }

// The back's nodes are stacked in the order they are added, with the mask on top, so these lines
// can't be reordered freely.
void BackSpaView::buildMainView() {
    background_ = addSprite(this, L::kBackground.image, L::kBackground.position);
    back_ = addSprite(this, L::kBack.image, L::kBack.position);
    dirt_ = addSprite(this, L::kDirt.image, L::kDirt.position);
    pimples_ = addSprite(this, L::kPimples.image, L::kPimples.position);
    mask_ = addSprite(this, L::kMask.image, L::kMask.position);
    mask_->setVisible(false);

    for (int i = 0; i < L::kToolCount; ++i) {
        panelTools_[i] =
            addSprite(this, log::format(L::kPanelToolImages, i + 1), forHand(L::kPanelTools[i].position),
                      L::kPanelToolZ);
        // Just the first tool starts ready. rubbingDone unlocks the towel and the close-up's
        // opener, and the closing of the close-up unlocks the stones.
        panelTools_[i]->setOpacity(L::kPanelTools[i].opacity);
    }
    for (int i = 0; i < L::kPieceCount; ++i) {
        backPieces_[i] = addSprite(this, log::format(L::kPieceImages, i + 1), L::kPieces[i], L::kPieceZ);
        // Opacity 0, not visibility, marks a place as empty; dragStone and the hints look for that
        // value.
        backPieces_[i]->setOpacity(0);
        backPieces_[i]->setTag(i == 0 ? L::kNextPieceTag : L::kLaterPieceTag);
    }
    for (int i = 0; i < 2; ++i) {
        useTools_[i] = addSprite(this, L::kUseToolImages[i], L::kUseToolStart, L::kUseToolZ);
        useTools_[i]->setVisible(false);
    }
    dragPiece_ = addSprite(this, L::kDragPiece.image, forHand(L::kDragPiece.position), L::kUseToolZ);
    dragPiece_->setVisible(false);

    // Added after the back's nodes, so that the baked look lies over them.
    auto canvas = Canvas::create(L::kCanvasWidth, L::kCanvasHeight);
    canvas->setPosition(L::kCanvasPosition);
    backCanvas_ = addChild(std::move(canvas), L::kCanvasZ);

    for (int i = 0; i < L::kCheckpointCount; ++i) {
        checkpoints_[i] = addSprite(this, L::kCheckpointImage, L::kCheckpoints[i], L::kCheckpointZ);
        checkpointNodes_[i] = checkpoints_[i];
    }
    // A probe: spray and removePimple move it to the tool's working point and test its box against
    // the pimples.
    pimpleHitArea_ = addSprite(this, L::kCheckpointImage, L::kParked, L::kHitAreaZ);
    brushDot_ = addSprite(this, L::kBrushDotImage, L::kParked, L::kBrushDotZ);
    brushDot_->setScale(L::kBrushScale.x, L::kBrushScale.y);
    // Also a probe. StampAt paints the strokes with the same image and scale, while this dot's box
    // finds the checkpoints.
    brushDot_->setVisible(false);

    auto burst = ParticleSystem::create(L::kPimpleBurst.image);
    burst->setPosition(L::kPimpleBurst.position);
    // Kept still until removePimple restarts it on a popped pimple.
    burst->stopSystem();
    pimpleBurst_ = addChild(std::move(burst), L::kPimpleBurstZ);
}

// Builds the close-up at scale 0; touchBegan then grows it to full size. After use it is shrunk,
// not removed, so pimplePopup_ stays set and the close-up can't be built twice.
void BackSpaView::PimplePopupCall() {
    auto layer = std::make_unique<Layer>();
    layer->setScale(0);
    pimplePopup_ = addChild(std::move(layer), L::kPopupZ);

    addSprite(pimplePopup_, L::kPopupBackground.image, L::kPopupBackground.position);
    addSprite(pimplePopup_, L::kPopupBack.image, L::kPopupBack.position);
    for (int i = 0; i < L::kPimpleCount; ++i) {
        popupPimples_[i] = addSprite(pimplePopup_, L::kPimpleImage, L::kPopupPimples[i]);
        popupPimples_[i]->setTag(L::kUntreatedTag);
    }
    for (int i = 0; i < L::kPopupToolCount; ++i) {
        popupTools_[i] =
            addSprite(pimplePopup_, log::format(L::kPopupToolImages, i + 1), forHand(L::kPopupTools[i].position),
                      L::kPopupToolZ);
        popupTools_[i]->setOpacity(L::kPopupTools[i].opacity);
    }
    for (int i = 0; i < L::kPopupToolCount; ++i) {
        popupUseTools_[i] =
            addSprite(pimplePopup_, log::format(L::kPopupUseToolImages, i + 1), L::kParked, L::kPopupUseToolZ);
        popupUseTools_[i]->setVisible(false);
    }
    popupUseTools_[L::kFlippedPopupUseTool - 1]->setFlippedY(true);

    auto spray = ParticleSystem::create(L::kSpray.image);
    spray->setPosition(L::kSpray.position);
    spray->setRotation(L::kSprayRotation);
    // As a child of the held spray, the particles move with it, and their position is in its
    // space, not the close-up's.
    popupUseTools_[0]->addChild(std::move(spray), L::kSprayZ);

    for (int i = 0; i < L::kPimpleCount; ++i) {
        // The ice and the plaster left on a pimple use the held tools' own images. Index i means
        // the same pimple in both arrays and in popupPimples_.
        tool3Marks_[i] = addSprite(pimplePopup_, log::format(L::kPopupUseToolImages, 3), L::kTool3Marks[i], L::kMarkZ);
        tool3Marks_[i]->setVisible(false);
        tool4Marks_[i] = addSprite(pimplePopup_, log::format(L::kPopupUseToolImages, 4), L::kTool4Marks[i], L::kMarkZ);
        tool4Marks_[i]->setVisible(false);
    }
}

// The scale alone isn't enough: easeBackOut swings past 1 while opening, and during the 2.5 second
// wait before closing the scale is still 1. Requiring that no action runs keeps the tools off in
// both cases.
bool BackSpaView::popupOpen() const {
    return pimplePopup_ && pimplePopup_->scaleX() == 1 && pimplePopup_->scaleY() == 1 &&
           !isRunningAnyAction(pimplePopup_);
}

// --- the bakes ---------------------------------------------------------------------------

void BackSpaView::VisitMethod() {
    // The picture of these nodes, drawn back to front, lies over the real ones. The mask is left
    // out of it and switched on underneath, so it shows through wherever the cream rubs the
    // picture away.
    Node* look[] = {background_, back_, dirt_, pimples_};
    SnapshotOnto(*backCanvas_, *this, look);
    mask_->setVisible(true);
}

void BackSpaView::VisitMethod2() {
    // The cream's completion cleared the canvas; the towel wipes dirt and mask off it.
    Node* look[] = {dirt_, mask_};
    // This picture holds just dirt and mask. Their nodes are hidden once it is drawn, so that
    // rubbing it away bares the back and its pimples and not the same dirt again.
    SnapshotOnto(*backCanvas_, *this, look);
    dirt_->setVisible(false);
    mask_->setVisible(false);
}

// --- feedback ------------------------------------------------------------------------------

void BackSpaView::ShowHint(int tool) {
    // Only the stones get a ring. Laid stones are opaque, so the first transparent piece is the
    // next place to fill.
    if (tool != kStones) return;
    hint()->HideRound1();
    for (Sprite* piece : backPieces_) {
        if (piece->opacity() == 0) {
            hint()->Round1Indi1(onScreen(piece->position()), 0.0f, L::kRingRepeat);
            return;
        }
    }
}

// Where the finger must go for the tool's working point to land on `target`.
std::optional<HintDrag> BackSpaView::idleHint() const {
    // A tool that is sliding or hidden while in use gives no hint, since the hint starts from
    // where the tool rests.
    auto waiting = [](const Sprite* tool) {
        return tool->isVisible() && tool->opacity() == kEnabled && !isRunningAnyAction(tool);
    };
    if (pimplePopup_ && isRunningAnyAction(pimplePopup_)) return std::nullopt;  // opening or closing
    if (popupOpen()) {
        // Finishing one of these tools locks it and readies the next, so at most one is waiting.
        // With none waiting, as while the ice lies on a pimple, there is no hint at all rather
        // than one for the tray beneath.
        for (int n = 1; n <= L::kPopupToolCount; ++n) {
            const Sprite* tool = popupTool(n);
            if (!waiting(tool)) continue;
            for (int k = 1; k <= L::kPimpleCount; ++k) {
                const Sprite* pimple = popupPimple(k);
                switch (n) {
                    case 1:
                        // The working point is the finger plus the reach, so the finger's goal is
                        // the pimple minus it: for the first pimple {288, 716} - {50, 160} = {238,
                        // 556}.
                        if (pimple->opacity() == kEnabled)
                            return HintDrag{inLayer(tool), inLayer(pimple) - L::kSprayReach};
                        break;
                    case 2:
                        if (pimple->opacity() == L::kSprayedOpacity)
                            return HintDrag{inLayer(tool), inLayer(pimple) - L::kRemoverReach};
                        break;
                    case 3:
                        if (pimple->tag() == L::kUntreatedTag)
                            return HintDrag{inLayer(tool), inLayer(pimple) - L::kUseToolOffset};
                        break;
                    default:
                        // Aims at the mark, because that is what placePlaster tests; a placed
                        // plaster no longer has kEnabled.
                        if (tool4Mark(k)->opacity() == kEnabled)
                            return HintDrag{inLayer(tool), inLayer(tool4Mark(k)) - L::kUseToolOffset};
                        break;
                }
            }
        }
        return std::nullopt;
    }
    for (int n = 1; n <= L::kToolCount; ++n) {
        const Sprite* tool = panelTool(n);
        if (!waiting(tool)) continue;
        switch (n) {
            // Leads the finger to where the stamp falls on the mask's middle: {384, 414} - {-60,
            // -100} = {444, 514}.
            case kCream: return HintDrag{tool->position(), mask_->position() - L::kCreamRub.stampOffset};
            case kTowel: return HintDrag{tool->position(), mask_->position() - L::kTowelRub.stampOffset};
            case kPimplePopup: return HintDrag::tapOn(middleInLayer(tool));
            default:
                // The tag alone would not do, as laid stones keep it.
                for (const Sprite* piece : backPieces_) {
                    if (piece->opacity() == 0 && piece->tag() == L::kNextPieceTag)
                        return HintDrag{tool->position(), piece->position() - L::kUseToolOffset};
                }
                return std::nullopt;
        }
    }
    return std::nullopt;
}

void BackSpaView::Tap_Sound() { audio().playEffect(L::kTapSound); }

// Steps finish in a fixed order: cream, towel, the four close-up tools, stones. The step is
// reported before the counter moves, so stepCompleted gets the one just done; the counter stops at
// kStepCount.
void BackSpaView::completeStep() {
    stepCompleted(step_);
    if (step_ < kStepCount) ++step_;
}

// --- touches ---------------------------------------------------------------------------------

void BackSpaView::touchBegan(Vec2 point) {
    // Hit tests take the world point, while the layer's nodes are placed with the layer's own
    // point.
    const Vec2 world = onScreen(point);
    // The loop goes on after a hit, so of two ready tools under the finger the higher number wins.
    // With the opener's number in currentTool_, touchMoved and touchEnded fall to their default
    // case, which leaves the touch to the close-up's tools.
    for (int n = 1; n <= L::kToolCount; ++n) {
        Sprite* tool = panelTool(n);
        if (!hitTest(tool, world) || tool->opacity() != kEnabled) continue;
        Tap_Sound();
        currentTool_ = n;
        ShowHint(n);
        // The towel is ready only after the cream's rub has cleared the canvas, which this bake
        // relies on.
        if (n == kTowel && !towelBaked_) {
            VisitMethod2();
            towelBaked_ = true;
        }
        if (n == kCream) {
            useTool(1)->setPosition(point + heldOffsetForHand(L::kUseToolOffset));
            useTool(1)->setVisible(true);
            // Once only: the cream can be put down and picked up again, and another bake would
            // paint the bare look back over the strokes already made.
            if (!creamBaked_) {
                VisitMethod();
                creamBaked_ = true;
            }
        }
    }
    Sprite* popupOpener = panelTool(kPimplePopup);
    if (!pimplePopup_ && hitTest(popupOpener, world) && popupOpener->opacity() == kEnabled &&
        popupOpener->isVisible()) {
        popupOpener->setOpacity(kUsed);
        PimplePopupCall();
        runAction(pimplePopup_, easeBackOut(scaleTo(L::kPopupOpenSeconds, 1)));
        // The tap that opened the close-up must not also pick its first tool.
        return;
    }
    // No tool can be picked while the close-up is growing, waiting to close or shrunk away.
    if (!popupOpen()) return;
    for (int n = 1; n <= L::kPopupToolCount; ++n) {
        Sprite* tool = popupTool(n);
        // Tool 3 stays hidden until its ice has left, so the visibility test keeps a second cube
        // from being taken meanwhile.
        if (hitTest(tool, world) && tool->opacity() == kEnabled && tool->isVisible()) {
            Tap_Sound();
            popupTool_ = n;
        }
    }
}

void BackSpaView::touchMoved(Vec2 point) {
    switch (currentTool_) {
        case kCream:
            useTool(1)->setPosition(point + heldOffsetForHand(L::kCreamToolOffset));
            useTool(1)->setVisible(true);
            // Must come last: the rub may complete the step and hide the held tool, and showing it
            // after that would leave it on the screen.
            rub(point, L::kCreamRub);
            return;
        case kTowel:
            panelTool(kTowel)->setVisible(false);
            useTool(2)->setPosition(point + L::kUseToolOffset);
            useTool(2)->setVisible(true);
            rub(point, L::kTowelRub);
            return;
        case kStones: dragStone(point); return;
        default: break;
    }
    if (popupTool_ != 0) usePopupTool(point);
}

// Puts the tool back but keeps the progress: the counts and the canvas stay, so a step may take
// many strokes. When a finished step or a placement has already cleared the tool's number, the
// release changes nothing.
void BackSpaView::touchEnded(Vec2) {
    switch (currentTool_) {
        case kStones:
            dragPiece_->setVisible(false);
            currentTool_ = kNoTool;
            hint()->HideRound1();
            return;
        case kTowel:
            panelTool(kTowel)->setVisible(true);
            useTool(2)->setVisible(false);
            currentTool_ = kNoTool;
            return;
        case kCream:
            useTool(1)->setVisible(false);
            currentTool_ = kNoTool;
            return;
        default: break;
    }
    if (popupTool_ != 0) {
        popupTool(popupTool_)->setVisible(true);
        popupUseTool(popupTool_)->setVisible(false);
        popupTool_ = 0;
    }
}

// --- rubbing -----------------------------------------------------------------------------------

Vec2 BackSpaView::stampOffset(int tool) {
    // The stamps keep their place on the held image, which sits mirrored for a left hand.
    if (tool == kCream) return withHeldImage(L::kCreamRub.stampOffset, L::kCreamToolOffset);
    return withHeldImage(L::kTowelRub.stampOffset, L::kUseToolOffset);
}

// For a left hand the tools leave the other way, by {1200, 0}.
Vec2 BackSpaView::toolsLeave() { return {isLeftHanded() ? -L::kToolsLeave.x : L::kToolsLeave.x, L::kToolsLeave.y}; }

void BackSpaView::rub(Vec2 point, const L::Rub& rub) {
    // The rub is told apart by address, so the caller must pass kCreamRub itself; a copy would
    // count as the towel's.
    const Vec2 offset = stampOffset(&rub == &L::kCreamRub ? kCream : kTowel);
    const std::vector<Vec2> stamps = strokeTowardPrevious(point, previousTouchPoint(), offset,
                                                          {rub.minDistance, rub.minDistanceDraws});
    // A move too short to stamp covers nothing: the dot stays where the last stamp was,
    // which may be the other tool's.
    if (stamps.empty()) return;
    Brush brush;
    brush.image = L::kBrushDotImage;
    brush.scaleX = L::kBrushScale.x;
    brush.scaleY = L::kBrushScale.y;
    brush.rotation = L::kBrushRotation;
    StampAt(*backCanvas_, *this, brush, stamps);
    // The whole stroke is painted, but checkpoints are tested at its last stamp only.
    brushDot_->setPosition(stamps.back());

    for (Node* checkpoint : checkpointNodes_) {
        // Covering changes the opacity, so a checkpoint counts once per rub however often the dot
        // returns to it.
        if (checkpoint->opacity() != kCheckpointUntouched || !meets(brushDot_, checkpoint)) continue;
        checkpoint->setOpacity(kCheckpointCovered);
        ++coverCount_;
        // The delay action on the background is just a timer: while its half second runs, further
        // checkpoints make no sound.
        if (!isRunningAnyAction(background_)) {
            audio().playEffect(rub.sound);
            runAction(background_, delay(L::kRubSoundEvery));
        }
    }
    // One move can cover several checkpoints and take the count past the threshold, say from 24 to
    // 26, so the test can't be for equality.
    if (coverCount_ >= L::kRubThreshold) rubbingDone();
}

void BackSpaView::rubbingDone() {
    // Kept aside because currentTool_ is cleared below. Clearing it makes the rest of this touch
    // do nothing, as the finger may still be down.
    const int tool = currentTool_;
    coverCount_ = 0;
    RevealCanvas(*backCanvas_);
    currentTool_ = kNoTool;
    hint()->Particle(onScreen(mask_->position()), L::kBurstDelay, false);
    if (tool == kCream) {
        useTool(1)->setVisible(false);
        panelTool(kCream)->setOpacity(kUsed);
        panelTool(kTowel)->setOpacity(kEnabled);
        // The towel is counted on the same checkpoints, so they must be untouched again before it
        // starts.
        ResetCheckpoints(checkpointNodes_);
    } else {
        panelTool(kTowel)->setVisible(true);
        useTool(2)->setVisible(false);
        panelTool(kTowel)->setOpacity(kUsed);
        panelTool(kPimplePopup)->setOpacity(kEnabled);
        // The close-up opens at the next tap: its images are made ready meanwhile.
        closeUpAhead_.start(this, {"back spa close-up"});
        for (int n : {kCream, kTowel}) {
            runAction(panelTool(n), sequence(delay(L::kToolsLeaveDelay), moveBy(L::kToolsLeaveSeconds, toolsLeave())));
        }
        runAction(panelTool(kPimplePopup),
                  sequence(delay(L::kToolsLeaveDelay), moveTo(L::kToolsLeaveSeconds, forHand(L::kTool3Arrives))));
        // The stones slide in already here but stay locked until the close-up has shut.
        runAction(panelTool(kStones),
                  sequence(delay(L::kToolsLeaveDelay), moveTo(L::kToolsLeaveSeconds, forHand(L::kTool4Arrives))));
    }
    completeStep();
}

// --- the close-up's tools ------------------------------------------------------------------------

void BackSpaView::usePopupTool(Vec2 point) {
    const Vec2 inPopup = pimplePopup_->convertToNodeSpace(onScreen(point));
    popupTool(popupTool_)->setVisible(false);
    Sprite* use = popupUseTool(popupTool_);
    // Placed before the switch because coolPimple and placePlaster test this image's box; spray
    // and removePimple work from the finger's point instead.
    use->setPosition(inPopup + L::kUseToolOffset);
    use->setVisible(true);
    switch (popupTool_) {
        case 1: spray(point); break;
        case 2: removePimple(point); break;
        case 3: coolPimple(); break;
        default: placePlaster(); break;
    }
}

// Serves tools 1 and 2. It needs a tool n + 1, which the plaster lacks, and it shows the tool
// again at once, which the ice has to delay.
void BackSpaView::popupToolDone(int n) {
    popupTool(n)->setVisible(true);
    popupUseTool(n)->setVisible(false);
    popupTool(n)->setOpacity(kUsed);
    popupTool(n + 1)->setOpacity(kEnabled);
    popupTool_ = 0;
    completeStep();
}

void BackSpaView::spray(Vec2 point) {
    // The hit area lives in the layer; the close-up's space is the same once it is open.
    pimpleHitArea_->setPosition(point + L::kSprayReach);
    for (Sprite* pimple : popupPimples_) {
        // Spraying lowers the opacity to 254, so a pimple counts once, and removePimple accepts
        // just that value.
        if (pimple->opacity() != kEnabled || !meets(pimpleHitArea_, pimple)) continue;
        hint()->Particle(onScreen(pimple->position()), L::kBurstDelay, false);
        pimple->setOpacity(L::kSprayedOpacity);
        if (++popupCounts_[0] == L::kPimpleCount) {
            popupToolDone(1);
            return;
        }
    }
}

void BackSpaView::removePimple(Vec2 point) {
    // Half the size asks for a closer aim than the spray. The probe keeps this scale, which no
    // longer matters to spray, whose tool is locked by now.
    pimpleHitArea_->setScale(L::kRemoverReachScale);
    pimpleHitArea_->setPosition(point + L::kRemoverReach);
    for (Sprite* pimple : popupPimples_) {
        if (pimple->opacity() != L::kSprayedOpacity || !meets(pimpleHitArea_, pimple)) continue;
        pimple->setOpacity(L::kPoppedOpacity);
        pimple->setImage(L::kPoppedPimpleImage);
        audio().playEffect(L::kPimpleRemoveSound);
        // The burst is a child of the layer, yet the pimple's position fits, because the open
        // close-up shares the layer's space.
        pimpleBurst_->setPosition(pimple->position());
        pimpleBurst_->resetSystem();
        if (++popupCounts_[1] == L::kPimpleCount) {
            popupToolDone(2);
            return;
        }
    }
}

// Lays one cube per touch: the first untreated pimple it meets gets it, and clearing popupTool_
// ends the hold. The next cube needs a new pick once tool 3 shows again, 2.5 + 0.4 = 2.9 seconds
// later.
void BackSpaView::coolPimple() {
    Sprite* use = popupUseTool(3);
    for (int k = 0; k < L::kPimpleCount; ++k) {
        Sprite* pimple = popupPimples_[k];
        if (pimple->tag() != L::kUntreatedTag || !meets(use, pimple)) continue;
        hint()->Particle(onScreen(pimple->position()), L::kBurstDelay, false);
        pimple->setTag(L::kCooledTag);
        use->setVisible(false);
        use->setPosition(L::kHintParked);

        Sprite* ice = tool3Marks_[k];
        ice->setVisible(true);
        // Two actions run on the cube side by side without clashing, as this one changes the scale
        // and the next one the position.
        runAction(ice, repeat(sequence(scaleTo(L::kCoolPulseHalf, L::kCoolPulseScale), scaleTo(L::kCoolPulseHalf, 1)),
                              L::kCoolPulses));
        Sprite* opener = popupTool(3);
        runAction(ice, sequence(delay(L::kIceLeaveDelay), moveBy(L::kIceLeaveSeconds, L::kIceLeave),
                                callFunc([opener] { opener->setVisible(true); })));
        runAction(pimple, sequence(delay(L::kCooledAfter), callFunc([pimple] {
                                       pimple->setImage(L::kPimpleImage);
                                       pimple->setOpacity(L::kCooledOpacity);
                                   })));
        popupTool_ = 0;
        if (++popupCounts_[2] == L::kPimpleCount) {
            // popupToolDone would show tool 3 at once. Here it stays hidden, slides out between 2
            // and 2.5 seconds, and turns visible at 2.9, when it is already off the screen.
            popupTool(3)->setOpacity(kUsed);
            popupTool(4)->setOpacity(kEnabled);
            for (int n = 1; n <= 3; ++n) {
                runAction(popupTool(n),
                          sequence(delay(L::kPopupToolsLeaveDelay), moveBy(L::kToolsLeaveSeconds, toolsLeave())));
            }
            runAction(popupTool(4), sequence(delay(L::kPopupToolsLeaveDelay),
                                             moveTo(L::kToolsLeaveSeconds, forHand(L::kPopupTool4Arrives))));
            completeStep();
        }
        return;
    }
}

void BackSpaView::placePlaster() {
    Sprite* use = popupUseTool(4);
    for (int k = 0; k < L::kPimpleCount; ++k) {
        Sprite* plaster = tool4Marks_[k];
        // The mark is still invisible here; its box and its full opacity are enough to tell an
        // unused place.
        if (plaster->opacity() != kEnabled || !meets(use, plaster)) continue;
        Sprite* pimple = popupPimples_[k];
        // Unlike the ice, this tool is back at once, so the next plaster can be picked without a
        // wait.
        popupTool(4)->setVisible(true);
        plaster->setOpacity(kUsed);
        plaster->setVisible(true);
        use->setVisible(false);
        use->setPosition(L::kHintParked);
        hint()->Particle(onScreen(pimple->position()), L::kBurstDelay, false);
        for (Sprite* fading : {plaster, pimple}) {
            runAction(fading, sequence(delay(L::kPlasterFadeDelay), fadeTo(L::kPlasterFadeSeconds, 0)));
        }
        popupTool_ = 0;
        if (++popupCounts_[3] == L::kPimpleCount) {
            // Done while the close-up still covers the main view, so the pimples are gone when it
            // shrinks.
            pimples_->setVisible(false);
            popupTool(4)->setOpacity(kUsed);
            Sprite* stones = panelTool(kStones);
            // From here on popupOpen is false, first because an action runs and then because the
            // scale is 0. The stones are unlocked last, after 2.5 + 0.3 = 2.8 seconds, so they
            // can't be picked while the close-up is in front.
            runAction(pimplePopup_, sequence(delay(L::kPopupCloseDelay),
                                             easeBackOut(scaleTo(L::kPopupCloseSeconds, 0)),
                                             callFunc([stones] { stones->setOpacity(kEnabled); })));
            completeStep();
        }
        return;
    }
}

// --- the stones ----------------------------------------------------------------------------------------

void BackSpaView::dragStone(Vec2 point) {
    dragPiece_->setPosition(point + L::kUseToolOffset);
    dragPiece_->setVisible(true);
    for (int k = 1; k <= L::kPieceCount; ++k) {
        Sprite* piece = backPiece(k);
        // Only the next place in order takes the stone; over any other the drag simply goes on.
        if (!meets(dragPiece_, piece) || piece->opacity() != 0 || piece->tag() != L::kNextPieceTag) continue;
        audio().playEffect(L::kPieceSound);
        dragPiece_->setVisible(false);
        piece->setOpacity(kEnabled);
        currentTool_ = kNoTool;
        hint()->Particle(onScreen(piece->position()), L::kBurstDelay, false);
        hint()->HideRound1();
        ++placedCount_;
        if (k < L::kPieceCount) {
            backPiece(k + 1)->setTag(L::kNextPieceTag);
            // One node serves for all the stones, so it takes on the next look after each: with k
            // = 1 laid it becomes piece 2.
            dragPiece_->setImage(log::format(L::kPieceImages, k + 1));
        }
        if (placedCount_ == L::kPieceCount) {
            panelTool(kStones)->setOpacity(kUsed);
            for (Sprite* stone : backPieces_) {
                runAction(stone, sequence(delay(L::kStonesFadeDelay), fadeTo(L::kStonesFadeSeconds, 0)));
            }
            hint()->Particle(onScreen(L::kEndingStars), L::kEndingStarsDelay, true);
            completeStep();
            // The button comes after 4 seconds, halfway through the stones' fade, which runs from
            // 3 to 5.
            Scheduler::shared().scheduleOnce(this, kNextButtonKey, [this](float) { ShowNextButton(); },
                                             L::kNextButtonAfter);
        }
        return;
    }
}

// Left out of the camera's picture of the finished look.
std::vector<Node*> BackSpaView::panelsOfLook() const {
    // The iterator pair turns the sprites into Node pointers; the vector doesn't own them.
    return {panelTools_.begin(), panelTools_.end()};
}
