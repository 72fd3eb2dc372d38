/*
 * Places the level select's nodes and sets its timings; the paging code derives every thumbnail
 * position and page limit from the count and page width here.
 */
#pragma once
// Nodes, paging and timings of the level select, before the layer's vertical squash.
#include "base/geometry.h"

namespace level_select_layout {

struct Placed {
    const char* image;
    engine::Vec2 position;
};

// The screen's thumbnail array has nine places, so a larger count needs a larger array as well as
// an image for each new number.
inline constexpr int kLevelCount = 9;
inline constexpr int kLastPage = kLevelCount - 1;
inline constexpr float kPageWidth = 1200;

inline constexpr Placed kBackground{"LevelScreen_BG.png", {384, 512}};
inline constexpr Placed kLevelSmoke{"LevelSmokePart.plist", {384, -100}};
// Thumbnail k stands at x = 346 + 1200 (k - 1) in the pager.
inline constexpr const char* kThumbnailImages = "LevelScreen_Level%d.png";
inline constexpr engine::Vec2 kFirstThumbnail{346, 547};
inline constexpr Placed kHomeButton{"home.png", {74, 130}};  // y is i5Width less this
inline constexpr Placed kNextButton{"NextBtn.png", {703, 525}};
inline constexpr Placed kPreviousButton{"NextBtn.png", {50, 525}};  // mirrored
inline constexpr Placed kPlayParticle{"PlayParticle.plist", {350, 530}};

// These opacities are also state: an arrow responds only at exactly kEnabled.
inline constexpr int kDimmed = 150;
inline constexpr int kEnabled = 255;

inline constexpr const char* kTapSound = "FruteTap.mp3";
inline constexpr const char* kChooseSound = "tool_particle.mp3";
inline constexpr float kHomePressScale = 0.85f;
inline constexpr double kHomePressHalf = 0.2;
inline constexpr double kHomeRedirectDelay = 1.0;
inline constexpr double kPageTurnSeconds = 0.7;
// Shorter than the page turn, so the arriving thumbnail starts to pulse 0.2 s before the pager
// stops.
inline constexpr double kThumbnailPulseDelay = 0.5;
inline constexpr float kPulseScale = 1.15f;
inline constexpr double kPulseHalf = 0.3;
inline constexpr double kRedirectDelay = 1.0;
inline constexpr double kToCharactersSeconds = 1.0;
inline constexpr float kLayerSquash = 0.8f;

}  // namespace level_select_layout
