/*
 * Runs the balloon game from the entrance of the lives to the game-over panel. A timer set at the
 * end of the entrance calls BallonAction, which adds a balloon to the list and starts its motion;
 * touches search that list and pop what they hit. A balloon leaves the list just before its node
 * is removed, whether it was popped or rose out of view. The third bad balloon stops the timer and
 * shows the panel, after which touches reach only its two buttons.
 */
#include "minigames/balloon/minigame_ballon_view.h"

#include <algorithm>

#include "action/action.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/hand_indication.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "minigames/balloon/balloon_layout.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/minigame_common.h"
#include "sched/scheduler.h"

using namespace engine;
namespace L = balloon_layout;

namespace {

// Scheduling and unscheduling must use this same key, or the spawn timer would outlive the last
// life.
const std::string kSpawnKey = "BallonAction";

const ActivityFrame kFrame{
    9,
    &Ballon_Hint,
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
constexpr std::uint64_t kSpawnStream = 1;
constexpr std::uint64_t kPraiseStream = 2;

// Both ends are included.
int drawFrom(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

}  // namespace

std::unique_ptr<Scene> Minigame_BallonView::createScene() { return activityScene<Minigame_BallonView>(); }

// Spawning and praise have a generator each, so the number of balloons popped doesn't shift the
// colours, places and kinds drawn later.
Minigame_BallonView::Minigame_BallonView()
    : Activity(kFrame),
      spawnRandom_(static_cast<std::uint32_t>(minigame::generatorSeed(kSpawnStream))),
      praiseCoin_(static_cast<std::uint32_t>(minigame::generatorSeed(kPraiseStream))) {
    background_ = createSprite(this, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    auto ambient = ParticleSystem::create(L::kAmbientEffect.image);
    ambient->setPosition(L::kAmbientEffect.position);
    addChild(std::move(ambient));
    createSprite(this, L::kForeground.image, L::kForeground.position, 1, 1, L::kForegroundZ);

    lifePanel_ = createSprite(this, L::kLifePanel.image, L::kLifePanel.position, 1, 1, L::kLifePanelZ);
    for (int i = 0; i < L::kLifeCount; ++i) {
        // Scale 0 keeps the icons unseen until viewStart grows them.
        lifeIcons_[i] = createSprite(lifePanel_, L::kLifeImage, L::kLifePositions[i], 0, 0, L::kLifeZ);
    }

    auto burst = ParticleSystem::create(L::kPopBurst);
    burst->stopSystem();
    burst->setPosition(L::kParked);
    popBurst_ = addChild(std::move(burst), L::kPopBurstZ);

    setInputLock(background_);
    viewStart();
}

void Minigame_BallonView::viewStart() {
    audio().playEffect(L::kEntrySound);
    // The icons get actions of their own, so the panel's sequence goes on at once: the timer is
    // set 1.0 s after the panel lands, while the last icon settles at 0.3 + 0.5 + 0.5 = 1.3 s.
    auto livesIn = callFunc([this] {
        for (int i = 0; i < L::kLifeCount; ++i) {
            runAction(lifeIcons_[i],
                      sequence(delay(L::kLifeGrowDelays[i]), callFunc([] { audio().playEffect(L::kEntrySound); }),
                               easeBackOut(scaleTo(L::kLifeGrowSeconds, L::kLifeGrowScale)),
                               easeBackIn(scaleTo(L::kLifeSettleSeconds, 1))));
        }
    });
    auto startSpawning = callFunc([this] {
        Scheduler::shared().schedule(this, kSpawnKey, [this](float) { BallonAction(); }, L::kSpawnInterval);
    });
    const Vec2 panelAt = lifePanel_->position();
    runAction(lifePanel_, sequence(easeBackOut(moveTo(L::kLifePanelDropSeconds, {panelAt.x, panelAt.y - L::kLifePanelDrop})),
                                   std::move(livesIn), delay(L::kSpawnStartDelay), std::move(startSpawning)));
}

void Minigame_BallonView::BallonAction() {
    ++spawnCount_;
    const int colour = drawFrom(spawnRandom_, 1, L::kColourCount);
    Sprite* node = createSprite(this, log::format(L::kBalloonImages, colour), {0, 0}, 1, 1, 0);
    const float x = static_cast<float>(drawFrom(spawnRandom_, L::kSpawnMinX, L::kSpawnMaxX));
    node->setPosition(x, L::kSpawnY);

    Balloon balloon{node, false, spawnCount_};
    // The draw comes before the count check, so it is made for the first four balloons too. From
    // the fifth on, one in three is bad on average.
    if (drawFrom(spawnRandom_, 1, L::kBadDrawSides) == L::kBadDraw && spawnCount_ >= L::kFirstBadSpawn) {
        ++badCount_;
        node->setImage(L::kBadBalloonImage);
        // Bad balloons are numbered among themselves: if the seventh spawn is the first bad one,
        // its number is 1.
        balloon = {node, true, badCount_};
    }
    node->setAnchorPoint(L::kBalloonAnchor);
    balloons_.push_back(balloon);

    // (1160 + 250) / 60 = 23.5 s, which keeps the speed constant if either end is moved.
    const double riseSeconds = (L::kLeaveY - L::kSpawnY) / L::kRiseSpeed;
    runAction(node, sequence(moveTo(riseSeconds, {x, L::kLeaveY}), callFunc([this, node] { forget(node); }),
                             removeSelf()));
    // The turns of -10, +10, +10 and -10 add up to 0, so the relative rotation doesn't drift from
    // one round to the next.
    runAction(node, repeatForever(sequence(rotateBy(L::kSwaySeconds, -L::kSwayDegrees),
                                           rotateBy(L::kSwaySeconds, L::kSwayDegrees),
                                           rotateBy(L::kSwaySeconds, L::kSwayDegrees),
                                           rotateBy(L::kSwaySeconds, -L::kSwayDegrees))));
    runAction(node, repeatForever(sequence(easeBackOut(scaleTo(L::kWobbleSeconds, L::kWobbleWide, L::kWobbleLow)),
                                           easeBackIn(scaleTo(L::kWobbleSeconds, L::kWobbleLow, L::kWobbleWide)))));
}

void Minigame_BallonView::forget(const Sprite* node) {
    std::erase_if(balloons_, [node](const Balloon& balloon) { return balloon.node == node; });
}

// The frame has already handled the menu button and the input lock.
void Minigame_BallonView::touchBegan(Vec2 point) {
    // hitTest expects world coordinates, and this layer is squashed, so the point can't be used as
    // it comes.
    const Vec2 location = convertToWorldSpace(point);
    if (gameOverShown_) {
        if (hitTest(gameOverMenuButton_, location)) {
            pressGameOverButton(gameOverMenuButton_, false);
        } else if (hitTest(replayButton_, location)) {
            pressGameOverButton(replayButton_, true);
        }
        return;
    }
    if (livesExhausted_) return;

    // Bad balloons are tried first, so one overlapping an ordinary balloon takes the touch even if
    // it is drawn behind.
    if (Balloon* bad = balloonAt(location, true)) {
        popBad(*bad);
    } else if (Balloon* ordinary = balloonAt(location, false)) {
        popOrdinary(*ordinary);
    }
}

// The result points into balloons_, so use it before the list changes; null means nothing was hit.
Minigame_BallonView::Balloon* Minigame_BallonView::balloonAt(Vec2 world, bool bad) {
    // Numbers rise with the spawning order within a kind, so the list order is number order.
    for (Balloon& balloon : balloons_) {
        if (balloon.bad == bad && balloon.node->opacity() == L::kReady && hitTest(balloon.node, world)) {
            return &balloon;
        }
    }
    return nullptr;
}

void Minigame_BallonView::burstAt(const Sprite* balloon) {
    // A balloon is anchored at its bottom edge, so the lift moves the burst up from there. The
    // single particle system is shared: a quick second pop moves and restarts it.
    popBurst_->setPosition(balloon->position().x, balloon->position().y + L::kPopBurstLift);
    popBurst_->resetSystem();
}

void Minigame_BallonView::popBad(Balloon& balloon) {
    Sprite* node = balloon.node;
    // At 254 balloonAt no longer finds it, so a second touch during the shrink can't cost another
    // life.
    node->setOpacity(L::kPopped);
    TapSound();
    audio().playEffect(L::kPopSound);
    // Ends the rise, with its own forget and removal, and the wobble, which would fight the
    // shrink.
    stopAllActions(node);
    runAction(node, sequence(delay(L::kBadPopDelay), callFunc([] { audio().playEffect(L::kWrongSound); }),
                             easeBackIn(scaleTo(L::kPopShrinkSeconds, 0)), callFunc([this, node] { forget(node); }),
                             removeSelf()));
    burstAt(node);

    ++livesLost_;
    // Counted first, then indexed: the first loss uses icon 0. The index stays in range because
    // touches stop reaching balloons after the third.
    Sprite* life = lifeIcons_[livesLost_ - 1];
    // The image changes at the peak, after 0.3 s and one full turn; a second turn brings the icon
    // back to size.
    runAction(life, sequence(spawn(scaleTo(L::kLifeLossHalf, L::kLifeLossScale), rotateBy(L::kLifeLossHalf, L::kLifeLossTurn)),
                             callFunc([life] { life->setImage(L::kLifeLostImage); }),
                             spawn(scaleTo(L::kLifeLossHalf, 1), rotateBy(L::kLifeLossHalf, L::kLifeLossTurn))));
    if (livesLost_ == L::kLifeCount) {
        livesExhausted_ = true;
        // Only new balloons stop; those already up keep rising and leave as usual.
        Scheduler::shared().unschedule(this, kSpawnKey);
        GameOver();
    }
}

void Minigame_BallonView::popOrdinary(Balloon& balloon) {
    Sprite* node = balloon.node;
    node->setOpacity(L::kPopped);
    TapSound();
    audio().playEffect(L::kPopSound);
    stopAllActions(node);
    runAction(node, sequence(delay(L::kPopDelay), easeBackIn(scaleTo(L::kPopShrinkSeconds, 0)),
                             callFunc([this, node] { forget(node); }), removeSelf()));
    burstAt(node);
    // Tests the lowest bit, so about half of the ordinary pops ask for praise.
    if (praiseCoin_() % 2 == 1) RandomVocal();
}

void Minigame_BallonView::RandomVocal() {
    runAction(background_, sequence(delay(L::kPraiseDelay), callFunc([] { Ballon_Hint->Apprisiation(); })));
}

void Minigame_BallonView::GameOver() {
    gameOverShown_ = true;
    gameOverLayer_ = addChild(Layer::create(), L::kGameOverZ);
    gameOverLayer_->setPositionY(L::kGameOverStartY);
    createSprite(gameOverLayer_, L::kGameOverFrame.image, L::kGameOverFrame.position, 1, 1, 0);
    gameOverMenuButton_ = createSprite(gameOverLayer_, L::kGameOverMenuButton.image, L::kGameOverMenuButton.position, 1, 1, 0);
    replayButton_ = createSprite(gameOverLayer_, L::kReplayButton.image, L::kReplayButton.position, 1, 1, 0);

    audio().playEffect(L::kEntrySound);
    // An empty delay on the input-lock node, as long as the panel's slide.
    runAction(background_, delay(L::kGameOverLock));
    runAction(gameOverLayer_, easeBackOut(moveTo(L::kGameOverSlideSeconds, {0, 0})));
}

void Minigame_BallonView::pressGameOverButton(Sprite* button, bool replay) {
    TapSound();
    // Lasts 1.0 s, beyond the 0.6 s the button's press takes before leaveScreen is called.
    runAction(background_, delay(L::kButtonLock));
    runAction(button, sequence(scaleTo(L::kButtonPressHalf, L::kButtonPressScale), scaleTo(L::kButtonPressHalf, 1),
                               callFunc([this, replay] {
                                   leaveScreen(this,
                                               replay ? &Minigame_BallonView::createScene
                                                      : &Minigame_MainLevelScreen::createScene,
                                               Transition::fade(L::kLeaveFadeSeconds));
                               })));
}
