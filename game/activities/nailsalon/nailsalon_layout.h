/*
 * Supplies the fixed numbers, file names and tables that the salon's two passes are built from;
 * the one method, Group::entering(), hands out part of a table. In the cleaning pass kTools,
 * kGroups and kToolNames describe the same six tools and must keep the same order, with kGroups
 * naming them by number from 1. Several tool thresholds are the sizes of the mark tables (bubbles,
 * drops, hairs), so adding a mark also raises the work its tool asks for. The painting pass goes
 * by choice, polish or patterns, then by swatch. Image names holding %d are printf patterns and
 * need one int for each %d before they can be loaded.
 */
#pragma once
// Nodes, tools and timings of the nail salon's two passes. Design points, y upward; the
// layer is shown squashed to 0.8 about the screen centre.
#include <array>
#include <span>

#include "base/geometry.h"
#include "common/tool_panel.h"

namespace nailsalon_layout {

using engine::Vec2;

struct Placed {
    const char* image;
    Vec2 position;
};

// The pass numbers also fit the background's file pattern: 2 put into kBackgroundImages gives
// NailSalon_Step2_BG.png, the same file kOverlayContent names. Renumbering the passes would mean
// renaming the images.
inline constexpr int kCleaningPass = 1;
inline constexpr int kPaintingPass = 2;

// --- both passes ---------------------------------------------------------------------------
inline constexpr const char* kBackgroundImages = "NailSalon_Step%d_BG.png";
inline constexpr Vec2 kBackgroundPosition{384, 512};
inline constexpr double kBuildInputLockSeconds = 1.2;

inline constexpr const char* kMarkerImage = "Round_indication.png";
inline constexpr int kMarkerCount = 8;
inline constexpr int kMarkerZ = 5;
inline constexpr float kMarkerScale = 0.65f;
inline constexpr float kMarkerPulseScale = 0.9f;
// Half of a pulse: 0.5 s up from 0.65 to 0.9 and 0.5 s back make a beat of one second.
inline constexpr double kMarkerPulseHalf = 0.5;

inline constexpr const char* kPimpleBurst = "New_pimple.plist";
inline constexpr const char* kSpongeBubbles = "SpongBubblePart.plist";
inline constexpr const char* kToolCompleteBurst = "toolComplete.plist";
inline constexpr int kBurstZ = 30;
inline constexpr Placed kFinalStars{"fallingstar.plist", {320, 500.5f}};

inline constexpr Vec2 kCanvasPosition{384, 512};
inline constexpr int kEraseCanvasZ = 2;

inline constexpr Placed kMenuButton{"menu.png", {68, 920}};
inline constexpr Placed kNextButton{"NextLevel.png", {580, 920}};
inline constexpr int kButtonZ = 50;
inline constexpr Placed kProbe{"Dummy.png", {310, 599}};
inline constexpr int kProbeZ = -50;
inline constexpr int kHintZ = 500;
inline constexpr float kLayerSquash = 0.8f;

// --- the cleaning pass ------------------------------------------------------------------------
inline constexpr Placed kTubWater{"NailSalon_Tub_Water_1.png", {384, 485}};
// Image 1 isn't listed because kTubWater already starts with it. At 0.2 s a frame, one run through
// these two takes 0.4 s.
inline constexpr std::array<const char*, 2> kTubWaterFrames = {"NailSalon_Tub_Water_2.png",
                                                               "NailSalon_Tub_Water_3.png"};
inline constexpr double kTubWaterAfter = 1;
inline constexpr double kTubWaterSecondsPerFrame = 0.2;
inline constexpr Placed kCleaningHand{"NailSalon_Hand.png", {392, 435}};
inline constexpr Placed kHandDirt{"NailSalon_Hand_Dirt.png", {406, 377}};

inline constexpr const char* kInjuryImage = "NailSalon_Hand_Injury.png";
struct Turned {
    Vec2 position;
    float rotation;
};
inline constexpr std::array<Turned, 2> kInjuries = {{{{493, 388}, 75}, {{277, 477}, 0}}};

inline constexpr const char* kHairImages = "NailSalon_Hair_%d.png";
inline constexpr int kHairCount = 5;
struct Hair {
    Vec2 position;
    bool flippedX;
};
inline constexpr std::array<Hair, kHairCount> kHairs = {{
    {{461, 555}, false}, {{377, 579}, true}, {{260, 693}, false}, {{272, 377}, true}, {{530, 396}, false},
}};

inline constexpr const char* kWaterDropImage = "sv_water_drop.png";
inline constexpr int kWaterDropCount = 26;
inline constexpr std::array<Vec2, kWaterDropCount> kWaterDrops = {{
    {168, 601}, {206, 542}, {253, 478}, {270, 396}, {294, 327}, {373, 312}, {460, 318}, {548, 375}, {592, 467},
    {461, 408}, {363, 392}, {320, 483}, {406, 446}, {437, 517}, {364, 541}, {282, 560}, {261, 647}, {345, 620},
    {342, 726}, {426, 607}, {424, 722}, {263, 729}, {372, 483}, {314, 409}, {415, 365}, {506, 377},
}};
inline constexpr int kWaterDropZ = 5;
// Multiplied by a drop's index, this staggers the drops. Counting from 0, the last of the 26 waits
// 25 * 0.1 = 2.5 s and, with a one-second fall, is done at 3.5 s.
inline constexpr double kDropDelayPerIndex = 0.1;
inline constexpr double kDropFallSeconds = 1;
inline constexpr Vec2 kDropFall{0, -30};

inline constexpr const char* kBubbleImage = "NailSalon_Bubble.png";
inline constexpr int kBubbleCount = 29;
inline constexpr std::array<Vec2, kBubbleCount> kBubbles = {{
    {282, 467}, {376, 509}, {436, 455}, {498, 373}, {371, 422}, {291, 396}, {308, 312}, {401, 339},
    {476, 304}, {350, 580}, {346, 673}, {331, 767}, {411, 726}, {417, 638}, {432, 547}, {263, 718},
    {277, 647}, {295, 554}, {167, 600}, {200, 538}, {240, 452}, {423, 383}, {548, 421}, {591, 484},
    {524, 353}, {350, 378}, {217, 641}, {256, 582}, {379, 308},
}};
inline constexpr int kBubbleZ = 4;
inline constexpr double kBubbleDelayPerIndex = 0.1;
inline constexpr float kBubblePulseScale = 1.1f;
inline constexpr double kBubblePulseHalf = 0.5;

inline constexpr const char* kNailImages = "NailSalon_Nail_%d.png";
inline constexpr Vec2 kNailsPosition{390, 438};
inline constexpr Placed kCleaningPanel{"NailSalon_Step1_Panel.png", {384, 16}};
inline constexpr int kPanelZ = 5;
inline constexpr int kUseToolZ = 15;

inline constexpr Vec2 kSoapBubblesAt{0.5f, 0.5f};  // of the soap's size
inline constexpr const char* kSoapBubbles = "SoapBubble.plist";
inline constexpr Vec2 kLemonDropsAt{0.2f, 0.2f};
inline constexpr const char* kLemonDrops = "LemonDrop.plist";
inline constexpr const char* kShowerWaterFrames = "Spa_ShowerWater_Anim_%d.png";
inline constexpr int kShowerWaterFrameCount = 4;
inline constexpr double kShowerWaterSecondsPerFrame = 0.1;
inline constexpr Vec2 kShowerWaterPosition{-200, 20};
inline constexpr int kShowerWaterZ = -1;
inline constexpr const char* kClipperFrames = "NailSalon_UseTool_Clipper_%d.png";
inline constexpr double kClipperSecondsPerFrame = 0.1;
inline constexpr double kLemonSqueezeSeconds = 0.5;

inline constexpr const char* kCheckpointImage = "Dummy.png";
inline constexpr int kCheckpointCount = 15;
// Three points for each nail, in the order of kNailTargets, so index / 3 gives the nail: index 7
// is {315, 925}, and 7 / 3 = 2 is the target {313, 866}. Reordering either table alone breaks that
// pairing.
inline constexpr std::array<Vec2, kCheckpointCount> kCheckpoints = {{
    {613, 608}, {621, 632}, {635, 653}, {425, 858}, {421, 889}, {419, 922}, {320, 892}, {315, 925},
    {310, 952}, {248, 845}, {241, 877}, {234, 914}, {139, 706}, {126, 731}, {113, 750},
}};
inline constexpr int kCheckpointZ = 5;
inline constexpr int kNailCount = 5;
inline constexpr std::array<Vec2, kNailCount> kNailTargets = {{{623, 565}, {418, 832}, {313, 866}, {240, 811}, {126, 664}}};

enum class ToolKind { Soap, Shower, Towel, Remover, Clipper, Lemon };
// One cleaning tool, with separate pictures for lying on the panel and for being in use. The probe
// offset and scale are set per tool because the working end differs: the shower's offset points
// left, as kShowerWaterPosition does. heldSound must be tested before it is played, since the
// lemon has none.
struct Tool {
    ToolKind kind;
    int group;
    const char* panelImage;
    const char* useImage;
    Vec2 restPosition;
    const char* heldSound;  // looped while held; null for none
    Vec2 probeOffset;
    float probeScale;
    int threshold;
    bool endsGroup;
};
inline constexpr int kToolCount = 6;
// The position in this table, counted from 1, is the tool number used in kGroups, and kToolNames
// follows the same order, so a move here has to be made in all three. Soap and shower each ask for
// all 29 bubbles, the towel for 26 drops, the clipper for 5 hairs. endsGroup is set on the last
// tool of groups 1 and 2; the lemon, alone in group 3, leaves it false because kGroups has no
// fourth group to go on to.
inline constexpr std::array<Tool, kToolCount> kTools = {{
    {ToolKind::Soap, 1, "Spa_BottomTool_1.png", "Spa_UseTool_1.png", {129, 66}, "sponge rub.mp3", {0, 50}, 1,
     kBubbleCount, false},
    {ToolKind::Shower, 1, "Spa_BottomTool_2.png", "Spa_UseTool_2.png", {355, 99}, "Shower.mp3", {-150, 0}, 1,
     kBubbleCount, false},
    {ToolKind::Towel, 1, "NailSalon_PnlTowle.png", "NailSalon_UseTool_Towel.png", {609, 66}, "towel.mp3", {0, 50},
     3.5f, kWaterDropCount, true},
    {ToolKind::Remover, 2, "NailSalon_PnlNailDirtRemover.png", "NailSalon_UseTool_NailDirt.png", {232, 98},
     "steam machine.mp3", {-30, -15}, 1, 2, false},
    {ToolKind::Clipper, 2, "NailSalon_PnlClipper.png", "NailSalon_UseTool_Clipper_1.png", {520, 70}, "GrassCut.mp3",
     {-80, 50}, 2, kHairCount, true},
    {ToolKind::Lemon, 3, "NailSalon_PnlLemon.png", "NailSalon_UseTool_Lemon.png", {395, 64}, nullptr, {0, 55}, 2, 14,
     false},
}};
inline constexpr Vec2 kUseToolOffset{0, 50};
inline constexpr const char* kOpenSoapImage = "Spa_BottomTool_1_1.png";

// Tools that share the panel. The array always has room for three, so count says how many entries
// are real: group 3 holds one tool and two blank entries. Which tools belong here must agree with
// Tool::group in kTools.
struct Group {
    std::array<PanelEntry, 3> tools;
    int count;
    // Returns a view of the first count entries, leaving the blank ones out. The view points into
    // this Group and owns nothing, so the Group must outlive it, as the constants in kGroups do.
    // count has to stay between 0 and 3, because the cast would turn a negative one into a huge
    // length.
    std::span<const PanelEntry> entering() const { return {tools.data(), static_cast<std::size_t>(count)}; }
};
inline constexpr int kGroupCount = 3;
inline constexpr std::array<Group, kGroupCount> kGroups = {{
    {{{{1, 0.4}, {2, 0.8}, {3, 1.2}}}, 3},
    {{{{4, 0.4}, {5, 0.8}}}, 2},
    {{{{6, 1.0}}}, 1},
}};
inline constexpr double kToolEnterAfter = 1.0;
inline constexpr double kToolOpenAfter = 1.5;
inline constexpr double kToolEntrySoundAgainAfter = 0.5;
inline constexpr double kNextGroupAfter = 0.5;
// The values are matched by position with PanelMotion in common/tool_panel.h, so a change to the
// order there has to be repeated here.
inline constexpr PanelMotion kPanelMotion{
    1500, -1000, 1.0, 0.5, 0.15, {{0.98f, 1.05f}, {1.05f, 0.98f}, {1, 1}}, "Panel Entry.mp3", 1.1f, 0.5, 2.0, 150,
};
inline constexpr int kDimmed = 150;

inline constexpr Vec2 kStepBurst{378, 467};
inline constexpr double kDirtFadeSeconds = 1;
inline constexpr double kToolHomeSeconds = 0.5;
inline constexpr int kInjuryFadePerEvent = 3;
// Works with the step of 3 above. Starting from a full 255, 81 steps leave 12 and the 82nd leaves
// 9, the first value below 11. A bigger step shortens the rubbing needed in proportion.
inline constexpr int kInjuryGoneBelow = 11;
inline constexpr double kHairFallSeconds = 0.5;
// Three times the length of the fall, so a fade begun together with the fall is only a third
// through when the hair stops moving.
inline constexpr double kHairFadeSeconds = 1.5;
inline constexpr float kHairTurn = -360;
inline constexpr Vec2 kHairFall{0, -500};

inline constexpr const char* kBrushImage = "Sv_Brush.png";
// The same offset as the lemon's probeOffset in kTools, which keeps the stamped spot and the
// probed spot together; change both or neither.
inline constexpr Vec2 kLemonStampOffset{0, 55};
inline constexpr const char* kLemonSound = "Paint Brush.mp3";
// The lemon has no looping heldSound in kTools, so its sound is spaced by this interval instead.
inline constexpr double kLemonSoundEvery = 1.5;
inline constexpr Vec2 kLemonBurst{315, 905};
inline constexpr double kPassChangeAfter = 1;
inline constexpr double kPassChangeTransitionSeconds = 1;

// --- the painting pass ----------------------------------------------------------------------------
inline constexpr Placed kDoneButton{"doneBtn.png", {711, 800}};
inline constexpr int kDoneButtonZ = 10;
inline constexpr float kPulseDownScale = 0.9f;
inline constexpr float kPulseUpScale = 1.1f;
inline constexpr double kPulseHalf = 0.5;
inline constexpr int kPaintCanvasZ = 1;
inline constexpr Placed kBrushDot{"DOT.png", {100, 100000}};
inline constexpr float kBrushDotScale = 0.2f;
inline constexpr int kBrushDotZ = 500;
inline constexpr Placed kNailShine{"NailSalon_Step2_NailShiner.png", {406, 536}};
inline constexpr const char* kPatternImages = "NailSalon_Step2_UsePattern_%d.png";
inline constexpr Vec2 kPatternPosition{420, 720};
inline constexpr int kPaintLayerZ = 1;
inline constexpr Placed kNailStencil{"NailSalon_Draw_Nail.png", {419, 736}};
// The same picture and position as the painting pass's background, so the two line up. Moving
// kBackgroundPosition means moving this as well.
inline constexpr Placed kOverlayContent{"NailSalon_Step2_BG.png", {384, 512}};
inline constexpr Placed kPaintingHand{"NailSalon_Hand.png", {434, 436}};
inline constexpr Placed kPaintingPanel{"NailSalon_Step2_BottomPnl.png", {384, -32}};
inline constexpr int kPaintingPanelZ = 10;

inline constexpr const char* kBottleImages = "NailSalon_Step2_ColorBottol_%d.png";
inline constexpr const char* kOpenBottleImage = "NailSalon_Step2_ColorBottol_1_1.png";
inline constexpr std::array<Vec2, 2> kBottles = {{{296, 31}, {451, 21}}};
inline constexpr float kOffRight = 1000;
inline constexpr int kBottleZ = 15;
// One delay for each bottle. With the 0.8 s entry, the second bottle arrives at 0.4 + 0.8 = 1.2 s.
inline constexpr std::array<double, 2> kBottleEntryDelays = {0.2, 0.4};
inline constexpr double kBottleEntrySeconds = 0.8;
inline constexpr double kBottleEntryPeriod = 0.3;
inline constexpr double kPaintingToolsOpenAfter = 0.5;

inline constexpr Placed kBrush{"NailSalon_Step2_UseBrush.png", {615, 724}};
inline constexpr const char* kBrushColourImages = "NailSalon_Step2_UseBrushColor_%d.png";
inline constexpr Vec2 kBrushColourAt{40, 22};
inline constexpr const char* kMagicSparkle = "MagicPart.plist";
inline constexpr int kMagicSparkleZ = 5;

inline constexpr Placed kSidePanel{"NailSalon_Step2_SidePnl.png", {73, 332}};
inline constexpr int kSidePanelZ = 9;
inline constexpr Vec2 kSwatchListAt{5, 115};
inline constexpr float kSwatchListHeight = 500;
inline constexpr float kSwatchListInset = 20;  // the content is this much narrower than the panel
inline constexpr int kSwatchCount = 10;
inline constexpr const char* kSwatchImages = "NailSalon_Step2_PnlTool_%d_%d.png";
// Places the ten swatches down a column, y upward from the bottom of the content. Polish starts at
// 1450 and ends at 1450 - 9 * 150 = 100; patterns run from 1150 to 1150 - 9 * 115 = 115. Both
// start 50 below the top of their content, so a new swatch count needs a new height and first y.
struct SwatchLayout {
    float contentHeight;
    float firstY;
    float stepY;
};
// By choice: 1 polish, 2 patterns.
inline constexpr std::array<SwatchLayout, 2> kSwatchLayouts = {{{1500, 1450, -150}, {1200, 1150, -115}}};
inline constexpr float kSwatchInsetX = 5;
inline constexpr double kSwatchScrollSeconds = 1;
inline constexpr double kSidePanelSeconds = 0.5;
// Slightly longer than the one-second scroll, so that touches given back by this timer don't
// interrupt a scroll started at the same moment.
inline constexpr double kSwatchTouchesBackAfter = 1.05;
inline constexpr double kBottleLockSeconds = 1;
inline constexpr double kSwatchLockSeconds = 1.5;

struct Rgb {
    unsigned char r, g, b;
};
// One colour for each swatch. An entry too many won't compile, but raising kSwatchCount without
// adding colours compiles and leaves the last ones black.
inline constexpr std::array<Rgb, kSwatchCount> kColours = {{
    {230, 25, 15}, {22, 217, 235}, {240, 23, 207}, {250, 240, 20}, {130, 120, 110},
    {70, 216, 240}, {255, 107, 190}, {50, 60, 250}, {255, 45, 57}, {225, 200, 230},
}};

inline constexpr const char* kSparkles = "EaringParticle.plist";
// In the order of kNailTargets, but for the painting hand, which stands 42 further right than the
// cleaning hand (434 against 392). The spots are accordingly 41 to 46 to the right of their
// targets; if kPaintingHand moves, these must follow.
inline constexpr std::array<Vec2, kNailCount> kSparkleSpots = {{{669, 574}, {459, 831}, {356, 857}, {282, 809}, {170, 659}}};
inline constexpr Vec2 kPaintStampOffset{0, -50};
inline constexpr Vec2 kSparkleOffset{0, -50};
inline constexpr double kDoneHideAfter = 0.3;
inline constexpr double kNextButtonAfter = 0.5;

// --- feedback and leaving -------------------------------------------------------------------------
inline constexpr double kPraiseDelay = 0.3;
inline constexpr std::array<const char*, 8> kPraiseVoices = {
    "Amazing.mp3", "beautiful.mp3", "Excellent.mp3", "fantastic.mp3",
    "perfect_01.mp3", "perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3",
};
inline constexpr double kMenuToggleDelay = 0;
inline constexpr double kRedirectAfter = 1.0;
inline constexpr double kRedirectTransitionSeconds = 1.0;

inline constexpr const char* kToolEntrySound = "Tool Entry & Exit 1.mp3";
inline constexpr const char* kStepSound = "PARTICLE1.mp3";
inline constexpr const char* kCheerSound = "cheer.mp3";
inline constexpr const char* kPaintSound = "Paint Brush.mp3";

// Far outside the design area, so a node put here is out of sight and out of reach without being
// removed.
inline constexpr Vec2 kParked{100000, 100000};
inline constexpr int kEnabled = 255;
// One step below kEnabled, too little to see if used as an opacity. Code telling the two apart
// must compare exactly, since a test such as >= 254 would take them for the same.
inline constexpr int kUsed = 254;
inline constexpr int kHeldTag = 1;

// --- spoken tool names (assets/sounds/voices.toml) --------------------------------------
// One a cleaning tool, in the tools' order, and the polish brush's.
inline constexpr std::array<const char*, kToolCount> kToolNames = {
    "Name_Soap.mp3", "Name_Shower.mp3", "Name_Towel.mp3", "Name_Nail_Cleaner.mp3", "Name_Nail_Clipper.mp3",
    "Name_Lemon.mp3",
};
inline constexpr const char* kBrushName = "Name_Nail_Polish.mp3";

}  // namespace nailsalon_layout
