/*
 * Shows the levels as thumbnails on a wide strip, the pager, that slides one page at a time behind
 * fixed buttons. Counter holds the current page from 0, and LevelMaintain holds the pager's x so
 * that a later visit can reopen there. A tap goes through touchBegan, which turns a page, or
 * stores the chosen level and schedules the move to the next screen. Page turns and choices need
 * the pager at rest, because its position and Counter agree only then.
 */
#include "screens/level_select.h"

#include <algorithm>
#include <cmath>

#include "action/action.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "screens/character_selection.h"
#include "screens/level_select_layout.h"
#include "screens/loading_screen.h"

using namespace engine;
namespace L = level_select_layout;

namespace {

const std::string kRedirectKey = "Redirect";
const std::string kHomeRedirectKey = "HomeRedirect";

// Grows to 1.15 and back to 1 in 0.6 s; each call builds a new action, as several sprites may
// pulse at once.
ActionPtr pulse() {
    return sequence(easeBackInOut(scaleTo(L::kPulseHalf, L::kPulseScale)), scaleTo(L::kPulseHalf, 1));
}

}  // namespace

std::unique_ptr<Scene> Level_Screen::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<Level_Screen>());
    return scene;
}

// Rounds to the nearest page: x = -2400 gives 2, and -1900 gives 1.58, so also 2. Positions beyond
// either end are held to 0 or 8, and a value that is not finite gives 0, since it cannot be
// rounded to an integer.
int Level_Screen::pageAt(float pagerX) {
    if (!std::isfinite(pagerX)) return 0;
    const long page = std::lround(-pagerX / L::kPageWidth);
    return static_cast<int>(std::clamp<long>(page, 0, L::kLastPage));
}

Level_Screen::Level_Screen() {
    WhichSubLevel = 1;

    // The pager stands where the last level was chosen; the page counter follows it, so
    // the page shown and the dimmed buttons always agree, even after the player turned
    // pages and left by the home button.
    Counter = pageAt(LevelMaintain);
    // Written back from the page so that the pager stands exactly on it: a stored -1900 becomes
    // -2400.
    LevelMaintain = -L::kPageWidth * static_cast<float>(Counter);

    createSprite(this, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    auto smoke = ParticleSystem::create(L::kLevelSmoke.image);
    smoke->setPosition(L::kLevelSmoke.position);
    addChild(std::move(smoke));

    pager_ = addChild(Layer::create());
    pager_->setPosition(LevelMaintain, 0);
    for (int level = 1; level <= L::kLevelCount; ++level) {
        // Level 3 stands at x = 2746 in the pager; with the pager at -2400 it appears at 346, the
        // place of level 1 on the first page.
        const Vec2 at{L::kFirstThumbnail.x + L::kPageWidth * static_cast<float>(level - 1), L::kFirstThumbnail.y};
        thumbnails_[level - 1] = createSprite(pager_, log::format(L::kThumbnailImages, level), at, 1, 1, 0);
    }

    homeButton_ = createSprite(this, L::kHomeButton.image,
                               {L::kHomeButton.position.x, static_cast<float>(i5Width) - L::kHomeButton.position.y},
                               1, 1, 0);
    nextButton_ = createSprite(this, L::kNextButton.image, L::kNextButton.position, 1, 1, 0);
    previousButton_ = createSprite(this, L::kPreviousButton.image, L::kPreviousButton.position, 1, 1, 0);
    previousButton_->setFlippedX(true);

    auto particle = ParticleSystem::create(L::kPlayParticle.image);
    particle->setPosition(L::kPlayParticle.position);
    particle->stopSystem();
    // A child of the pager, so that a thumbnail's position can be given to it unchanged.
    playParticle_ = pager_->addChild(std::move(particle));

    // The arrow that leads past the end starts dimmed, which also disables it, as touchBegan
    // accepts only full opacity.
    if (Counter == 0) previousButton_->setOpacity(L::kDimmed);
    if (Counter == L::kLastPage) nextButton_->setOpacity(L::kDimmed);

    setScaleY(L::kLayerSquash);

    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return touchBegan(touch.location); };
    addTouchListener(this, std::move(handlers));
    setInputEnabled(true);
    addBackKeyListener(this, [this] { HomeRedirect(); });
}

