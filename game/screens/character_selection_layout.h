#pragma once
// Nodes and timings of the character selection, before the layer's vertical squash.
#include "base/geometry.h"

namespace character_selection_layout {

struct Placed {
    const char* image;
    engine::Vec2 position;
};

inline constexpr Placed kBackground{"CharSelect_bg.png", {384, 512}};
inline constexpr Placed kTitle{"CharecterSelectionTitle.png", {384, 1000}};
inline constexpr Placed kHomeButton{"home.png", {74, 130}};  // y is i5Width less this

inline constexpr int kCharacterCount = 3;
inline constexpr const char* kCharacterImages = "CharSelect_Char_%d_2.png";
inline constexpr const char* kEyeBlinkImages = "CharSelect_Char_%d_EB.png";
inline constexpr engine::Vec2 kCharacterPositions[kCharacterCount] = {{177, 601}, {584, 604}, {382, 257}};
// Character n waits 0.3 n s before each hop; its eyes blink every 3 n s.
inline constexpr double kHopWaitPerCharacter = 0.3;
inline constexpr double kHopSeconds = 5.0;
inline constexpr float kHopHeight = 30;
inline constexpr double kBlinkWaitPerCharacter = 3.0;
inline constexpr double kBlinkSeconds = 0.3;

inline constexpr Placed kPlayParticle{"PlayParticle.plist", {512, 384}};

inline constexpr double kBannerDelay = 1.0;
inline constexpr float kHomePressScale = 0.85f;
inline constexpr double kHomePressHalf = 0.2;
inline constexpr double kChooseDelay = 1.0;
inline constexpr double kChooseLockAfter = 2.0;
inline constexpr const char* kChooseSound = "tool_particle.mp3";
inline constexpr double kTransitionSeconds = 1.0;
inline constexpr float kLayerSquash = 0.8f;

}  // namespace character_selection_layout
