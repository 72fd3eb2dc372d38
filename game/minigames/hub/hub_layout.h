#pragma once
// Nodes and timings of the mini-game hub and its picture choice. Design points, y upward;
// both layers are shown squashed to 0.8 about the screen centre.
#include <array>

#include "base/geometry.h"

namespace hub_layout {

using engine::Vec2;

struct Placed {
    const char* image;
    Vec2 position;
};

// Games, in the hub's numbering.
inline constexpr int kGameCount = 3;
inline constexpr int kJigsawGame = 1;
inline constexpr int kBalloonGame = 2;
inline constexpr int kColouringGame = 3;

// --- nodes shared by both screens --------------------------------------------------
inline constexpr Placed kBackground{"MG_LS_BG.png", {384, 512}};
inline constexpr Placed kBackButton{"NextLevel.png", {78, 900}};  // mirrored
inline constexpr int kBackButtonZ = 5;
inline constexpr Placed kPanel{"MG_LS_Panel.png", {384, 512}};
inline constexpr std::array<Vec2, kGameCount> kThumbPositions = {{{204, 581}, {547, 581}, {384, 244}}};

// --- the hub -----------------------------------------------------------------------
inline constexpr const char* kGameThumbImages = "MG_LS_%d.png";
inline constexpr const char* kVideoBadgeImage = "VideoBtn.png";
inline constexpr int kVideoBadgeZ = 1;
inline constexpr int kVideoPopupZ = 50;
inline constexpr Placed kPopupShade{"Transparent.png", {384, 512}};
inline constexpr Placed kPopupFrame{"VideoPopup.png", {384, 512}};
inline constexpr Placed kWatchButton{"WatchBtn.png", {385, 360}};
inline constexpr Placed kPopupCloseButton{"VideoPopupClose.png", {176, 745}};

// --- the picture choice ------------------------------------------------------------
inline constexpr const char* kPictureThumbImages = "SubLevel_Thumb_%d_%d.png";  // game, picture
inline constexpr int kPictureCount = 3;

// --- entry animation ---------------------------------------------------------------
inline constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";
inline constexpr double kPanelGrowSeconds = 0.5;
inline constexpr double kThumbGrowSeconds = 0.5;
inline constexpr double kSettleDelay = 1.0;
inline constexpr std::array<double, kGameCount> kThumbBounceDelays = {0.1, 0.2, 0.3};
inline constexpr float kThumbBounceScale = 1.1f;
inline constexpr double kThumbBounceUpSeconds = 0.5;
inline constexpr double kThumbBounceDownSeconds = 0.3;

// --- taps ----------------------------------------------------------------------------
inline constexpr int kReady = 255;
inline constexpr int kPressed = 254;
inline constexpr float kPressScale = 0.9f;
inline constexpr double kPressHalf = 0.3;
inline constexpr float kPopupOpenAbove = 0.9f;  // the popup takes taps above this scale
inline constexpr float kPopupButtonPressScale = 0.85f;
inline constexpr double kPopupButtonPressHalf = 0.2;
inline constexpr double kPopupScaleSeconds = 0.2;
inline constexpr double kChoiceLockSeconds = 2.0;

// --- leaving -------------------------------------------------------------------------
inline constexpr double kBackFadeSeconds = 1.0;
inline constexpr double kToGameFadeSeconds = 0.5;      // from the hub
inline constexpr double kToPictureGameFadeSeconds = 1.0;  // from the picture choice
inline constexpr float kLayerSquash = 0.8f;

}  // namespace hub_layout
