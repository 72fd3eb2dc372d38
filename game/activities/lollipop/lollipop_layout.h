/*
 * Supplies the numbers and image names the lollipop view reads when it builds its nodes and queues
 * its actions; there is no logic here. Many values depend on each other: waiting places lie 800
 * points from the resting places, and the delays of a view are set so that a tool arrives first,
 * its hint shows next and input opens last. The mould and category arrays are matched by index, so
 * their entries have to keep the same order. After changing one value of such a group, check the
 * others against it.
 */
#pragma once
// Nodes, positions and timings of the lollipop maker's three views: the bowl, the moulds
// and freezer, the decoration. Design points, y upward; the layer is shown squashed to 0.8
// about the screen centre.
#include <array>

#include "base/geometry.h"

namespace lollipop_layout {

using engine::Vec2;

// The position counts from the parent the node is added to. That is the view's layer for most
// entries, but the pouring jug for kWaterStream and the cream tool for kCreamPour, which is why
// those two are so small.
struct Placed {
    const char* image;
    Vec2 position;
};

// Far beyond the screen, so a parked node is neither seen nor hit, yet it stays in the scene and
// can be put back.
inline constexpr Vec2 kParked{100000, 100000};
inline constexpr float kLayerSquash = 0.8f;

// --- the activity layer --------------------------------------------------------------
inline constexpr int kTouchLockZ = 0;
inline constexpr int kDragImageZ = 10;
inline constexpr int kHintZ = 10;
inline constexpr Placed kSpider{"LV_Spider.png", {100, 1100 + 130}};  // y + i5Width
// The anchor is the middle of the top edge, so the stretch to 1.3 lengthens the spider downwards
// while its upper end stays put.
inline constexpr Vec2 kSpiderAnchor{0.5f, 1};
inline constexpr int kSpiderZ = 2;
inline constexpr double kSpiderRest = 3;
inline constexpr Vec2 kSpiderStretch{1.0f, 1.3f};
inline constexpr double kSpiderStretchSeconds = 0.3;
inline constexpr Placed kMenuButton{"menu.png", {68, 830}};
inline constexpr Placed kNextButton{"NextLevel.png", {580, 830}};
inline constexpr int kButtonZ = 50;

// --- view 1: the bowl ------------------------------------------------------------------
inline constexpr int kToolCount = 4;  // 1 water jug, 2 sugar, 3 syrup bottle, 4 secret bottle
inline constexpr Placed kBackground1{"LV_BG.png", {384, 512}};
inline constexpr Placed kBowlBack{"LV_BowlBack.png", {389, 245}};
inline constexpr Placed kBowlFront{"LV_Bowl.png", {389, 245}};
// Drawing order in the bowl view: the bowl's back and the liquids at 0, the falling sugar and the
// pouring jug at 1, the bowl's front at 2, the waiting ingredients at 5. What should look as if it
// is in the bowl has to stay below 2.
inline constexpr int kBowlFrontZ = 2;
inline constexpr Vec2 kInBowl{368, 275};
inline constexpr const char* kWaterInBowl = "LV_WaterInBowl.png";
inline constexpr const char* kSyrupInBowl = "LV_SyrupInBowl.png";
inline constexpr const char* kSecretInBowl = "LV_SecretInBowl.png";
inline constexpr int kToolZ = 5;
inline constexpr const char* kWaterJugThumb = "LV_WaterJugThumb.png";
inline constexpr const char* kSugarBowl = "LV_SugarBowl.png";
inline constexpr const char* kSyrupThumb = "LV_SyrupBottleThumb.png";
inline constexpr const char* kSecretThumb = "LV_SecretBottleThumb.png";
inline constexpr Vec2 kToolRest{664, 277};
inline constexpr Vec2 kToolWaitingRight{1464, 277};
inline constexpr Vec2 kSugarBowlWaiting{-690, 232};
inline constexpr Vec2 kSugarBowlRest{110, 232};
inline constexpr Placed kPouringJug{"LV_WaterJugUse.png", {543, 480}};
inline constexpr int kPouringJugZ = 1;
inline constexpr Placed kWaterStream{"Prtcl_LVWaterPout.plist", {6, 104}};
inline constexpr const char* kSyrupBottleUse = "LV_SyrupBottleUse.png";
inline constexpr const char* kSecretBottleUse = "LV_SecretBottleUse.png";
inline constexpr Vec2 kPouringBottle{504, 421};
inline constexpr int kPouringBottleZ = 2;
inline constexpr float kPouringBottleRotation = -105;
inline constexpr Placed kSyrupStream{"LV_SyrupPour.png", {410, 370}};
inline constexpr Placed kSecretStream{"LV_SecretPour.png", {410, 370}};
inline constexpr const char* kSugarCube = "LV_SugarCube.png";
// The sugar lands between the bowl's inside and its front, so it drops into the bowl.
inline constexpr int kLandingSugarZ = 1;

// These four work together and serve views 1 and 2 alike: the first tool has arrived after 0.2 + 1
// = 1.2 seconds, the hint shows at 1.3 and the input lock ends at 1.5. A longer slide needs a
// later hint and a longer lock.
inline constexpr double kFirstToolDelay = 0.2;
inline constexpr double kFirstToolSlideSeconds = 1;
inline constexpr double kViewInputLock = 1.5;
inline constexpr double kViewHintAfter = 1.3;

inline constexpr Vec2 kSugarFingerOffset{0, 50};  // the cubes ride above the finger
// Measured between centres while the finger is still moving. With the jug at {543, 480}, a drag
// image at {500, 440} is about 58.7 points away and pours.
inline constexpr float kPourReach = 60;          // drag image to the pouring jug or bottle
// Gives {389, 395}, the middle of the drop zone. As the cubes ride 50 above the finger, the finger
// itself aims for {389, 345}.
inline constexpr Vec2 kSugarDropAbove{0, 150};   // from the bowl
inline constexpr float kSugarReach = 80;
// Counted from the start of the fall, so the sound comes 0.1 seconds before the cubes land at 0.5.
inline constexpr double kSugarDropSoundAfter = 0.4;
inline constexpr Vec2 kSugarLanding{0, 15};  // from the bowl
inline constexpr double kSugarFallSeconds = 0.5;
inline constexpr int kPouredOpacity = 255;
// The liquid's fade is also the clock of the pour: the next ingredient is called when it ends, so
// this sets how long the jug or bottle stays out.
inline constexpr double kPourSeconds = 3;

// Added to the sugar bowl's waiting place and subtracted from the bottles': -690 + 800 = 110 and
// 1464 - 800 = 664. Changing a waiting place or this shift moves where the tool comes to rest.
inline constexpr Vec2 kNextToolSlide{800, 0};  // the sugar bowl comes from the left, the bottles from the right
// The hint follows at 0.8 + 0.3 = 1.1 seconds, before the lock of 1.5 runs out.
inline constexpr double kNextToolSlideSeconds = 0.8;
inline constexpr double kNextToolHintAfter = 0.3;
inline constexpr double kNextToolInputLock = 1.5;

// --- view 2: moulds and freezer ---------------------------------------------------------
inline constexpr int kMouldCount = 6;
inline constexpr Placed kBackground2{"LV_BG2.png", {384, 512}};
inline constexpr const char* kCreamTool = "LV_CreamTool.png";
inline constexpr int kCreamToolZ = 2;
inline constexpr Vec2 kCreamToolWaiting{1173, 676};
inline constexpr Placed kCreamPour{"LV_CreamPour.png", {5, 5}};
inline constexpr Vec2 kCreamPourAnchor{0.5f, 1};
// Index 0 to 2 is the left column from top to bottom, 3 to 5 the right one. kMoulds and
// kCreamStops use the same order, which is also the order of filling.
inline constexpr std::array<const char*, kMouldCount> kMouldImages = {
    "LV_CandyL0.png", "LV_CandyL1.png", "LV_CandyL2.png", "LV_CandyR0.png", "LV_CandyR1.png", "LV_CandyR2.png",
};
inline constexpr std::array<Vec2, kMouldCount> kMoulds = {{
    {222, 586}, {209, 462}, {201, 310}, {538, 627}, {557, 500}, {554, 364},
}};
// Where the cream tool's centre stands for each mould: 131 to 152 points to the right of it and 90
// to 106 above, so that the stream at the tool's lower left falls on the mould.
inline constexpr std::array<Vec2, kMouldCount> kCreamStops = {{
    {373, 676}, {361, 556}, {353, 413}, {675, 723}, {688, 603}, {686, 470},
}};
inline constexpr Placed kFreezer{"LV_Freeze.png", {386, 497}};
inline constexpr Placed kFreezerDoor{"LV_FreezeClose.png", {409, 509}};
inline constexpr int kFreezerDoorZ = 2;
inline constexpr const char* kDoorClosed = "LV_FreezeClose.png";
inline constexpr const char* kDoorOpening = "LV_FreezeOpen1.png";
inline constexpr const char* kDoorOpen = "LV_FreezeOpen2.png";
inline constexpr Placed kFreezerPlate{"LV_FreezePlate.png", {402, 451}};
inline constexpr int kUsedTag = 10;  // the freezer opened, the plate put in
inline constexpr Placed kFreezeBarBack{"LV_FreezeProgressBack.png", {377, 1693}};
inline constexpr int kFreezeBarZ = 5;
inline constexpr const char* kFreezeBar = "LV_FreezeProgress.png";
inline constexpr Vec2 kFreezeBarMidpoint{0, 1};
// Only the width follows the percentage; the height is full from the start.
inline constexpr Vec2 kFreezeBarRate{1, 0};

inline constexpr float kCreamPressScale = 0.95f;
inline constexpr double kCreamPressHalf = 0.1;
inline constexpr double kMouldFillSeconds = 1;
inline constexpr double kMouldFilledAfter = 1;
// As long as kCreamMoveSeconds, since both start when a mould is full. A tap therefore fills the
// next mould 1 + 0.5 = 1.5 seconds after the last one at the earliest.
inline constexpr double kCreamRest = 0.5;
inline constexpr double kCreamMoveSeconds = 0.5;
inline constexpr Vec2 kCreamLeaves{800, 0};
inline constexpr double kDoorFrameSeconds = 0.2;
inline constexpr double kFreezerInputLock = 1;
inline constexpr Vec2 kFreezeBarDrop{0, -800};
inline constexpr double kFreezeBarDropSeconds = 0.5;
inline constexpr double kFreezeSeconds = 3;
inline constexpr double kFrozenWait = 5;
// Equals the bar's drop and its filling, 0.5 + 3, so the burst meets the full bar.
inline constexpr float kFreezeBurstDelay = 3.5f;

// --- view 3: decoration -------------------------------------------------------------------
inline constexpr int kCategoryCount = 3;
inline constexpr int kItemCount = 5;
inline constexpr Placed kDecorBackground{"LV_DecorBG.png", {384, 512}};
inline constexpr Placed kTable{"LV_DecorBGTable.png", {384, 88}};
inline constexpr int kTableZ = 1;
inline constexpr Placed kLollipop{"LV_DecorCandy.png", {386, 625}};
inline constexpr const char* kDecorImages = "LV_DecorSubPanelUse%d_%d.png";
inline constexpr std::array<Vec2, kCategoryCount> kDecorPositions = {{{386, 732}, {386, 663}, {386, 604}}};
// Marks both a category with nothing chosen and the state before a category is picked. It has to
// stay below 0, as real indexes start there.
inline constexpr int kNoItem = -1;
inline constexpr const char* kCategoryThumbs = "LV_DecorMainThumb%d.png";
inline constexpr int kCategoryThumbZ = 3;
inline constexpr std::array<Vec2, kCategoryCount> kCategoryRest = {{{166, 276}, {395, 276}, {609, 278}}};
inline constexpr Vec2 kCategoryEntryDrop{0, -800};
inline constexpr Placed kSubPanel{"LV_DecorSubPanel.png", {384, 8}};
inline constexpr int kSubPanelZ = 5;
// The resting place lowered by 800. The view compares the panel's height with kSubPanel to tell
// whether it has come up yet, so this must remain the lower one.
inline constexpr Vec2 kSubPanelWaiting{384, -792};
inline constexpr const char* kItemThumbs = "LV_DecorSubPanel Thumb%d_%d.png";
// Five items at x = 80, 215, 350, 485 and 620, counted from the panel's left edge.
inline constexpr float kItemFirstX = 80;
inline constexpr float kItemSpacing = 135;

// The third thumb starts at 0.2 and rests at 1.0 seconds, ahead of the hint at 1.5 and the end of
// the lock at 2.
inline constexpr double kCategoryDelayEach = 0.1;
inline constexpr double kCategorySlideSeconds = 0.8;
inline constexpr double kDecorInputLock = 2;
inline constexpr double kDecorHintAfter = 1.5;
inline constexpr float kChoicePopScale = 1.1f;
inline constexpr double kChoicePopHalf = 0.1;
inline constexpr double kSubPanelRiseSeconds = 1;
inline constexpr double kSubPanelSettle = 0.2;
inline constexpr double kItemGrowSeconds = 0.3;
inline constexpr double kCategoryInputLock = 0.5;
inline constexpr double kItemInputLock = 0.3;
inline constexpr double kCompleteAfter = 0.5;
inline constexpr float kNextPulseScale = 0.85f;
inline constexpr double kNextPulseHalf = 0.2;
inline constexpr double kCompleteInputLock = 0.5;

// --- hints and leaving ----------------------------------------------------------------------
inline constexpr int kHintRotation = 0;
inline constexpr float kHintDelay = 0;
inline constexpr float kHintScale = 1;
inline constexpr int kHintForever = -1;
inline constexpr double kMenuToggleDelay = 0;
inline constexpr double kRedirectAfter = 1;
inline constexpr double kRedirectTransitionSeconds = 1;

// --- sounds ---------------------------------------------------------------------------------
inline constexpr const char* kToolEntrySound = "Tool Entry & Exit 1.mp3";
inline constexpr const char* kWaterSound = "Shower.mp3";
inline constexpr const char* kDropSound = "Drop.mp3";
inline constexpr const char* kPourSound = "sauce_pour.mp3";

// --- spoken tool names (assets/sounds/voices.toml), one a bowl tool ------------------------
inline constexpr std::array<const char*, kToolCount> kToolNames = {
    "Name_Water.mp3", "Name_Sugar.mp3", "Name_Syrup.mp3", "Name_Secret_Potion.mp3",
};

}  // namespace lollipop_layout
