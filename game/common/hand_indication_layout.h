/*
 * Holds the constants that hand_indication.cpp builds its nodes and action sequences from; the
 * seconds are per phase, not per whole hint, and the scales are absolute values rather than steps
 * from the current one.
 */
#pragma once
// Images, sounds and timings of the hint overlay.
#include "base/geometry.h"
#include "common/exit_prompt.h"

namespace hand_indication_layout {

struct ParkedSprite {
    const char* image;
    engine::Vec2 anchor;
    float scale;
};
// Scale 0 gives the hand no size until OneWayMove or Blink sets one; the ring starts at 1 because
// Round1Indi1 sets no scale before pulsing.
inline constexpr ParkedSprite kHand{"Hand_Indication.png", {0.3f, 1.0f}, 0.0f};  // anchored at the fingertip
inline constexpr ParkedSprite kRing{"Round_indication.png", {0.5f, 0.5f}, 1.0f};
inline constexpr ParkedSprite kArrow{"arrow.png", {0.5f, 0.0f}, 0.0f};

inline constexpr double kMoveSeconds = 1.0;
inline constexpr double kMoveFadeSeconds = 0.5;
inline constexpr double kBlinkHalfSeconds = 0.5;
inline constexpr double kRingFadeInSeconds = 0.1;
inline constexpr double kRingHalfSeconds = 0.4;
inline constexpr float kRingLarge = 1.1f;
inline constexpr float kRingSmall = 0.9f;

// The sound plays when the burst starts, after the caller's delay, not when its node is created.
struct Burst {
    const char* plist;
    const char* sound;
};
inline constexpr Burst kStepBurst{"toolComplete.plist", "tool_particle.mp3"};
inline constexpr Burst kEndingBurst{"fallingstar.plist", "ending particle.mp3"};

// Drawn 1 to 8, in this order.
inline constexpr const char* kPraiseVoices[] = {
    "Amazing.mp3",   "beautiful.mp3", "Excellent.mp3",  "fantastic.mp3",
    "perfect_01.mp3", "perfect.mp3",  "Vary_Good.mp3", "Well_Done.mp3",
};

// The exit prompt, squashed like the activities below it.
inline constexpr ExitPromptLayout kExitPrompt{
    .backdrop = {"ex_popup_bg_shadow.png", {384, 512}, 1.0f, 1.5f, -1},
    .text = {"ExitText.png", {384, 360}, 1.0f, 1.0f, -1},
    .yes = {"ExitYesBtn.png", {284, 150}, 1.0f, 1.0f, 1},
    .no = {"ExitNoBtn.png", {484, 150}, 1.0f, 1.0f, 3},
    .nodeZ = 10,
};
// The vertical scale the prompt ends up with on the screen; ExitePopup divides out what the
// ancestors already apply.
inline constexpr float kPromptSquash = 0.8f;
inline constexpr double kPromptCloseSeconds = 0.2;
inline constexpr double kLeaveFadeSeconds = 1.0;

}  // namespace hand_indication_layout
