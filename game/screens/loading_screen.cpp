/*
 * Shows a waiting layer whose bar fills over a fixed time, then cross-fades either to the level
 * picked in whichLevel or to the main menu. The constructor does the whole set-up and chooses the
 * way out once, from isMainScreen. The bar's action and the one-shot timer get the same duration,
 * so the exit comes as the bar fills. On the level path the level's images are prepared meanwhile.
 */
#include "screens/loading_screen.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "app/levels.h"
#include "screens/loading_screen_layout.h"
#include "screens/main_menu.h"


using namespace engine;
namespace L = loading_screen_layout;

namespace {
const std::string kOpenLevelsKey = "OpenLevels";
const std::string kGoToMainKey = "GoToMain";
}  // namespace

std::unique_ptr<Scene> LoadingScreen::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<LoadingScreen>());
    return scene;
}

LoadingScreen::LoadingScreen() {
    createSprite(this, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    Sprite* pumpkin = createSprite(this, L::kPumpkin.image, L::kPumpkin.position, 1, 1, 0);
    runAction(pumpkin, animateForever(L::kPumpkinFrames.frames, L::kPumpkinFrames.count,
                                      L::kPumpkinFrames.secondsPerFrame));
    Sprite* barFrame = createSprite(this, L::kBarFrame.image, L::kBarFrame.position, 1, 1, 0);
    auto bar = ProgressBar::create(L::kBarImage);
    bar->setMidpoint(L::kBarMidpoint);
    bar->setBarChangeRate(L::kBarChangeRate);
    const Size frame = barFrame->contentSize();
    // The bar is a child of its frame, so half the frame's size centres it in the frame's own
    // coordinates.
    bar->setPosition(frame.width / 2, frame.height / 2);
    bar->setPercentage(0);
    bar_ = barFrame->addChild(std::move(bar));
    runAction(bar_, progressTo(L::kLoadingSeconds, 100));
    Sprite* picture = createSprite(this, L::kLoadingPicture.image, L::kLoadingPicture.position, 1, 1, 0);
    runAction(picture, animateForever(L::kLoadingFrames.frames, L::kLoadingFrames.count,
                                      L::kLoadingFrames.secondsPerFrame));

    // Only the normal flow, through the main menu, has set up the advertisements this
    // screen swaps; anything else goes home first.
    if (isMainScreen) {
        BridgeClass::Hide_Banner_Ad();
        BridgeClass::Show_Box_Ad();
        Scheduler::shared().scheduleOnce(this, kOpenLevelsKey, [this](float) { OpenLevels(); }, L::kLoadingSeconds);
        // This lookup only decides whether to prepare images; OpenLevels looks whichLevel up again
        // when the timer fires.
        if (findLevel(whichLevel)) imagesAhead_.start(this, {log::format("level %d", whichLevel)});
    } else {
        Scheduler::shared().scheduleOnce(this, kGoToMainKey, [this](float) { GoToMain(); }, L::kLoadingSeconds);
    }

    TouchHandlers handlers;
    // Answering true with no further handler, plus an empty back key handler, leaves both kinds of
    // input without effect here.
    handlers.began = [](const Touch&) { return true; };
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [] {});
    // The level select switched input off when the level was chosen.
    setInputEnabled(true);
}

// Undoes the constructor's swap of box for banner before the lookup, so the advertisements change
// even when no level is found.
void LoadingScreen::OpenLevels() {
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Hide_Box_Ad();
    if (const LevelEntry* level = findLevel(whichLevel)) {
        leaveScreen(this, level->createScene, Transition::crossFade(L::kTransitionSeconds));
    }
    // The level has taken what it was built with; the rest would only wait through the
    // cross-fade beside the level's own textures.
    imagesAhead_.drop();
}

// The MainScreen built here sets isMainScreen to 1, the flag this class's constructor tests.
void LoadingScreen::GoToMain() {
    leaveScreen(this, &MainScreen::createScene, Transition::crossFade(L::kTransitionSeconds));
}
