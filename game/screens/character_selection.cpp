/*
 * Builds a screen of three animated characters and turns one tap into either a choice or a return
 * to the main menu. The constructor adds the sprites to the layer, which owns them, and keeps
 * plain pointers for later hit tests. A choice is stored in WhichCharacter at once, while the move
 * to the level select waits inside an action on the background. That action also serves as the
 * lock that makes later touches do nothing.
 */
#include "screens/character_selection.h"

#include "action/action.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "sched/director.h"
#include "screens/character_selection_layout.h"
#include "screens/level_select.h"
#include "screens/main_menu.h"

using namespace engine;
namespace L = character_selection_layout;

std::unique_ptr<Scene> CharacterSelection::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<CharacterSelection>());
    return scene;
}

CharacterSelection::CharacterSelection() {
    background_ = createSprite(this, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    title_ = createSprite(this, L::kTitle.image, L::kTitle.position, 1, 1, 0);
    homeButton_ = createSprite(this, L::kHomeButton.image,
                               {L::kHomeButton.position.x, static_cast<float>(i5Width) - L::kHomeButton.position.y},
                               1, 1, 0);

    for (int n = 1; n <= L::kCharacterCount; ++n) {
        Sprite* character =
            createSprite(this, log::format(L::kCharacterImages, n), L::kCharacterPositions[n - 1], 1, 1, 0);
        // The wait grows with n so that the characters drift out of step: character 1 repeats
        // every 5.3 s, character 3 every 5.9 s. The jump has no displacement, so each hop ends
        // where it began and the loop never walks a character away.
        runAction(character, repeatForever(sequence(delay(L::kHopWaitPerCharacter * n),
                                                    jumpBy(L::kHopSeconds, {0, 0}, L::kHopHeight, 1))));
        const Size size = character->contentSize();
        // The closed eyes are a child of the character, so they follow its hops; half the content
        // size centres them on it.
        Sprite* eyes =
            createSprite(character, log::format(L::kEyeBlinkImages, n), {size.width / 2, size.height / 2}, 1, 1, 0);
        eyes->setVisible(false);
        // Starts with the wait, matching the hidden state set above: character 2 blinks for 0.3 s
        // after each 6 s.
        runAction(eyes, repeatForever(sequence(delay(L::kBlinkWaitPerCharacter * n), show(),
                                               delay(L::kBlinkSeconds), hide())));
        characters_[n - 1] = character;
        eyeBlinks_[n - 1] = eyes;
    }

    auto particle = ParticleSystem::create(L::kPlayParticle.image);
    particle->setPosition(L::kPlayParticle.position);
    // Kept stopped until a character is chosen, when touchBegan moves it there and restarts it.
    particle->stopSystem();
    playParticle_ = addChild(std::move(particle));

    setScaleY(L::kLayerSquash);

    runAction(this, sequence(delay(L::kBannerDelay), callFunc([] { BridgeClass::Show_Top_Banner_Ad(); })));
    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return touchBegan(touch.location); };
    addTouchListener(this, std::move(handlers));
    setInputEnabled(true);
    addBackKeyListener(this, [this] { goToMainMenu(); });
    // A character leads to the levels: their pages are made ready while the child chooses.
    levelsAhead_.start(this, {"level select"});
}

void CharacterSelection::goToMainMenu() {
    leaveScreen(this, &MainScreen::createScene, Transition::crossFade(L::kTransitionSeconds));
}

// Returns true on every path, also for a touch that hits nothing.
bool CharacterSelection::touchBegan(Vec2 location) {
    // The background runs an action only once a character was chosen: the screen is
    // then on its way out.
    if (isRunningAnyAction(background_)) return true;

    if (hitTest(homeButton_, location) && homeButton_->opacity() == 255) {
        TapSound();
        // An opacity of 254 looks the same as 255 but fails the test above, so a second tap cannot
        // start the press again.
        homeButton_->setOpacity(254);
        runAction(homeButton_, sequence(scaleTo(L::kHomePressHalf, L::kHomePressScale),
                                        scaleTo(L::kHomePressHalf, 1), callFunc([this] { goToMainMenu(); })));
    }

    // The mirrors' boxes overlap at their corners, where only one of them is drawn: of the
    // characters whose box holds the point, the one whose centre is nearest is meant.
    const Vec2 point = convertToNodeSpace(location);
    Sprite* chosen = nullptr;
    int n = 0;
    // Distances are measured in the layer's own space, where the characters' positions are given.
    // If a point at (380, 430) lay in the boxes of characters 1 and 3, with both at rest, it would
    // be about 265 from the first and 173 from the third, so n becomes 3. On a tie the lower
    // number stays.
    for (int candidate = 1; candidate <= L::kCharacterCount; ++candidate) {
        Sprite* character = characters_[candidate - 1];
        if (!hitTest(character, location) || character->opacity() != 255) continue;
        if (chosen && character->position().distance(point) >= chosen->position().distance(point)) continue;
        chosen = character;
        n = candidate;
    }
    if (chosen) {
        TapSound();
        WhichCharacter = n;
        // The screen leaves after 1 s, and the further 2 s keep the background busy during the 1 s
        // transition, so no second choice can be made meanwhile.
        runAction(background_, sequence(delay(L::kChooseDelay), callFunc([this] {
                                            leaveScreen(this, &Level_Screen::createScene,
                                                        Transition::tiledFadeFromTopRight(L::kTransitionSeconds));
                                        }),
                                        delay(L::kChooseLockAfter)));
        playParticle_->setPosition(chosen->position());
        playParticle_->resetSystem();
        audio().playEffect(L::kChooseSound);
    }
    return true;
}
