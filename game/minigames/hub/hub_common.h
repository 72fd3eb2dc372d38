#pragma once
// What the hub and its picture choice share: the board and its three cards growing in,
// and the press that locks a button and then does its work.
#include <array>
#include <functional>

#include "scene/node.h"
#include "scene/sprite.h"

namespace hub {

// The board grows in, then the three cards, which bounce one after another.
void runEntryAnimation(engine::Node* panel, const std::array<engine::Sprite*, 3>& cards);

// Marks the button pressed (it ignores further taps), shrinks it and back, then `work`.
void pressButton(engine::Sprite* button, std::function<void()> work);

// The background, the mirrored back button and the board of both screens, added to `layer`.
struct Frame {
    engine::Sprite* background;
    engine::Sprite* backButton;
    engine::Sprite* panel;
};
Frame buildFrame(engine::Node* layer);

}  // namespace hub
