/*
 * Runs the jigsaw from the shuffled deal to the return to the hub. Each piece has three sprites: a
 * thumbnail in the tray, a copy that follows the finger and a hidden target at its home. A touch
 * swaps the thumbnail for the copy; letting go leads to placePiece, which reveals the target, or
 * to returnPiece, which brings the thumbnail back. Four placed pieces make OpenThumb deal the next
 * four, and the twelfth calls finish. Piece numbers run from 1 to 12, while pieceOrder_ holds
 * array indices from 0 to 11.
 */
#include "minigames/jigsaw/jigsaw_view10.h"

#include "action/action.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/hand_indication.h"
#include "common/screen_kit.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/jigsaw/jigsaw_layout.h"
#include "minigames/minigame_common.h"
#include "scene/label.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = jigsaw_layout;

namespace {

const std::string kSmokeKey = "RestartSmoke";
// Stream 0: without a fixed seed the shuffle is seeded from the clock's tick count itself.
constexpr std::uint64_t kShuffleStream = 0;

const ActivityFrame kFrame{
    9,
    &Jigsaw_hint,
    L::kHintZ,
    {L::kMenuButton.image, L::kMenuButton.position},
    {nullptr, {}},
    L::kMenuZ,
    L::kLayerSquash,
    -1,  // no full-screen advertisement
    0,   // the menu button toggles the prompt at once
    0,
    0,
};


}  // namespace

std::unique_ptr<Scene> Jigsaw_View10::createScene() { return activityScene<Jigsaw_View10>(); }

Jigsaw_View10::Order Jigsaw_View10::shuffledOrder(std::uint32_t seed) {
    Order order{};
    for (int i = 0; i < kPieceCount; ++i) order[i] = i;
    std::minstd_rand random(seed);
    // Position p swaps with one of the places from p to 11 and is then final. At p = 0 the offset
    // j is drawn from 0 to 11, at p = 10 from 0 to 1; the last place takes what is left. An offset
    // of 0 keeps the piece where it is.
    for (int p = 0; p < kPieceCount - 1; ++p) {
        const int j = std::uniform_int_distribution<int>(0, kPieceCount - 1 - p)(random);
        if (j != 0) std::swap(order[p], order[p + j]);
    }
    return order;
}

Jigsaw_View10::Jigsaw_View10() : Activity(kFrame) {
    const int n = WhichMG_SubItm;
    background_ = createSprite(this, L::kBackground.image, L::kBackground.position, 1, L::kBackgroundStretch, 0);
    // From here on the delays run on background_ serve as the input lock, in touchEnded and in
    // finish.
    setInputLock(background_);
    smoke_ = addParticles(this, L::kSmoke.image, L::kSmoke.position, true, 0);
    Scheduler::shared().schedule(this, kSmokeKey, [this](float) { smoke_->resetSystem(); }, L::kSmokeRestartEvery);
    addParticles(this, L::kGroundSmoke.image, L::kGroundSmoke.position, true, 0);

    Sprite* board = createSprite(this, L::kBoard.image, L::kBoard.position, 1, 1, 0);
    auto number = Label::create(log::format(L::kPictureNumberFormat, n), L::kPictureNumberFont, L::kPictureNumberSize);
    number->setTextColor(L::kPictureNumberColour);
    number->enableGlow(L::kPictureNumberGlow);
    number->setPosition(L::kPictureNumberPosition);
    board->addChild(std::move(number));

    createSprite(this, log::format(L::kShadowImages, n), L::kPicturePosition, 1, 1, 0);
    for (int k = 1; k <= kPieceCount; ++k) {
        Sprite* target = createSprite(this, log::format(L::kPieceImages, n, k), L::kHomes[k - 1], 1, 1, L::kTargetZ);
        // Hidden, but already at its home: touchEnded uses its bounding box and idleHint its
        // position before the piece is placed.
        target->setVisible(false);
        target->setTag(k);
        targetPieces_[k - 1] = target;
    }
    fullPicture_ = createSprite(this, log::format(L::kFullPictureImages, n), L::kPicturePosition, 1, 1, 0);
    fullPicture_->setOpacity(0);
    createSprite(this, L::kTray.image, L::kTray.position, 1, 1, L::kTrayZ);
    for (int k = 1; k <= kPieceCount; ++k) {
        thumbs_[k - 1] = createSprite(this, log::format(L::kThumbImages, n, k), L::kParked, 1, 1, L::kThumbZ);
        thumbs_[k - 1]->setOpacity(0);
    }
    for (int k = 1; k <= kPieceCount; ++k) {
        // The copies stay visible at full opacity; only the parking position far off the screen
        // hides them.
        dragPieces_[k - 1] = createSprite(this, log::format(L::kPieceImages, n, k), L::kParked, 1, 1, L::kDragZ);
    }
    dropMarker_ = createSprite(this, L::kDropMarkerImage, L::kParked, 1, 1, L::kDropMarkerZ);
    placeBurst_ = addParticles(this, L::kPlaceBurst, L::kParked, false, L::kBurstZ);
    finishBurst_ = addParticles(this, L::kFinishBurst, L::kFinishBurstPosition, false, L::kBurstZ);

    // The order must be set before the deal: a fresh pieceOrder_ is all zeros and would deal the
    // first piece over and over.
    pieceOrder_ = shuffledOrder(minigame::minimalStandardSeed(minigame::generatorSeed(kShuffleStream)));
    OpenThumb();
}

