/*
 * Offers three pictures of the game in WhichMinigame and opens that game on the one tapped. The
 * constructor reads WhichMinigame for the card images and for what to decode ahead, so the hub has
 * to set it first. A tap locks the screen, plays the press and then leaves, storing the picture
 * number in WhichMG_SubItm for the game to read.
 */
#include "minigames/hub/minigame_sub_level_screen.h"

#include "action/action.h"
#include "app/game_state.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "minigames/colouring/colordraw_view10.h"
#include "minigames/hub/hub_common.h"
#include "minigames/hub/hub_layout.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/jigsaw/jigsaw_view10.h"

using namespace engine;
namespace L = hub_layout;

std::unique_ptr<Scene> Minigame_SubLevelScreen::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<Minigame_SubLevelScreen>());
    return scene;
}

Minigame_SubLevelScreen::Minigame_SubLevelScreen() {
    const hub::Frame frame = hub::buildFrame(this);
    background_ = frame.background;
    backButton_ = frame.backButton;
    panel_ = frame.panel;
    for (int picture = 1; picture <= L::kPictureCount; ++picture) {
        // The image name joins game and picture: the second picture of game 3 is
        // SubLevel_Thumb_3_2.png. Cards start at scale 0 and are grown by viewStart.
        pictureThumbs_[picture - 1] = createSprite(this, log::format(L::kPictureThumbImages, WhichMinigame, picture),
                                                   L::kThumbPositions[picture - 1], 0, 0, 0);
    }

    if (isIphone5) setScaleY(L::kLayerSquash);
    // Any value other than the jigsaw's counts as colouring, here and when the picture is opened
    // in touchBegan.
    if (WhichMinigame == L::kJigsawGame)
        imagesAhead_.start(this, {"jigsaw 1", "jigsaw 2", "jigsaw 3"});
    else
        imagesAhead_.start(this, {"colouring 1", "colouring 2", "colouring 3"});

    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return touchBegan(touch.location); };
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [this] { goBack(); });
    setInputEnabled(true);

    viewStart();
}

void Minigame_SubLevelScreen::viewStart() { hub::runEntryAnimation(panel_, pictureThumbs_); }

bool Minigame_SubLevelScreen::touchBegan(Vec2 location) {
    if (isRunningAnyAction(background_)) return true;

    if (hitTest(backButton_, location) && backButton_->opacity() == L::kReady) {
        TapSound();
        hub::pressButton(backButton_, [this] { goBack(); });
    }

    for (int picture = 1; picture <= L::kPictureCount; ++picture) {
        Sprite* thumb = pictureThumbs_[picture - 1];
        if (!hitTest(thumb, location) || thumb->opacity() != L::kReady) continue;
        TapSound();
        // The 2.0 s delay on the background is what the first line of touchBegan tests. It
        // outlasts the 0.6 s press, so no second picture can be picked before the screen leaves.
        runAction(background_, delay(L::kChoiceLockSeconds));
        hub::pressButton(thumb, [this, picture] {
            // A screen already left (the back key during the press) stores no choice.
            leaveScreen(this, WhichMinigame == L::kJigsawGame ? &Jigsaw_View10::createScene : &ColorDraw_View10::createScene,
                        Transition::fade(L::kToPictureGameFadeSeconds), [picture] { WhichMG_SubItm = picture; });
        });
        return true;
    }
    return true;
}

// WhichMinigame keeps its value; the hub overwrites it at the next choice.
void Minigame_SubLevelScreen::goBack() {
    leaveScreen(this, &Minigame_MainLevelScreen::createScene, Transition::fade(L::kBackFadeSeconds));
}
