/*
 * Holds the fixed numbers and image names that the cocktail view reads through its L alias, with
 * no logic of its own. Many nodes start hidden or far outside the picture and are brought in as
 * the steps advance. Delays and durations are tied together across steps, so changing one can make
 * a supply arrive before the previous one has left, or before input is back on. Opacity doubles as
 * state: a node can be picked up only while it is exactly at kEnabled.
 */
#pragma once
// Nodes, positions and timings of the cocktail maker. Design points, y upward; the layer
// is shown squashed to 0.8 about the screen centre.
#include <array>

#include "base/geometry.h"

namespace cocktail_layout {

using engine::Vec2;

// The position is in the parent's space, so entries placed in the glass, such as kGlassStraw, are
// offsets inside it and not screen points.
struct Placed {
    const char* image;
    Vec2 position;
};

inline constexpr int kGlassCount = 5;
inline constexpr int kFruitCount = 4;
inline constexpr int kStrawCount = 5;
// The running count goes from 1 to this value and picks the spoon or cube, so the view needs this
// many of each.
inline constexpr int kAddCount = 3;  // spoons of sugar, cubes of ice
inline constexpr float kLayerSquash = 0.8f;

// --- nodes ------------------------------------------------------------------------------
inline constexpr int kHintZ = 500;
inline constexpr Placed kBackground{"CockTailView_BG.png", {384, 512}};
inline constexpr const char* kGlassImages = "CockTailView_GlassUse%d.png";
inline constexpr std::array<Vec2, kGlassCount> kGlassChoices = {{{110, 184}, {258, 182}, {414, 182}, {558, 184}, {700, 182}}};
inline constexpr Placed kCocktailGlass{"CockTailView_GlassUse1.png", {418, 472}};
inline constexpr Placed kGlassStraw{"CockTailView_StrowUse1.png", {26, 192}};  // in the glass
inline constexpr int kInGlassZ = -1;  // the drink and the straw show through the glass
inline constexpr Placed kJuiceBase{"CockTailView_Juse0.png", {62, 98}};  // in the glass
// Number 0 is the base drink; the top layer takes the number of the chosen fruit, 1 to 4.
inline constexpr const char* kJuiceTopImages = "CockTailView_Juse%d.png";
inline constexpr int kFirstJuiceTop = 1;
// With a rate of 0 across and 1 upward, the bar keeps its full width and only its height follows
// the percentage. The midpoint's y of 0 pins the bottom edge, so the drink rises from below.
inline constexpr Vec2 kJuiceMidpoint{1, 0};
inline constexpr Vec2 kJuiceRate{0, 1};
inline constexpr Vec2 kDragGlassStart{110, 184};
// Shares its height with kSupplyRest, so the slide in is purely sideways: from -800 to 360.
inline constexpr Placed kJug{"CockTailView_JugThumb.png", {-800, 146}};
inline constexpr Placed kJugPour{"CockTailView_JugUse.png", {326, 610}};
inline constexpr Placed kPourEffect{"JugWaterParticle.plist", {388, 592}};
// Equal to kPourSeconds, so the stream ends as the jug starts to tip back.
inline constexpr float kPourEffectSeconds = 3;
inline constexpr Placed kSugarPlate{"CockTailView_SugerPlate.png", {-800, 146}};
inline constexpr Placed kSugarSpoon{"CockTailView_SugerUse.png", {360, 146}};
inline constexpr Placed kIceBowl{"CockTailView_IceBowel.png", {-800, 146}};
inline constexpr Placed kIceCube{"CockTailView_IceUse.png", {360, 146}};
// Used both as a starting position and as a relative move, so a row at y 0 leaves to y -500.
inline constexpr Vec2 kRowAway{0, -500};  // the fruit and straw rows wait below the screen
inline constexpr const char* kFruitImages = "CockTailView_Fruit%d.png";
inline constexpr std::array<Vec2, kFruitCount> kFruitChoices = {{{130, 150}, {326, 138}, {492, 196}, {664, 140}}};
inline constexpr const char* kFruitPieces = "CockTailView_UseFruit%d.png";
inline constexpr Vec2 kDragStart{130, 150};
inline constexpr const char* kStrawThumbs = "CockTailView_StrowThumb%d.png";
inline constexpr std::array<Vec2, kStrawCount> kStrawChoices = {{{96, 162}, {222, 134}, {364, 130}, {484, 140}, {640, 150}}};
inline constexpr const char* kStrawImages = "CockTailView_StrowUse%d.png";
inline constexpr Placed kMenuButton{"menu.png", {68, 830}};
inline constexpr Placed kNextButton{"NextLevel.png", {580, 830}};
inline constexpr int kButtonZ = 50;

// --- decoration -----------------------------------------------------------------------------
inline constexpr Placed kBackgroundParticles{"BGParticle.plist", {320, 550}};
inline constexpr Placed kSmoke{"SmokeParticle.plist", {320, 400}};
inline constexpr double kSmokeRestartEvery = 15;
inline constexpr Placed kMagic{"BGParticle_Magic.plist", {320, 50}};
inline constexpr double kMagicFirst = 1;
inline constexpr int kMagicRestMin = 10, kMagicRestMax = 15;
inline constexpr Placed kSpider{"MK_Spider.png", {700, 1150}};
// Anchored at the top centre, so the stretch lengthens the body downward.
inline constexpr Vec2 kSpiderAnchor{0.5f, 1};
inline constexpr int kSpiderClimbMin = 100, kSpiderClimbMax = 200;
inline constexpr int kSpiderWaitMin = 1, kSpiderWaitMax = 3;
inline constexpr int kSpiderRestMin = 3, kSpiderRestMax = 5;
inline constexpr Vec2 kSpiderStretch{1, 1.1f};
inline constexpr double kSpiderMoveSeconds = 1;
inline constexpr const char* kSpiderBlink = "MK_Halloween_EB.png";
inline constexpr double kBlinkShown = 0.3;
inline constexpr double kBlinkHidden = 2;
// Crossing to kCloudFar covers 2000 points in 10 seconds, and the way back takes as long.
inline constexpr Placed kCloud{"CockTailView_Cloude.png", {-800, 905}};
inline constexpr Vec2 kCloudFar{1200, 905};
inline constexpr double kCloudWait = 0.5;
inline constexpr double kCloudCrossSeconds = 10;

// --- play -----------------------------------------------------------------------------------
inline constexpr int kEnabled = 255;
inline constexpr int kJugPoured = 0;
// One below kEnabled: it looks the same on screen but fails the exact test for picking up.
inline constexpr int kSupplyDone = 254;
// Must outlast what slides in meanwhile: the jug needs 1 + 0.7 = 1.7 seconds, the straw row 0.5 +
// 1 = 1.5.
inline constexpr double kHoldSeconds = 2;
inline constexpr Vec2 kSupplyRest{360, 146};
inline constexpr double kSupplyArriveSeconds = 0.7;
inline constexpr double kRowMoveSeconds = 0.5;
inline constexpr double kJugArrivesAfter = 1;
inline constexpr double kPourSeconds = 3;
inline constexpr float kJugTippedRotation = -80;
inline constexpr double kJugTipSeconds = 0.2;
inline constexpr Vec2 kSupplyLeaves{1200, 0};
inline constexpr double kJugLeaveSeconds = 0.7;
inline constexpr double kJuiceFillDelay = 0.2;
inline constexpr double kJuiceFillSeconds = 3;
// Counted from the moment of pouring. The pouring jug is gone after 3 + 0.2 + 0.7 = 3.9 seconds,
// just before the sugar sets off.
inline constexpr double kSugarArrivesAfter = 4;
// Added pieces jump here before sinking: sugar and ice end at y 506, fruit at y 456.
inline constexpr Vec2 kDropInto{406, 606};
inline constexpr double kAddSinkSeconds = 0.3;
inline constexpr Vec2 kAddSink{0, -100};
// Matches kAddSinkSeconds, so the burst comes when the piece has shrunk away.
inline constexpr float kAddBurstDelay = 0.3f;
inline constexpr double kSupplyLeaveDelay = 0.5;
inline constexpr double kSupplyLeaveSeconds = 1;
inline constexpr double kIceArrivesAfter = 1;
inline constexpr double kRowArrivesAfter = 0.5;
inline constexpr double kRowArriveSeconds = 1;
inline constexpr double kTopFillDelay = 0.2;
inline constexpr double kTopFillSeconds = 2;
inline constexpr double kFruitSinkSeconds = 0.6;
inline constexpr Vec2 kFruitSink{0, -150};
inline constexpr Vec2 kEndingBurst{384, 512};
inline constexpr float kEndingBurstDelay = 0.5f;

// --- hints and leaving ----------------------------------------------------------------------
inline constexpr int kHintRotation = 0;
inline constexpr float kHintDelay = 0;
inline constexpr float kHintScale = 0.7f;
inline constexpr int kHintForever = -1;
inline constexpr double kMenuToggleDelay = 0;
inline constexpr double kRedirectAfter = 1;
inline constexpr double kRedirectTransitionSeconds = 1;

// --- sounds ---------------------------------------------------------------------------------
inline constexpr const char* kPickSound = "tap button.mp3";
inline constexpr const char* kPourSound = "add_water.mp3";
inline constexpr const char* kAddSound = "IceCube.mp3";

// --- spoken tool names (assets/sounds/voices.toml), one a supply in the order used -------
inline constexpr std::array<const char*, 6> kSupplyNames = {
    "Name_Glass.mp3", "Name_Juice.mp3", "Name_Sugar.mp3", "Name_Ice.mp3", "Name_Fruit.mp3", "Name_Straw.mp3",
};

}  // namespace cocktail_layout
