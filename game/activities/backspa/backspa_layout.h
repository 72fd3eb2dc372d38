/*
 * Holds the fixed numbers of the back spa: image names, places, stacking orders, tags, opacities
 * and timings, which the view reads to build its nodes and run its steps. Places are given for a
 * right hand, and the view passes those of the tools through forHand. Tools and pieces count from
 * 1 in the image names but from 0 in the arrays. Several values are tied together, such as a slide
 * and the place where it ends, so changing one can mean changing its partner.
 */
#pragma once
// Nodes, tools and timings of the back spa. Design points, y upward; the layer is shown
// squashed to 0.8 about the screen centre.
#include <array>

#include "base/geometry.h"

namespace backspa_layout {

using engine::Vec2;

// An image or particle file with its place. The pointer owns nothing, so it has to point at text
// that outlives it, such as a literal.
struct Placed {
    const char* image;
    Vec2 position;
};

// --- the main view -----------------------------------------------------------------------
inline constexpr Placed kBackground{"BackSpa_BG1.png", {384, 512}};
inline constexpr Placed kBack{"BackSpa_Panel.png", {384, 556}};
inline constexpr Placed kDirt{"BackSpa_Dirt.png", {388, 380}};
inline constexpr Placed kPimples{"BackSpa_Pimple.png", {384, 414}};
inline constexpr Placed kMask{"BackSpa_Mask.png", {384, 414}};

inline constexpr int kToolCount = 4;
inline constexpr const char* kPanelToolImages = "BackSpa_PanelTool%d.png";
// The opacity doubles as the tool's state: 255 starts a tool ready, while 254 looks the same to
// the eye but keeps it locked until an earlier step unlocks it.
struct MainTool {
    Vec2 position;
    int opacity;
};
// Tools 3 and 4 wait off the right edge until the towel is done.
inline constexpr std::array<MainTool, kToolCount> kPanelTools = {{
    {{260, 134}, 255},
    {{502, 102}, 254},
    {{1458, 102}, 254},
    {{1710, 92}, 254},
}};
inline constexpr int kPanelToolZ = 1;

inline constexpr int kPieceCount = 4;
inline constexpr const char* kPieceImages = "BackSpa_PanelTool4_%d.png";
// From the top of the back downward, which is also the order in which the stones must be laid.
inline constexpr std::array<Vec2, kPieceCount> kPieces = {{{382, 524}, {386, 460}, {386, 390}, {384, 318}}};
inline constexpr int kPieceZ = 1;
// Of the places still empty, one carries this tag; laying its stone passes the tag on to the
// following place.
inline constexpr int kNextPieceTag = 1;
inline constexpr int kLaterPieceTag = 2;

inline constexpr std::array<const char*, 2> kUseToolImages = {"BackSpa_PanelUseTool1.png",
                                                              "BackSpa_PanelUseTool2.png"};
inline constexpr Vec2 kUseToolStart{260, 134};
inline constexpr int kUseToolZ = 5;
// Starts as the first stone; the view swaps in the next image as long as stones remain.
inline constexpr Placed kDragPiece{"BackSpa_PanelTool4_1.png", {260, 134}};

// The back's canvas covers design x 0 to 1024 and y 0 to 768; everything the rubbing
// changes (dirt, pimples, mask) lies below y 768.
inline constexpr int kCanvasWidth = 1024;
inline constexpr int kCanvasHeight = 768;
inline constexpr Vec2 kCanvasPosition{512, 384};
inline constexpr int kCanvasZ = 0;

inline constexpr const char* kCheckpointImage = "CloseNormal.png";
// Must match the list below: with a larger count, std::array would fill the extra points with {0,
// 0}, which is off the back.
inline constexpr int kCheckpointCount = 28;
inline constexpr std::array<Vec2, kCheckpointCount> kCheckpoints = {{
    {302, 526}, {344, 542}, {388, 546}, {434, 544}, {474, 530}, {302, 488}, {348, 496},
    {392, 500}, {432, 500}, {478, 490}, {306, 446}, {358, 450}, {408, 450}, {462, 450},
    {306, 400}, {366, 400}, {414, 404}, {458, 398}, {314, 354}, {366, 362}, {408, 356},
    {454, 356}, {328, 314}, {382, 322}, {426, 316}, {462, 308}, {344, 284}, {398, 284},
}};
inline constexpr int kCheckpointZ = -1;  // under the background: never seen
inline constexpr int kHitAreaZ = -122;

inline constexpr const char* kBrushDotImage = "dummy_dot.png";
inline constexpr Vec2 kBrushScale{5, 3};
inline constexpr float kBrushRotation = 45;
inline constexpr int kBrushDotZ = 100;

// Drawn over the close-up, where the pimples it bursts on are.
inline constexpr Placed kPimpleBurst{"New_pimple.plist", {92, 222}};
// One above the close-up's 5, because the burst is a child of the layer and not of the close-up.
inline constexpr int kPimpleBurstZ = 6;

inline constexpr Placed kMenuButton{"menu.png", {68, 920}};
inline constexpr Placed kNextButton{"NextLevel.png", {580, 920}};
inline constexpr int kButtonZ = 50;
inline constexpr int kHintZ = 500;
inline constexpr float kLayerSquash = 0.8f;

// --- the pimple close-up -----------------------------------------------------------------
inline constexpr int kPopupZ = 5;
inline constexpr Placed kPopupBackground{"BackSpa_BG2.png", {384, 512}};
inline constexpr Placed kPopupBack{"BackSpa_Panel.png", {384, 512}};

inline constexpr int kPimpleCount = 5;
inline constexpr const char* kPimpleImage = "BackSpa_Pimple1.png";
inline constexpr const char* kPoppedPimpleImage = "BackSpa_Pimple2.png";
inline constexpr std::array<Vec2, kPimpleCount> kPopupPimples = {{
    {288, 716}, {290, 516}, {292, 266}, {550, 702}, {524, 270},
}};
// In the ice step a pimple's state is its tag, as its opacity changes only 2 seconds after the ice
// lands.
inline constexpr int kUntreatedTag = -1;
inline constexpr int kCooledTag = 1;

inline constexpr int kPopupToolCount = 4;
inline constexpr const char* kPopupToolImages = "BackSpa_PopupTool%d.png";
inline constexpr const char* kPopupUseToolImages = "BackSpa_PopupUseTool%d.png";
inline constexpr std::array<MainTool, kPopupToolCount> kPopupTools = {{
    {{162, 136}, 255},
    {{392, 58}, 254},
    {{608, 54}, 254},
    {{1586, 66}, 254},
}};
inline constexpr int kPopupToolZ = 1;
inline constexpr int kPopupUseToolZ = 10;
// Counted from 1 like the images, so the view subtracts 1 to index its array.
inline constexpr int kFlippedPopupUseTool = 2;

inline constexpr Placed kSpray{"ColorSprey_1.plist", {92, 222}};
inline constexpr int kSprayZ = -1;
inline constexpr float kSprayRotation = 180;

// In the same order as kPopupPimples, since the view uses one index for a pimple and its marks.
inline constexpr std::array<Vec2, kPimpleCount> kTool3Marks = {{
    {308, 718}, {314, 528}, {320, 278}, {570, 706}, {546, 288},
}};
// The held plaster is tested against these marks, not against the pimples themselves.
inline constexpr std::array<Vec2, kPimpleCount> kTool4Marks = {{
    {292, 722}, {300, 522}, {298, 276}, {554, 708}, {512, 278},
}};
inline constexpr int kMarkZ = 10;

// --- touches -------------------------------------------------------------------------------
inline constexpr Vec2 kUseToolOffset{0, 70};  // the towel, the popup tools and the stones
inline constexpr Vec2 kCreamToolOffset{-30, -50};
inline constexpr double kPopupOpenSeconds = 1.0;

// --- rubbing ---------------------------------------------------------------------------------
struct Rub {
    Vec2 stampOffset;
    float minDistance;
    bool minDistanceDraws;  // a move of exactly minDistance already stamps
    const char* sound;      // as each new checkpoint is covered
};
inline constexpr Rub kCreamRub{{-60, -100}, 1, false, "Cream_mask.mp3"};
inline constexpr Rub kTowelRub{{-20, 20}, 1, true, "towel.mp3"};
// Out of 28 checkpoints, so a rub is complete with up to three spots missed.
inline constexpr int kRubThreshold = 25;
inline constexpr double kRubSoundEvery = 0.5;

inline constexpr double kToolsLeaveDelay = 0.5;
inline constexpr double kToolsLeaveSeconds = 0.5;
// Outgoing and incoming tools travel the same distance: tool 3 goes from x 1458 to 1458 - 1200 =
// 258 and tool 4 from 1710 to 510, the places given below. Change the shift and the places
// together.
inline constexpr Vec2 kToolsLeave{-1200, 0};
inline constexpr Vec2 kTool3Arrives{258, 102};
inline constexpr Vec2 kTool4Arrives{510, 92};

// --- the popup tools --------------------------------------------------------------------------
inline constexpr Vec2 kSprayReach{50, 160};
// Added to the finger's point to place the hit area, here straight above the finger.
inline constexpr Vec2 kRemoverReach{0, 160};
inline constexpr float kRemoverReachScale = 0.5f;
// Steps of one in opacity record a pimple's progress without showing it: 255 untouched, 254
// sprayed, 253 popped.
inline constexpr int kSprayedOpacity = 254;
inline constexpr int kPoppedOpacity = 253;

// Five pulses of twice 0.5 seconds last 5 seconds, longer than the ice is seen: it drops away
// between 2.5 and 2.9 seconds.
inline constexpr int kCoolPulses = 5;
inline constexpr float kCoolPulseScale = 0.8f;
inline constexpr double kCoolPulseHalf = 0.5;
inline constexpr double kIceLeaveDelay = 2.5;
inline constexpr double kIceLeaveSeconds = 0.4;
inline constexpr Vec2 kIceLeave{0, -1500};
// Earlier than kIceLeaveDelay, so the pimple changes its look while the ice still lies on it.
inline constexpr double kCooledAfter = 2;
inline constexpr int kCooledOpacity = 100;
inline constexpr double kPopupToolsLeaveDelay = 2;
inline constexpr Vec2 kPopupTool4Arrives{386, 66};

// The fade ends 1.5 + 1 = 2.5 seconds after a plaster is placed, which equals kPopupCloseDelay:
// the close-up starts to shrink when the last plaster has gone.
inline constexpr double kPlasterFadeDelay = 1.5;
inline constexpr double kPlasterFadeSeconds = 1;
inline constexpr double kPopupCloseDelay = 2.5;
inline constexpr double kPopupCloseSeconds = 0.3;

// --- the stones and the ending ------------------------------------------------------------------
inline constexpr int kRingRepeat = -2;
inline constexpr double kStonesFadeDelay = 3;
inline constexpr double kStonesFadeSeconds = 2;
inline constexpr Vec2 kEndingStars{384, 512};
inline constexpr float kEndingStarsDelay = 4.0f;
inline constexpr double kNextButtonAfter = 4;

inline constexpr float kBurstDelay = 0.2f;
inline constexpr double kMenuToggleDelay = 0;
inline constexpr double kRedirectAfter = 1.0;
inline constexpr double kRedirectTransitionSeconds = 1.0;

// --- sounds -----------------------------------------------------------------------------------
inline constexpr const char* kTapSound = "tap button.mp3";
inline constexpr const char* kPimpleRemoveSound = "pimple remove.mp3";
inline constexpr const char* kPieceSound = "Puzzle Put.mp3";

// Far outside the design area, so that a parked node's box meets nothing.
inline constexpr Vec2 kParked{100000, 100000};
inline constexpr int kEnabledOpacity = 255;
inline constexpr Vec2 kHintParked{100000000, 100000000};

// --- spoken tool names (assets/sounds/voices.toml) --------------------------------------
// The tray's tools (the close-up's opener, tool 3, is tapped, not held) and the close-up's.
inline constexpr std::array<const char*, kToolCount> kToolNames = {
    "Name_Cream.mp3", "Name_Towel.mp3", nullptr, "Name_Spa_Stones.mp3",
};
inline constexpr std::array<const char*, kPopupToolCount> kPopupToolNames = {
    "Name_Spray.mp3", "Name_Cotton_Swab.mp3", "Name_Ice.mp3", "Name_Plaster.mp3",
};

}  // namespace backspa_layout
