#pragma once
// Nodes, texts and numbers of the grown-ups' gate, in the space of the screen it opens over.
#include "base/geometry.h"

namespace parental_gate_layout {

struct Placed {
    const char* image;
    engine::Vec2 position;
    float scaleX, scaleY;
};
struct Text {
    engine::Vec2 position;
    float size;
};

// The shade over the screen (it also takes the touches that miss the card), the card, and
// the close button in the card's top right corner, large enough for an adult's thumb.
inline constexpr Placed kShade{"ex_popup_bg_shadow.png", {384, 512}, 1.0f, 1.3f};
inline constexpr Placed kCard{"GrownUp_Card.png", {384, 512}, 1.0f, 1.0f};
inline constexpr Placed kClose{"CloseNormal.png", {636, 884}, 1.5f, 1.5f};

inline constexpr const char* kFont = "Marker Felt.ttf";
inline constexpr const char* kTitle = "Ask a grown-up";
inline constexpr Text kTitleText{{384, 870}, 52};
inline constexpr Text kQuestionText{{384, 782}, 44};
inline constexpr Text kEntryText{{384, 698}, 56};
inline constexpr engine::Color4B kTextColour{255, 248, 238, 255};   // cream
inline constexpr engine::Color4B kWrongColour{255, 111, 174, 255};  // candy pink
inline constexpr engine::Color4B kOutlineColour{42, 20, 51, 255};   // the outline plum
inline constexpr int kOutlineWidth = 3;

// "Tap four, one, seven": three different digits, spelled, so that a child who reads
// numerals but not words cannot pass.
inline constexpr int kAnswerLength = 3;
inline constexpr const char* kQuestionLead = "Tap ";
inline constexpr const char* kQuestionSeparator = ", ";
inline constexpr const char* kDigitWords[] = {"zero", "one", "two", "three", "four",
                                              "five", "six", "seven", "eight", "nine"};
inline constexpr const char* kEmptySlot = "_";
inline constexpr const char* kSlotSeparator = " ";
inline constexpr const char* kWrongText = "Try again";
inline constexpr int kWrongAnswersAllowed = 3;  // the third closes the gate

// The keypad: ten keys whose digits are not in reading order, three rows of three and one
// key below, so that the order of a phone's keypad is no help.
inline constexpr const char* kKeyImage = "GrownUp_Key.png";
inline constexpr Text kKeyDigit{{0, 0}, 64};  // at the key's centre
struct Key {
    int digit;
    engine::Vec2 position;
};
inline constexpr Key kKeys[] = {
    {7, {234, 590}}, {2, {384, 590}}, {9, {534, 590}},
    {4, {234, 450}}, {0, {384, 450}}, {6, {534, 450}},
    {1, {234, 310}}, {8, {384, 310}}, {3, {534, 310}},
    {5, {384, 170}},
};
inline constexpr float kKeyPressScale = 0.9f;
inline constexpr double kKeyPressHalf = 0.08;

inline constexpr const char* kVoice = "AskAGrownUp.mp3";
inline constexpr const char* kKeySound = "FruteTap.mp3";
inline constexpr double kOpenSeconds = 0.2;
inline constexpr double kShakeSeconds = 0.06;
inline constexpr float kShakeDistance = 14;

}  // namespace parental_gate_layout