// Deals the next four pieces in shuffled order. Placed thumbnails are invisible and get skipped,
// so the second deal starts at i = 4. trayCounter_ has two uses: here it counts the slots filled
// and goes back to 0 after the fourth, and between deals placePiece uses it to count the pieces
// placed from this tray.
void Jigsaw_View10::OpenThumb() {
    for (int i = 0; i < kPieceCount; ++i) {
        Sprite* thumb = thumbs_[pieceOrder_[i]];
        if (!thumb->isVisible()) continue;
        thumb->setPosition(L::kTraySlotPositions[trayCounter_ % L::kTraySlots]);
        ++trayCounter_;
        // The delay follows i, not the slot: the first deal fades in after 0 to 0.3 s, the second
        // after 0.4 to 0.7 s.
        runAction(thumb, sequence(delay(i * L::kThumbStagger), callFunc([] { audio().playEffect(L::kEntrySound); }),
                                  fadeTo(L::kThumbFadeSeconds, L::kReady)));
        if (trayCounter_ == L::kTraySlots) {
            trayCounter_ = 0;
            return;
        }
    }
}

// One name for every piece: once a visit tells what is in the hand without naming all
// twelve.
const char* Jigsaw_View10::heldToolName() const { return L::kPieceName; }

// The first piece waiting in the tray, to its place in the picture.
std::optional<HintDrag> Jigsaw_View10::idleHint() const {
    if (dragging_) return std::nullopt;
    for (int i = 0; i < kPieceCount; ++i) {
        const Sprite* thumb = thumbs_[pieceOrder_[i]];
        // Pieces not yet dealt are visible but at opacity 0, and those just dealt are still fading
        // in; neither can be picked up, so neither is hinted at.
        if (!thumb->isVisible() || thumb->opacity() != L::kReady || isRunningAnyAction(thumb)) continue;
        return HintDrag{thumb->position(), targetPieces_[pieceOrder_[i]]->position()};
    }
    return std::nullopt;
}

void Jigsaw_View10::touchBegan(Vec2 point) {
    // The sprites are placed in layer coordinates, while hitTest is given a world position, so
    // both forms of the point are needed.
    const Vec2 location = convertToWorldSpace(point);
    for (int k = 1; k <= kPieceCount; ++k) {
        Sprite* thumb = thumbs_[k - 1];
        if (!thumb->isVisible() || thumb->opacity() != L::kReady || !hitTest(thumb, location)) continue;
        TapSound();
        selectedPiece_ = k;
        dragging_ = true;
        dragPieces_[k - 1]->setPosition(point);
        thumb->setVisible(false);
        // returnPiece flies the copy back to this tray slot.
        dragHome_ = thumb->position();
        return;
    }
}

void Jigsaw_View10::touchMoved(Vec2 point) {
    if (!dragging_) return;
    dragPieces_[selectedPiece_ - 1]->setPosition(point);
    dropMarker_->setPosition(point);
}