// Takes +1 for the next page and -1 for the previous one. The caller has checked that the arrow is
// enabled, which keeps Counter within 0 to 8, and that the pager is still, because the move is
// relative and must start from a whole page.
void Level_Screen::turnPage(int direction) {
    audio().playEffect(L::kTapSound);
    Counter += direction;
    // Counter already names the arriving page, and pages count from 0, so this is the thumbnail of
    // level Counter + 1.
    runAction(thumbnails_[Counter], sequence(delay(L::kThumbnailPulseDelay), pulse()));
    runAction(pager_, easeBackInOut(moveBy(L::kPageTurnSeconds, {-L::kPageWidth * direction, 0})));
    Sprite* pressed = direction > 0 ? nextButton_ : previousButton_;
    Sprite* other = direction > 0 ? previousButton_ : nextButton_;
    // After any turn there is a page to go back to, so the opposite arrow is enabled; the pressed
    // one dims on reaching its end, such as page 8 going forward.
    other->setOpacity(L::kEnabled);
    if (Counter == (direction > 0 ? L::kLastPage : 0)) pressed->setOpacity(L::kDimmed);
    runAction(pressed, pulse());
}

bool Level_Screen::touchBegan(Vec2 location) {
    if (leaving_) return true;
    if (hitTest(homeButton_, location)) {
        leaving_ = true;
        audio().playEffect(L::kTapSound);
        runAction(homeButton_, sequence(scaleTo(L::kHomePressHalf, L::kHomePressScale), scaleTo(L::kHomePressHalf, 1)));
        // The 1 s wait leaves room for the 0.4 s press animation.
        Scheduler::shared().scheduleOnce(this, kHomeRedirectKey, [this](float) { HomeRedirect(); },
                                         L::kHomeRedirectDelay);
        return true;
    }

    // The page buttons and thumbnails wait for a page turn to finish.
    if (hitTest(nextButton_, location) && nextButton_->opacity() == L::kEnabled && !isRunningAnyAction(pager_)) {
        turnPage(+1);
    } else if (hitTest(previousButton_, location) && previousButton_->opacity() == L::kEnabled &&
               !isRunningAnyAction(pager_)) {
        turnPage(-1);
    }

    // A page arrow, even a dimmed one, lies over the edge of a card: a tap on it is not a
    // choice of that card.
    if (hitTest(nextButton_, location) || hitTest(previousButton_, location)) return true;
    for (int level = 1; level <= L::kLevelCount; ++level) {
        Sprite* thumbnail = thumbnails_[level - 1];
        if (!hitTest(thumbnail, location) || isRunningAnyAction(pager_)) continue;
        leaving_ = true;
        playParticle_->setPosition(thumbnail->position());
        playParticle_->resetSystem();
        audio().playEffect(L::kChooseSound);
        // Stored before the wait begins, so it is in place when Redirect opens the loading screen.
        whichLevel = level;
        Scheduler::shared().scheduleOnce(this, kRedirectKey, [this](float) { Redirect(); }, L::kRedirectDelay);
        setInputEnabled(false);
        // The pager is at rest here, so this is a whole page's x, from which the constructor finds
        // the page again.
        LevelMaintain = pager_->position().x;
        break;
    }
    return true;
}

void Level_Screen::Redirect() { leaveScreen(this, &LoadingScreen::createScene); }

// Called at once by the back key, and after the wait by the home button.
void Level_Screen::HomeRedirect() {
    leaveScreen(this, &CharacterSelection::createScene, Transition::crossFade(L::kToCharactersSeconds));
}
