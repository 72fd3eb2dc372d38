#pragma once
// Nodes, categories, lists and timings of the dress-up. Design points, y upward, before the
// layer's squash to 0.8 about the screen centre.
#include <array>

#include "base/geometry.h"

namespace dressup_layout {

using engine::Vec2;

struct Placed {
    const char* image;
    Vec2 position;
};

inline constexpr int kCategoryCount = 5;
inline constexpr int kItemCount = 10;

// --- the scene, in the order it is built -------------------------------------------------------
inline constexpr int kHintZ = 500;
inline constexpr Placed kBackground{"DressupView_BG.png", {384, 512}};
inline constexpr Placed kBackgroundParticles{"BGParticle.plist", {320, 550}};
inline constexpr Placed kSmoke{"SmokeParticle.plist", {320, 400}};
inline constexpr double kSmokeRestartSeconds = 15;
inline constexpr Placed kMagic{"BGParticle_Magic.plist", {320, 50}};
inline constexpr double kMagicFirstWait = 1.0;
inline constexpr int kMagicPauseMin = 10, kMagicPauseMax = 15;

inline constexpr Placed kSpider{"MK_Spider.png", {700, 1150}};
inline constexpr Vec2 kSpiderAnchor{0.5f, 1};
inline constexpr const char* kSpiderBlinkImage = "MK_Halloween_EB.png";
inline constexpr double kSpiderBlinkShown = 0.3, kSpiderBlinkHidden = 2.0;
inline constexpr Placed kPumpkin{"MK_Halloween.png", {382, 557}};
inline constexpr Placed kPumpkinSmile{"MK_Halloween_Smily.png", {132, 273}};
inline constexpr double kSmileShown = 0.1, kSmileHidden = 1.0;

// --- the character group ---------------------------------------------------------------------
enum class MakeUpShown { Always, UnlessNone };
struct CharacterImage {
    const char* pattern;    // %d: the make-up entry, or WhichCharacter; else a plain image
    int makeUpEntry;        // MaintainMKToDP entry; 0: the image does not read one
    const char* noneImage;  // the pattern with 0: the image for none chosen in the make-up
    Vec2 position;
    MakeUpShown shown;
};
inline constexpr std::array<CharacterImage, 9> kCharacterImages = {{
    {"DressupView_CharecterWhitepart.png", 0, nullptr, {362, 878}, MakeUpShown::Always},
    {"DressupView_EyeBall%d.png", 3, "DressupView_EyeBall0.png", {362, 876}, MakeUpShown::Always},
    {"DressupView_Charecter%d.png", 0, nullptr, {388, 516}, MakeUpShown::Always},
    {"DressupView_EyeShadow%d.png", 5, "DressupView_EyeShadow0.png", {362, 880}, MakeUpShown::UnlessNone},
    {"DressupView_Mask%d.png", 8, "DressupView_Mask0.png", {362, 866}, MakeUpShown::UnlessNone},
    {"DressupView_CharecterEyebrow.png", 0, nullptr, {362, 890}, MakeUpShown::Always},
    {"DressupView_EyeLash%d.png", 4, "DressupView_EyeLash0.png", {362, 878}, MakeUpShown::UnlessNone},
    {"DressupView_Lips%d.png", 2, "DressupView_Lips0.png", {362, 840}, MakeUpShown::Always},
    {"DressupView_Blush%d.png", 6, "DressupView_Blush0.png", {362, 852}, MakeUpShown::UnlessNone},
}};
inline constexpr int kCharacterImageIndex = 2;  // the one formed with WhichCharacter

// Item layer k shows "DressupView_UseItem%d_%d.png"; at first with MaintainItem's entry
// (layers 1 and 3) or item 1.
struct ItemLayer {
    Vec2 position;
    int maintainItemEntry;  // 0: starts with item 1
    const char* noneImage;  // the image for an entry of 0 (no item chosen yet)
};
inline constexpr std::array<ItemLayer, kCategoryCount> kItemLayers = {{
    {{360, 866}, 1, "DressupView_UseItem1_0.png"},
    {{358, 490}, 0, nullptr},
    {{366, 842}, 7, "DressupView_UseItem3_0.png"},
    {{364, 776}, 0, nullptr},
    {{364, 148}, 0, nullptr},
}};
inline constexpr const char* kItemLayerImages = "DressupView_UseItem%d_%d.png";

// --- the panels ------------------------------------------------------------------------------
inline constexpr Placed kMainPanel{"DressupView_PanelL.png", {76, 532}};
inline constexpr double kMainPanelWait = 0.7, kMainPanelMoveSeconds = 0.5, kMainScrollSeconds = 0.5;
inline constexpr Vec2 kMainScrollPosition{20, 142};
inline constexpr float kScrollHeight = 666;
inline constexpr int kScrollZ = 5;
inline constexpr const char* kCategoryImages = "DressupView_MainThumb%d.png";
inline constexpr float kMainInnerHeightFactor = 7;  // times thumbnail 1's height
inline constexpr float kCategoryGap = 55;
inline constexpr int kButtonZ = 10;

inline constexpr Vec2 kItemPanelAway{1500, 532};
inline constexpr Vec2 kItemPanelIn{692, 532};
inline constexpr double kItemPanelMoveSeconds = 0.3, kItemPanelWait = 0.2, kItemScrollSeconds = 1.0;
inline constexpr Vec2 kItemScrollPosition{642, 144};
inline constexpr const char* kItemImages = "DressupView_Thumb%d_%d.png";
inline constexpr std::array<float, kCategoryCount> kItemInnerHeightFactor = {11.5f, 11.5f, 11.5f, 12.5f, 12.5f};
inline constexpr std::array<float, kCategoryCount> kItemXOffset = {20, 30, 25, 25, 25};
inline constexpr float kItemGap = 35;

// A chosen category's button and the worn item rock for ever.
inline constexpr float kRockDegrees = 7;
inline constexpr double kRockSeconds = 0.3;

// --- effects ----------------------------------------------------------------------------------
inline constexpr const char* kStepParticles = "ToolCompletePart_%d.plist";
inline constexpr int kStepParticleCount = 6;
inline constexpr const char* kEyeParticle = "EyeBallParticle.plist";
inline constexpr std::array<Vec2, 2> kEyeBursts = {{{322, 854}, {400, 856}}};
inline constexpr int kEyeCategory = 3;
inline constexpr Placed kEndingParticle{"fallingstar.plist", {0.5f, 500.5f}};
inline constexpr int kParticleZ = 30;
inline constexpr Vec2 kParked{100000, 100000};
// The burst a pick draws (1 to 3): the two step particles and how far above the layer.
struct BurstPair {
    std::array<int, 2> particles;
    Vec2 lift;
};
inline constexpr std::array<BurstPair, 3> kBursts = {{
    {{4, 6}, {0, 100}}, {{2, 3}, {0, 100}}, {{1, 3}, {0, 0}},
}};
inline constexpr const char* kPickSound = "PARTICLE1.mp3";
inline constexpr const char* kCheerSound = "cheer.mp3";
inline constexpr double kNextButtonAfter = 0.5;

// --- the frame --------------------------------------------------------------------------------
inline constexpr Placed kMenuButton{"menu.png", {68, 0}};  // y = -130 + i5Width
inline constexpr Placed kNextButton{"NextLevel.png", {580, 0}};
inline constexpr int kFrameButtonZ = 50;
inline constexpr double kShowAdsAfter = 0.2;
inline constexpr double kMenuToggleDelay = 0;
inline constexpr double kRedirectAfter = 1.0;
inline constexpr double kRedirectTransitionSeconds = 1.0;
inline constexpr float kLayerSquash = 0.8f;

// --- decorations ------------------------------------------------------------------------------
inline constexpr int kSpiderDropMin = 100, kSpiderDropMax = 200;
inline constexpr int kSpiderPause1Min = 1, kSpiderPause1Max = 3;
inline constexpr int kSpiderPause2Min = 3, kSpiderPause2Max = 5;
inline constexpr float kSpiderStretch = 1.1f;
inline constexpr double kSpiderMoveSeconds = 1.0;
inline constexpr float kPumpkinPulseScale = 0.8f;
inline constexpr double kPumpkinPulseSeconds = 1.0;
inline constexpr int kPumpkinPauseMin = 10, kPumpkinPauseMax = 12;
struct PumpkinWander {
    float rotation;
    bool flies;  // moves to `target`, then jumps to `home`; else out by `by` and back
    Vec2 target;
    Vec2 by;
};
inline constexpr std::array<PumpkinWander, 5> kPumpkinWanders = {{
    {45, true, {958, 1510}, {}},
    {-45, true, {0, 1586}, {}},
    {90, false, {}, {150, 0}},
    {45, false, {}, {200, 150}},
    {-145, false, {}, {-100, -100}},
}};
inline constexpr Vec2 kPumpkinWanderHome{382, 457};  // 100 lower than it starts
inline constexpr double kPumpkinFlySeconds = 5.0;
inline constexpr double kPumpkinOutSeconds = 1.0, kPumpkinBackSeconds = 0.5, kPumpkinRestSeconds = 2.0;

}  // namespace dressup_layout