// Also reached when the touch is cancelled or the exit prompt opens, so a piece in the
// finger always lands or flies back: its thumbnail never stays hidden.
void Jigsaw_View10::touchEnded(Vec2) {
    if (!dragging_) return;
    // Cleared first, so a second end or cancel of the same touch does nothing. The 0.6 s lock
    // outlasts both outcomes, 0.3 s to settle and 0.5 s to fly back.
    dragging_ = false;
    runAction(background_, delay(L::kDropLock));
    // Judged by the marker where the last move left it; the target stands at its home.
    if (dropMarker_->boundingBox().intersects(targetPieces_[selectedPiece_ - 1]->boundingBox())) {
        placePiece(selectedPiece_);
    } else {
        returnPiece(selectedPiece_);
    }
}

void Jigsaw_View10::placePiece(int k) {
    Sprite* drag = dragPieces_[k - 1];
    Sprite* thumb = thumbs_[k - 1];
    Sprite* target = targetPieces_[k - 1];
    drag->setPosition(L::kParked);
    thumb->setPosition(L::kParked);
    thumb->setOpacity(0);
    thumb->setVisible(false);

    stopAllActions(target);
    target->setOpacity(L::kReady);
    target->setColor({255, 255, 255});
    target->setVisible(true);
    target->setScale(L::kPlacedStartScale);
    placeBurst_->setPosition(target->position());
    placeBurst_->resetSystem();
    audio().playEffect(L::kRightSound);
    RandomVocal();
    // placedCount_ rises only when the piece has settled, hence the + 1: the first piece reports
    // step 1 while the count is still 0.
    stepCompleted(placedCount_ + 1);

    runAction(target, sequence(easeBackIn(scaleTo(L::kPlaceSettleSeconds, 1)), callFunc([this] {
                                   ++placedCount_;
                                   ++trayCounter_;
                                   // At the twelfth piece trayCounter_ reaches 4 as well, so
                                   // completion has to be tested before the refill.
                                   if (placedCount_ == kPieceCount) {
                                       finish();
                                   } else if (trayCounter_ == L::kTraySlots) {
                                       trayCounter_ = 0;
                                       OpenThumb();
                                   }
                               })));
}

void Jigsaw_View10::returnPiece(int k) {
    Sprite* drag = dragPieces_[k - 1];
    Sprite* thumb = thumbs_[k - 1];
    audio().playEffect(L::kWrongSound);
    // The thumbnail reappears before the copy is parked, so the piece does not vanish between the
    // two. trayCounter_ is left alone, as the slot is still occupied.
    runAction(drag, sequence(easeBackIn(moveTo(L::kReturnSeconds, dragHome_)), callFunc([thumb] { thumb->setVisible(true); }),
                             place(L::kParked)));
}

void Jigsaw_View10::RandomVocal() {
    // The praise waits on background_ too, but its 0.3 s end within the 0.6 s drop lock.
    runAction(background_, sequence(delay(L::kPraiseDelay), callFunc([] { Jigsaw_hint->Apprisiation(); })));
}

void Jigsaw_View10::finish() {
    audio().playEffect(L::kFinishSound);
    finishBurst_->resetSystem();
    audio().playEffect(L::kCheerSound);
    // The 2.0 s cover the whole ending: 0.5 s for the picture to fade in, 1.0 s of waiting and the
    // 0.5 s fade to the hub.
    runAction(background_, delay(L::kFinishLock));
    ShowNextButton();  // no button here: tells the trace the game is complete
    runAction(fullPicture_,
              sequence(fadeTo(L::kFullPictureFadeSeconds, L::kReady), callFunc([this] {
                           // The full picture lies beneath the pieces, so they fade out only once
                           // it is fully opaque and no gap shows. Their 0.2 s run inside the 1.0 s
                           // wait that follows.
                           for (Sprite* target : targetPieces_) runAction(target, fadeTo(L::kPiecesFadeSeconds, 0));
                       }),
                       delay(L::kBeforeLeaving), callFunc([this] {
                           leaveScreen(this, &Minigame_MainLevelScreen::createScene,
                                       Transition::fade(L::kLeaveFadeSeconds));
                       })));
}
