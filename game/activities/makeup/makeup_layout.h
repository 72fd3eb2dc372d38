/*
 * Gives the make-up scene its fixed data: where pictures stand, how eight categories of ten items
 * differ, and how long moves, pauses and locks last. The view reads it while building its nodes
 * and again on taps, when a category's row decides the list spacing, the burst and whether the
 * picture unrolls. Categories and items are numbered from 1 in picture names while the arrays
 * start at 0, so a lookup subtracts 1. Several times depend on one another: a touch or lock delay
 * has to outlast the scroll or slide it covers.
 */
#pragma once
// Nodes, categories, lists and timings of the make-up. Design points, y upward; the layer
// is shown squashed to 0.8 about the screen centre.
#include <array>

#include "base/geometry.h"

namespace makeup_layout {

using engine::Vec2;

// A file and the point where it goes. `image` names a picture for a sprite and a .plist for a
// particle system.
struct Placed {
    const char* image;
    Vec2 position;
};

// A ninth category needs a row in kCategories and a value in both kCategoryX and kCategoryDrop as
// well; entries left out of these arrays are silently filled with zeros.
inline constexpr int kCategoryCount = 8;
inline constexpr int kItemCount = 10;

// --- the categories -------------------------------------------------------------------------
enum class ListLayout { Tall, Short };
enum class PickBurst { AboveFace, AtFace, EyeBursts };

// One row per category; category k is at index k - 1.
struct Category {
    Vec2 facePosition;   // where "MK_UseItems_k_n.png" stands
    // Seen against kCharacterZ, which is 1: category 3 has 0 and lies under the character,
    // category 7 has 4 and lies over the other face pictures.
    int faceZ;
    // Being visible does not count as being picked; the opacity tells that.
    bool shownAtStart;   // item 1 shown from the start (else hidden until picked)
    ListLayout list;
    PickBurst burst;
    // Read only for EyeBursts; the other rows leave both points at 0, 0.
    std::array<Vec2, 2> eyeBursts;  // for EyeBursts
    bool unrolls;        // the image unrolls from vertical scale 0
};

// Category 1, for example, has the tall list and its burst 200 above the picture, at (373, 709).
// Category 8 is the one row that unrolls.
inline constexpr std::array<Category, kCategoryCount> kCategories = {{
    {{373, 509}, 3, true, ListLayout::Tall, PickBurst::AboveFace, {}, false},
    {{380, 384}, 2, true, ListLayout::Short, PickBurst::AtFace, {}, false},
    {{381, 521}, 0, true, ListLayout::Short, PickBurst::EyeBursts, {{{301, 525}, {463, 525}}}, false},
    {{381, 531}, 2, true, ListLayout::Tall, PickBurst::AtFace, {}, false},
    {{384, 537}, 1, false, ListLayout::Short, PickBurst::AtFace, {}, false},
    {{382, 438}, 1, false, ListLayout::Short, PickBurst::AtFace, {}, false},
    {{386, 383}, 4, false, ListLayout::Short, PickBurst::EyeBursts, {{{236, 411}, {537, 411}}}, false},
    {{382, 485}, 1, false, ListLayout::Short, PickBurst::AtFace, {}, true},
}};
inline constexpr const char* kCategoryImages = "MK_MainTool_%d.png";
inline constexpr const char* kItemImages = "MK_SubTool_%d_%d.png";
inline constexpr const char* kFaceItemImages = "MK_UseItems_%d_%d.png";
inline constexpr float kAboveFaceBurstLift = 200;
inline constexpr int kEyeBallCategory = 3;
// A finger move of 100 points shifts the eyes by 0.8 of a point.
inline constexpr float kEyeFollowFactor = 0.008f;

// Opacity carries a face image's state: 254 untouched, 255 picked. A category button at
// 254 is the current one.
inline constexpr int kPicked = 255;
// One step below full opacity cannot be seen but can be compared. The tests are for exact values,
// so a fade on a face picture or category button would upset them.
inline constexpr int kUnpicked = 254;
inline constexpr int kChoosable = 255;
inline constexpr int kCurrent = 254;

// --- the scene ------------------------------------------------------------------------------
inline constexpr Placed kBackground{"MK_Background.png", {384, 512}};
// Longer than kStripTouchAfter, so the opening scroll is over before category taps are let in.
inline constexpr double kBuildInputLockSeconds = 1.2;
inline constexpr Placed kSmoke{"SmokeParticle.plist", {320, 400}};
inline constexpr double kSmokeRestartSeconds = 15;
inline constexpr Placed kLowSmoke{"LevelSmokePart.plist", {384, -100}};

inline constexpr const char* kSpiderImage = "MK_Spider.png";
inline constexpr std::array<Vec2, 2> kSpiders = {{{700, 1150}, {167, 1150}}};
// The top middle: a change of vertical scale stretches the spider downwards from a fixed upper
// end.
inline constexpr Vec2 kSpiderAnchor{0.5f, 1};
inline constexpr const char* kSpiderEyesImage = "MK_Halloween_EB.png";
inline constexpr double kSpiderEyesShownSeconds = 0.3;
inline constexpr double kSpiderEyesHiddenSeconds = 2;

inline constexpr Placed kPumpkin{"MK_Halloween.png", {382, 457}};
inline constexpr float kPumpkinPulseScale = 0.8f;
inline constexpr double kPumpkinPulseSeconds = 1;
inline constexpr Placed kPumpkinSmile{"MK_Halloween_Smily.png", {132, 173}};
inline constexpr double kPumpkinSmileShownSeconds = 0.1;
inline constexpr double kPumpkinSmileHiddenSeconds = 1;

inline constexpr Placed kFaceOutline{"MK_Character_WhitePart.png", {383, 526}};
inline constexpr const char* kCharacterImages = "MK_Character_%d.png";
inline constexpr Vec2 kCharacterPosition{374, 505};
inline constexpr int kCharacterZ = 1;
inline constexpr Placed kEyebrows{"MK_EyeBrow.png", {380, 574}};
inline constexpr int kEyebrowsZ = 2;
inline constexpr const char* kEyelidImages = "MK_Character_EB_%d.png";
inline constexpr Vec2 kEyelidPosition{380, 531};
inline constexpr int kEyelidZ = 2;
inline constexpr double kEyelidShownSeconds = 0.2;
inline constexpr double kEyelidHiddenSeconds = 3;

// --- the bottom strip -------------------------------------------------------------------------
inline constexpr const char* kBottomPanelImage = "MK_Bottom_Panel.png";
inline constexpr Vec2 kBottomPanelStored{384, 105};  // y - i5Width
// Order on the layer: this panel 5, side panel 15, bursts 30. kStripZ and kDecorationZ order
// children inside their own parents and are not measured against these.
inline constexpr int kBottomPanelZ = 5;
inline constexpr Vec2 kStripPosition{0, 10};
inline constexpr int kStripZ = 20;
inline constexpr float kStripViewWidth = 768;
inline constexpr float kStripViewHeightFactor = 1.5f;  // times the panel's height
// With a view 768 wide, 1732 points are left to scroll.
inline constexpr float kStripContentWidth = 2500;
inline constexpr std::array<float, kCategoryCount> kCategoryX = {174, 444, 774, 1074, 1294, 1574, 1854, 2134};
// Below half the strip's height.
inline constexpr std::array<float, kCategoryCount> kCategoryDrop = {40, 20, 10, 10, 35, 20, 70, 50};
// The bottom middle, so kCategoryX gives a button's centre and the computed y its lower edge,
// whatever the picture's height.
inline constexpr Vec2 kCategoryAnchor{0.5f, 0};

inline constexpr Placed kRockingDecoration{"MK_MainTool_5_1.png", {150, 104}};  // on button 5
inline constexpr int kRockingButton = 5;
inline constexpr float kRockDegrees = 10;
inline constexpr double kRockSeconds = 1;
inline constexpr Placed kJumpingDecoration{"MK_MainTool_6_1.png", {150, 112}};  // on button 6
inline constexpr int kJumpingButton = 6;
inline constexpr float kJumpHeight = 30;
inline constexpr double kJumpSeconds = 3;
inline constexpr int kDecorationZ = 15;

// --- the side panel -------------------------------------------------------------------------
inline constexpr const char* kSidePanelImage = "MK_Side_Panel.png";
inline constexpr Vec2 kSidePanelRest{73, 627};
// 500 points to the left of the rest position at the same height, so the slide is level.
inline constexpr Vec2 kSidePanelAway{-427, 627};
inline constexpr int kSidePanelZ = 15;
inline constexpr Vec2 kItemListPosition{-5, 90};
inline constexpr float kItemListViewHeight = 448;
inline constexpr float kItemListContentNarrowing = 20;  // content: the panel's width - 20
inline constexpr float kItemXOffset = 5;                // items at half the content width + 5

// Item n stands at firstY - spacing * (n - 1), so the first item is the highest.
struct ListShape {
    float contentHeight;
    float firstY;
    float spacing;
};
// The tenth item lands at 2450 - 260 * 9 = 110 here and at 1500 - 160 * 9 = 60 in the short list.
// More items or wider spacing need a larger firstY and contentHeight, or the last ones fall below
// 0.
inline constexpr ListShape kTallList{2600, 2450, 260};
inline constexpr ListShape kShortList{1600, 1500, 160};

struct Wander {
    Vec2 by;
    double seconds;
    bool flip;
};
// The walk and the scaling run as separate loops, so their lengths need not match: the first
// pumpkin walks for 8 seconds and scales for 5. The two steps of a walk must cancel out, or the
// pumpkin drifts further on each round.
struct SideDecoration {
    const char* image;
    Vec2 position;
    std::array<Wander, 2> walk;  // out (then flipped), back (then unflipped)
    std::array<float, 2> scales;
    std::array<double, 2> scaleSeconds;
};
inline constexpr std::array<SideDecoration, 2> kSidePumpkins = {{
    {"MK_Side_Panel_Pumpkin_1.png", {-10, 50}, {{{{120, 0}, 3, true}, {{-120, 0}, 5, false}}}, {0.7f, 1}, {3, 2}},
    {"MK_Side_Panel_Pumpkin_2.png", {121, 31}, {{{{-300, 0}, 10, true}, {{300, 0}, 10, false}}}, {0.85f, 1}, {2, 1}},
}};
inline constexpr Placed kSideGlass{"MK_Side_Panel_Glass.png", {72, 45}};

inline constexpr double kPanelInSeconds = 0.5;
inline constexpr double kListScrollSeconds = 1;
// Just over kListScrollSeconds, so touches come on only after the scroll has ended.
inline constexpr double kListTouchAfter = 1.05;
inline constexpr double kPanelSwapPause = 0.5;
inline constexpr const char* kPanelSound = "Tool Entry & Exit 1.mp3";

// --- effects ----------------------------------------------------------------------------------
inline constexpr const char* kPickBurst = "toolComplete.plist";
inline constexpr const char* kEyeBurst = "EyeBallParticle.plist";
inline constexpr int kBurstZ = 30;
inline constexpr Placed kFinalStars{"fallingstar.plist", {320, 500.5f}};
inline constexpr Vec2 kFinalBurstAt{384, 512};
// Far outside the scene; a burst waits here until it is given its real place.
inline constexpr Vec2 kParked{100000, 100000};

inline constexpr const char* kPickSound = "PARTICLE1.mp3";
inline constexpr const char* kCheerSound = "cheer.mp3";
inline constexpr double kPraiseDelay = 0.3;
inline constexpr std::array<const char*, 8> kPraiseVoices = {
    "Amazing.mp3", "beautiful.mp3", "Excellent.mp3", "fantastic.mp3",
    "perfect_01.mp3", "perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3",
};

// --- the frame --------------------------------------------------------------------------------
inline constexpr Placed kMenuButton{"menu.png", {68, 920}};   // 790 + i5Width
inline constexpr Placed kNextButton{"NextLevel.png", {580, 920}};
inline constexpr int kButtonZ = 50;
inline constexpr int kHintZ = 500;
inline constexpr double kMenuToggleDelay = 0;
inline constexpr double kRedirectAfter = 1;
inline constexpr double kRedirectTransitionSeconds = 1;
inline constexpr float kLayerSquash = 0.8f;

// --- the locks and the taps -----------------------------------------------------------------
inline constexpr double kStripScrollSeconds = 1;
inline constexpr double kStripTouchAfter = 1.05;
inline constexpr float kTapSlop = 10;
// Covers the panel's first entry, 0.5 + 1.05 = 1.55 seconds. A swap takes 0.5 + 0.5 + 1.05 = 2.05,
// and its last 1.05 hold the lock themselves.
inline constexpr double kCategoryLockSeconds = 2;
// Outlasts the item's press (0.6), the unrolling (0.5) and the wait before the praise (0.3).
inline constexpr double kPickLockSeconds = 1.5;
inline constexpr float kCategoryPressScale = 0.8f;
inline constexpr double kCategoryPressSeconds = 0.3;
inline constexpr float kCategoryBreathScale = 0.9f;
inline constexpr double kCategoryBreathInSeconds = 0.5;
inline constexpr double kCategoryBreathOutSeconds = 0.3;
// One breath takes 0.5 + 0.3 + 1 = 1.8 seconds.
inline constexpr double kCategoryBreathPause = 1;
inline constexpr float kItemPressScale = 0.8f;
inline constexpr double kItemPressSeconds = 0.3;
inline constexpr double kUnrollSeconds = 0.5;
inline constexpr double kCompleteShowAfter = 0.5;

// --- the spider and the pumpkin -----------------------------------------------------------------
inline constexpr double kSpiderEverySeconds = 12;
inline constexpr int kSpiderDropMin = 100, kSpiderDropMax = 200;
inline constexpr float kSpiderStretch = 1.1f;
// The whole show takes 1 + 2 + 1 + 1 = 5 seconds, well inside the 12 between two shows, so one
// spider's run ends before the next draw.
inline constexpr double kSpiderStretchSeconds = 1;
inline constexpr double kSpiderHangSeconds = 2;
inline constexpr double kSpiderDropSeconds = 1;

// Counted from the start of a move, so it must exceed the longest one, the flight of 5 seconds;
// otherwise two moves would pull at the pumpkin together.
inline constexpr int kPumpkinPauseMin = 10, kPumpkinPauseMax = 12;
struct PumpkinMove {
    float rotation;
    bool flies;         // moves to `target` and jumps back home; else out by `by` and back
    Vec2 target;
    Vec2 by;
};
// movePumpkin draws a row from 1 to 5 with the count written out there, so a new row also needs
// that range widened.
inline constexpr std::array<PumpkinMove, 5> kPumpkinMoves = {{
    {45, true, {958, 1510}, {}},
    {-45, true, {0, 1586}, {}},
    {90, false, {}, {150, 0}},
    {45, false, {}, {200, 150}},
    {-145, false, {}, {-100, -100}},
}};
inline constexpr double kPumpkinFlySeconds = 5;
inline constexpr double kPumpkinOutSeconds = 1;
inline constexpr double kPumpkinBackSeconds = 0.5;
inline constexpr double kPumpkinRestSeconds = 2;

}  // namespace makeup_layout
