#pragma once
// Nodes, spawning and timings of the balloon game. Design points, y upward; the layer is
// shown squashed to 0.8 about the screen centre, so its visible rows run from y -128 to
// 1152.
#include <array>

#include "base/geometry.h"

namespace balloon_layout {

using engine::Vec2;

struct Placed {
    const char* image;
    Vec2 position;
};

// --- nodes -----------------------------------------------------------------------------
inline constexpr int kHintZ = 50;
inline constexpr Placed kBackground{"MG_Ballon_BG.png", {384, 512}};
inline constexpr Placed kAmbientEffect{"BallonBGParticle.plist", {384, 512}};
inline constexpr Placed kForeground{"MG_Ballon_BG_Front.png", {384, 512}};
inline constexpr int kForegroundZ = 5;
inline constexpr Placed kLifePanel{"MS_Life_Panel.png", {623, 1417}};
inline constexpr int kLifePanelZ = 10;
inline constexpr int kLifeCount = 3;
inline constexpr const char* kLifeImage = "MS_Pnl_Life_1.png";
inline constexpr const char* kLifeLostImage = "MS_Pnl_Life_2.png";
// In panel coordinates; the first life lost is the one at x 197.
inline constexpr std::array<Vec2, kLifeCount> kLifePositions = {{{197, 42}, {127, 42}, {57, 42}}};
inline constexpr int kLifeZ = 10;
inline constexpr const char* kPopBurst = "toolComplete.plist";
inline constexpr int kPopBurstZ = 20;
inline constexpr Vec2 kParked{100000, 100000};
inline constexpr Placed kMenuButton{"menu.png", {68, 830}};
inline constexpr int kMenuZ = 50;
inline constexpr int kGameOverZ = 10;
inline constexpr Placed kGameOverFrame{"GameOverPopup.png", {384, 612}};
inline constexpr Placed kGameOverMenuButton{"menu.png", {269, 355}};
inline constexpr Placed kReplayButton{"Replay.png", {496, 355}};
inline constexpr float kLayerSquash = 0.8f;

// --- entry -----------------------------------------------------------------------------
inline constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";
inline constexpr float kLifePanelDrop = 500;
inline constexpr double kLifePanelDropSeconds = 0.5;
inline constexpr std::array<double, kLifeCount> kLifeGrowDelays = {0.1, 0.2, 0.3};
inline constexpr float kLifeGrowScale = 1.1f;
inline constexpr double kLifeGrowSeconds = 0.5;
inline constexpr double kLifeSettleSeconds = 0.5;
inline constexpr double kSpawnStartDelay = 1.0;

// --- spawning --------------------------------------------------------------------------
inline constexpr double kSpawnInterval = 3.0;
inline constexpr const char* kBalloonImages = "MG_Ballon_%d.png";  // colour 1 to 4
inline constexpr int kColourCount = 4;
inline constexpr const char* kBadBalloonImage = "MG_Ballon_0.png";
inline constexpr int kSpawnMinX = 91;
inline constexpr int kSpawnMaxX = 656;
inline constexpr float kSpawnY = -250;
inline constexpr int kBadDrawSides = 3;    // one draw of 1 to 3 ...
inline constexpr int kBadDraw = 2;         // ... is bad when it comes out 2
inline constexpr int kFirstBadSpawn = 5;   // and the balloon is the fifth or later
inline constexpr Vec2 kBalloonAnchor{0.5f, 0};
// Balloons rise 900 points in 15 s. They leave once their bottom has passed the top of
// the squashed screen (y 1152), so none vanishes in view.
inline constexpr float kRiseSpeed = 900.0f / 15.0f;
inline constexpr float kLeaveY = 1160;
inline constexpr float kSwayDegrees = 10;
inline constexpr double kSwaySeconds = 1.0;
inline constexpr float kWobbleWide = 1.05f, kWobbleLow = 0.98f;
inline constexpr double kWobbleSeconds = 1.0;

// --- popping ---------------------------------------------------------------------------
inline constexpr int kReady = 255;
inline constexpr int kPopped = 254;
inline constexpr const char* kPopSound = "BalloonPop.mp3";
inline constexpr const char* kWrongSound = "Wrong_SFX_6.mp3";
inline constexpr double kBadPopDelay = 0.3;
inline constexpr double kPopDelay = 0.1;
inline constexpr double kPopShrinkSeconds = 0.3;
inline constexpr float kPopBurstLift = 250;
inline constexpr float kLifeLossScale = 1.2f;
inline constexpr float kLifeLossTurn = 360;
inline constexpr double kLifeLossHalf = 0.3;
inline constexpr double kPraiseDelay = 0.3;

// --- game over -------------------------------------------------------------------------
inline constexpr float kGameOverStartY = 1500;
inline constexpr double kGameOverLock = 0.5;
inline constexpr double kGameOverSlideSeconds = 0.5;
inline constexpr double kButtonLock = 1.0;
inline constexpr float kButtonPressScale = 0.9f;
inline constexpr double kButtonPressHalf = 0.3;
inline constexpr double kLeaveFadeSeconds = 0.5;

}  // namespace balloon_layout
