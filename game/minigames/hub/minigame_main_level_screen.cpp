/*
 * Shows the three game cards and turns a tap into a scene change or, for a locked game, into a
 * video offer. The constructor builds the nodes, then starts input, the entry animation and a
 * per-frame poll. touchBegan either opens a game through openGame or records the offered game and
 * scales the popup up. CheckReward waits for the video flag, stores the unlock and leaves for the
 * game. WhichMinigame carries the choice to the picture choice screen, which reads it while being
 * built.
 */
#include "minigames/hub/minigame_main_level_screen.h"

#include "action/action.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/hub/hub_common.h"
#include "minigames/hub/hub_layout.h"
#include "minigames/hub/minigame_sub_level_screen.h"
#include "platform/settings.h"
#include "sched/scheduler.h"
#include "screens/level_select.h"

using namespace engine;
namespace L = hub_layout;

namespace {

bool isGameOpen(int game) { return Settings::shared().getBool(log::format(kIsLevelOpenKey, game)); }

// Games 1 and 3 share the picture choice, which tells them apart by WhichMinigame, so that must be
// set before the scene is built.
SceneFactory sceneOfGame(int game) {
    if (game == L::kBalloonGame) return &Minigame_BallonView::createScene;
    return &Minigame_SubLevelScreen::createScene;
}

}  // namespace

std::unique_ptr<Scene> Minigame_MainLevelScreen::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<Minigame_MainLevelScreen>());
    return scene;
}

Minigame_MainLevelScreen::Minigame_MainLevelScreen() {
    const hub::Frame frame = hub::buildFrame(this);
    background_ = frame.background;
    backButton_ = frame.backButton;
    panel_ = frame.panel;

    for (int game = 1; game <= L::kGameCount; ++game) {
        Sprite* thumb = createSprite(this, log::format(L::kGameThumbImages, game), L::kThumbPositions[game - 1], 0, 0, 0);
        gameThumbs_[game - 1] = thumb;
        const Size size = thumb->contentSize();
        Sprite* badge = createSprite(thumb, L::kVideoBadgeImage, {size.width / 2, size.height / 2}, 1, 1,
                                     L::kVideoBadgeZ);
        // The badge is more than decoration: touchBegan reads its visibility as the lock state, so
        // it must agree with the stored setting.
        badge->setVisible(!isGameOpen(game));
        videoBadges_[game - 1] = badge;
    }

    videoPopup_ = addChild(Layer::create(), L::kVideoPopupZ);
    videoPopup_->setScale(0);
    createSprite(videoPopup_, L::kPopupShade.image, L::kPopupShade.position, 1, 1, 0);
    createSprite(videoPopup_, L::kPopupFrame.image, L::kPopupFrame.position, 1, 1, 0);
    watchButton_ = createSprite(videoPopup_, L::kWatchButton.image, L::kWatchButton.position, 1, 1, 0);
    popupCloseButton_ = createSprite(videoPopup_, L::kPopupCloseButton.image, L::kPopupCloseButton.position, 1, 1, 0);

    if (isIphone5) setScaleY(L::kLayerSquash);

    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return touchBegan(touch.location); };
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [this] { goBack(); });
    setInputEnabled(true);

    viewStart();
    Scheduler::shared().scheduleUpdate(this, [this](float dt) { CheckReward(dt); });
    imagesAhead_.start(this, {"balloons"});
}

void Minigame_MainLevelScreen::viewStart() {
    hub::runEntryAnimation(panel_, gameThumbs_);
}

// The popup is never removed, only scaled between 0 and 1, so its scale is the one record of
// whether it is open. Below 0.9, while it is still growing or already shrinking, its buttons take
// no taps.
bool Minigame_MainLevelScreen::popupOpen() const { return videoPopup_->scaleX() > L::kPopupOpenAbove; }

bool Minigame_MainLevelScreen::touchBegan(Vec2 location) {
    // The background is never animated for show; a delay running on it means a game has been
    // chosen and further taps are swallowed.
    if (isRunningAnyAction(background_)) return true;

    // hub::pressButton would leave the button at opacity 254. This pulse leaves opacity alone, so
    // both buttons work again for the next offer.
    auto pressPopupButton = [](Sprite* button) {
        runAction(button, sequence(scaleTo(L::kPopupButtonPressHalf, L::kPopupButtonPressScale),
                                   scaleTo(L::kPopupButtonPressHalf, 1)));
    };
    if (popupOpen() && hitTest(popupCloseButton_, location)) {
        TapSound();
        pressPopupButton(popupCloseButton_);
        runAction(videoPopup_, scaleTo(L::kPopupScaleSeconds, 0));
    } else if (popupOpen() && hitTest(watchButton_, location)) {
        TapSound();
        pressPopupButton(watchButton_);
        BridgeClass::Show_Reward_Ad();
    }
    // An open popup swallows the taps that miss its buttons too, so the cards and the back button
    // behind it do not react.
    if (popupOpen()) return true;

    if (hitTest(backButton_, location) && backButton_->opacity() == L::kReady) {
        TapSound();
        hub::pressButton(backButton_, [this] { goBack(); });
    }

    for (int game = 1; game <= L::kGameCount; ++game) {
        Sprite* thumb = gameThumbs_[game - 1];
        if (!hitTest(thumb, location) || thumb->opacity() != L::kReady) continue;
        if (!videoBadges_[game - 1]->isVisible()) {
            WhichMinigame = game;
            // Locks the whole screen for 2.0 s, well past the 0.6 s press after which openGame
            // runs, so a second card cannot be chosen meanwhile.
            runAction(background_, delay(L::kChoiceLockSeconds));
            hub::pressButton(thumb, [this, game] { openGame(game); });
            return true;
        }
        TapSound();
        // CheckReward accepts a report only while these two agree. The card keeps opacity 255, so
        // it can be tapped again if the popup is closed without a video.
        storeTag = game;
        offeredGame_ = game;
        runAction(videoPopup_, scaleTo(L::kPopupScaleSeconds, 1));
    }
    return true;
}

// A video report counts only for a locked game whose offer this hub opened: a report
// with nothing offered (a video started elsewhere, a host that reports twice) must not
// unlock a game the player never chose, nor store a key for a game that does not exist.
void Minigame_MainLevelScreen::CheckReward(float) {
    if (!isVideoWatch) return;
    // Cleared before the checks, so a report that is turned down is used up and not looked at
    // again in the next frame.
    isVideoWatch = false;
    const int game = offeredGame_;
    if (game < 1 || game > L::kGameCount || game != storeTag) return;

    runAction(videoPopup_, scaleTo(L::kPopupScaleSeconds, 0));
    Settings& settings = Settings::shared();
    settings.setBool(log::format(kIsLevelOpenKey, game), true);
    // The unlock is written out before the screen is left, so it does not depend on the game scene
    // coming up.
    settings.flush();
    videoBadges_[game - 1]->setVisible(false);
    // One accepted report is enough: with the poll stopped, a second one cannot start another
    // departure from this screen.
    Scheduler::shared().unscheduleUpdate(this);
    leaveScreen(this, sceneOfGame(game), Transition::fade(L::kToGameFadeSeconds), [game] { WhichMinigame = game; });
}

void Minigame_MainLevelScreen::openGame(int game) {
    leaveScreen(this, sceneOfGame(game), Transition::fade(L::kToGameFadeSeconds));
}

// Reached at once from the back key, but only after the 0.6 s press animation from the back
// button.
void Minigame_MainLevelScreen::goBack() {
    leaveScreen(this, &Level_Screen::createScene, Transition::fade(L::kBackFadeSeconds));
}
