/*
 * Sets up the nodes both hub screens start from, plays their entry and runs their button presses.
 * buildFrame makes the board at scale 0, so it stays unseen until runEntryAnimation grows it.
 */
#include "minigames/hub/hub_common.h"

#include "action/action.h"
#include "audio/audio.h"
#include "common/effects.h"
#include "minigames/hub/hub_layout.h"

using namespace engine;
namespace L = hub_layout;

namespace hub {

void runEntryAnimation(Node* panel, const std::array<Sprite*, 3>& cards) {
    audio().playEffect(L::kEntrySound);
    auto cardsGrow = callFunc([cards] {
        audio().playEffect(L::kEntrySound);
        for (Sprite* card : cards) runAction(card, easeBackOut(scaleTo(L::kThumbGrowSeconds, 1)));
    });
    // The cards are captured by value because this runs after the function has returned. The board
    // takes 0.5 s and the delay 1.0 s, so the bounces start at 1.5 s; the first card waits 0.1 s
    // more, rises until 2.1 s and is back at scale 1 by 2.4 s.
    auto cardsBounce = callFunc([cards] {
        for (int i = 0; i < L::kGameCount; ++i) {
            runAction(cards[i], sequence(delay(L::kThumbBounceDelays[i]),
                                         easeBackOut(scaleTo(L::kThumbBounceUpSeconds, L::kThumbBounceScale)),
                                         scaleTo(L::kThumbBounceDownSeconds, 1)));
        }
    });
    runAction(panel, sequence(easeBackOut(scaleTo(L::kPanelGrowSeconds, 1)), std::move(cardsGrow),
                              delay(L::kSettleDelay), std::move(cardsBounce)));
}

void pressButton(Sprite* button, std::function<void()> work) {
    // 254 looks the same as 255 but fails the callers' test for kReady. Nothing here sets it back.
    button->setOpacity(L::kPressed);
    runAction(button, sequence(scaleTo(L::kPressHalf, L::kPressScale), scaleTo(L::kPressHalf, 1),
                               callFunc(std::move(work))));
}

Frame buildFrame(Node* layer) {
    Frame frame{};
    frame.background = createSprite(layer, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    frame.backButton = createSprite(layer, L::kBackButton.image, L::kBackButton.position, 1, 1, L::kBackButtonZ);
    frame.backButton->setFlippedX(true);
    frame.panel = createSprite(layer, L::kPanel.image, L::kPanel.position, 0, 0, 0);
    return frame;
}

}  // namespace hub
