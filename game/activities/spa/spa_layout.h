/*
 * Holds only compile-time data: where each node stands, how long each movement takes, and two
 * tables that describe the play. kSteps has one row for each of the thirteen steps, numbered from
 * 1 by their order, and kGroups names the same numbers to say which tools come into the panel
 * together. Reordering one table therefore changes what the other means, and groupsMatchSteps
 * compares the two while the program is being built. Loose constants such as kTweezersStep also
 * hold step numbers and have to follow the table by hand. At the end the panel timings, scales and
 * entry sound are gathered into kPanelMotion for the shared tool panel.
 */
#pragma once
// Nodes, tools, steps and timings of the spa. Design points, y upward; the layer is
// shown squashed to 0.8 about the screen centre.
#include <array>
#include <span>

#include "base/geometry.h"
#include "common/tool_panel.h"

namespace spa_layout {

using engine::Vec2;

struct Placed {
    const char* image;
    Vec2 position;
};
// Carries no image because both nodes of a pair share one, named by a separate constant; the flag
// mirrors it for the other side of the face.
struct FlippablePlaced {
    Vec2 position;
    bool flippedX;
};

// --- the face and the scene ------------------------------------------------------
inline constexpr Placed kBackground{"Spa_bg.png", {384, 512}};
inline constexpr double kBuildInputLockSeconds = 1.2;
inline constexpr Placed kBackgroundParticles{"BGParticle.plist", {320, 550}};
inline constexpr Placed kBubbleParticles{"SpaBubblePart.plist", {320, 0}};
inline constexpr const char* kCharacterImages = "Spa_Character_%d.png";
inline constexpr Vec2 kCharacterPosition{370, 632};

inline constexpr const char* kEyebrowImages = "Spa_Char_EyeBrow_%d.png";
// Also the size of the position list. A shorter list would still build, leaving the remaining
// hairs at a default position, so count and entries must change together.
inline constexpr int kEyebrowHairCount = 14;
// Hairs 1 to 7 use images 1 to 7; hairs 8 to 14 use them again, mirrored.
inline constexpr std::array<Vec2, kEyebrowHairCount> kEyebrowHairs = {{
    {421, 726}, {429, 732}, {442, 737}, {458, 744}, {475, 748}, {434, 734}, {491, 747},
    {322, 727}, {316, 730}, {307, 735}, {291, 742}, {274, 747}, {298, 739}, {256, 747},
}};
// Half of kEyebrowHairCount. A hair above 7 takes its image number less 7, so hair 9 uses image 2.
inline constexpr int kEyebrowImagesPerSide = 7;

inline constexpr const char* kPimpleImage = "Spa_Pimpal.png";
inline constexpr int kPimpleCount = 6;
inline constexpr std::array<Vec2, kPimpleCount> kPimples = {{
    {458, 786}, {360, 726}, {298, 597}, {280, 542}, {486, 612}, {445, 538},
}};

inline constexpr Placed kFaceDirt{"Spa_Char_FaceDirt.png", {370, 633}};
inline constexpr Placed kNoseDirt{"Spa_Char_NoseDirt.png", {363, 606}};
inline constexpr Placed kNoseStrip{"Spa_UseTool_9.png", {372, 607}};
inline constexpr int kNoseStripOpacity = 254;

inline constexpr const char* kEyeDirtImages = "Spa_Char_EyeDartPart_%d.png";
// Index 0 is the eye with the smaller x here, in kEyeCovers and in kEyePads, so one index means
// the same eye in all three lists.
inline constexpr std::array<Vec2, 2> kEyeDirt = {{{283, 661}, {460, 660}}};

inline constexpr const char* kEyeCoverImage = "Spa_UseTool_8.png";
inline constexpr std::array<FlippablePlaced, 2> kEyeCovers = {{{{290, 682}, false}, {{453, 687}, true}}};
inline constexpr const char* kEyePadImage = "Spa_UseTool_7.png";
// The mirroring is the reverse of kEyeCovers: here the item at index 0 is flipped, there the one
// at index 1.
inline constexpr std::array<FlippablePlaced, 2> kEyePads = {{{{283, 645}, true}, {{456, 644}, false}}};
inline constexpr int kEyeItemZ = 3;

inline constexpr const char* kFaceMaskImages = "Spa_FaceMask_%d.png";
inline constexpr Vec2 kFaceMaskPosition{371, 648};

// --- the panel ---------------------------------------------------------------------
inline constexpr const char* kBottomPanelImage = "Spa_BottomPanel.png";
// Stored without the lift: kPanelLift makes the y 146 before i5Width is taken off. The
// restPosition values in kSteps already contain the lift and must not get it twice.
inline constexpr Vec2 kBottomPanelStored{385, 126};
inline constexpr float kPanelLift = 20;  // the panel and its tools stand at y - i5Width + 20
inline constexpr int kPanelZ = 5;
inline constexpr float kPanelEntryOffsetX = 1500;  // tools wait off the right edge
inline constexpr float kPanelExitX = -1000;

// The position is in the panel tool's own space, so the lid travels with its box. The picture is
// also the useImage of step 4.
inline constexpr Placed kLidOverlay{"Spa_UseTool_4.png", {85, 50}};  // child of panel tool 4
inline constexpr const char* kPadOverlayImage = "Spa_BottomTool_7_1.png";
inline constexpr std::array<FlippablePlaced, 2> kPadOverlays = {{{{73, 58}, false}, {{120, 54}, true}}};
inline constexpr int kPanelOverlayZ = 10;
inline constexpr const char* kOpenJarImage = "Spa_BottomTool_1_1.png";

inline constexpr int kUseToolZ = 15;
// Far outside the design area, so a node put here is out of sight and out of reach without being
// hidden or removed.
inline constexpr Vec2 kParked{100000, 100000};

// Tool state carried by node properties.
inline constexpr int kEnabled = 255;
inline constexpr int kDimmed = 150;
// One below kEnabled: as an opacity the difference cannot be seen, but a comparison still tells a
// used tool from an enabled one. Rounding or fading this value would lose that state.
inline constexpr int kUsed = 254;
inline constexpr int kHeldTag = 1;
inline constexpr int kFreeTag = 0;

// --- animations on the tools ----------------------------------------------------------
inline constexpr const char* kShowerWaterFrames = "Spa_ShowerWater_Anim_%d.png";
inline constexpr int kShowerWaterFrameCount = 4;
inline constexpr double kShowerWaterSecondsPerFrame = 0.1;
inline constexpr Vec2 kShowerWaterPosition{-200, 20};
inline constexpr int kShowerWaterZ = -1;
// Step numbers counted from 1, matching the two Shower rows of kSteps. Moving rows in that table
// means changing these, and kTweezersStep, kSprayStep and kSteamStep, as well.
inline constexpr std::array<int, 2> kShowerSteps = {2, 5};
// The second frame is the useImage of step 7, so a full cycle ends on the picture the tool has
// when it is not animated.
inline constexpr std::array<const char*, 2> kTweezersFrames = {"Spa_UseTool_5_1.png", "Spa_UseTool_5.png"};
inline constexpr double kTweezersSecondsPerFrame = 0.3;
inline constexpr int kTweezersStep = 7;
inline constexpr Placed kSprayParticles{"spray.plist", {44, 147}};
// Steps 12 and 13 share StepKind::Mist, so the kind alone cannot say which particles belong to the
// tool; this number and kSteamStep can.
inline constexpr int kSprayStep = 12;
inline constexpr Placed kSteamParticles{"steam.plist", {77, 102}};
inline constexpr int kSteamStep = 13;

// --- water drops, checkpoints, markers ---------------------------------------------------
inline constexpr const char* kWaterDropImage = "sv_water_drop.png";
inline constexpr int kWaterDropCount = 16;
inline constexpr std::array<Vec2, kWaterDropCount> kWaterDrops = {{
    {292, 785}, {360, 791}, {433, 789}, {362, 747}, {377, 698}, {373, 652}, {429, 604}, {317, 610},
    {245, 622}, {277, 573}, {310, 529}, {356, 498}, {486, 602}, {451, 550}, {492, 607}, {432, 627},
}};
// The Towel rows of kSteps use 14 as their threshold. A threshold of 16 would count on two drops
// that are never there to wipe.
inline constexpr int kShownWaterDrops = 14;  // drops 15 and 16 never appear
inline constexpr double kDropDelayPerIndex = 0.1;
inline constexpr double kDropFallSeconds = 1.0;
// A displacement, not a place: with y upward, drop 1 at (292, 785) ends its fall at (292, 755).
inline constexpr Vec2 kDropFall{0, -30};

inline constexpr const char* kCheckpointImage = "Dummy.png";
inline constexpr int kCheckpointCount = 27;
inline constexpr std::array<Vec2, kCheckpointCount> kCheckpoints = {{
    {341, 797}, {434, 797}, {484, 786}, {385, 796}, {299, 790}, {257, 758}, {434, 763}, {336, 752}, {380, 710},
    {248, 631}, {311, 622}, {285, 591}, {260, 561}, {303, 527}, {256, 594}, {348, 496}, {400, 500}, {440, 524},
    {467, 564}, {492, 603}, {504, 659}, {452, 616}, {462, 593}, {439, 582}, {395, 764}, {277, 623}, {491, 632},
}};
inline constexpr int kCheckpointZ = 15;
// Two fewer than the 27 checkpoints, so the cream counts as spread with up to two spots still
// missed. Both Cream rows of kSteps repeat this number.
inline constexpr int kCreamThreshold = 25;

inline constexpr const char* kMarkerImage = "Round_indication.png";
inline constexpr int kMarkerCount = 8;
inline constexpr float kMarkerScale = 0.65f;
inline constexpr double kMarkerTurnSeconds = 3;

// --- effects ----------------------------------------------------------------------------
inline constexpr const char* kPimpleBurst = "New_pimple.plist";
inline constexpr const char* kSpongeBubbles = "SpongBubblePart.plist";
inline constexpr const char* kToolCompleteBurst = "toolComplete.plist";
inline constexpr int kBurstZ = 30;
inline constexpr Placed kFinalStars{"fallingstar.plist", {320, 500.5f}};

inline constexpr Placed kProbe{"Dummy.png", {310, 599}};
inline constexpr int kProbeZ = -50;  // beneath the background: never seen
// Among siblings the drawing order is canvas 2, eye items 3, panel 5, tools in use 15, bursts 30,
// buttons 50 and the hint 500.
inline constexpr int kCanvasZ = 2;
inline constexpr int kHintZ = 500;

inline constexpr Placed kMenuButton{"menu.png", {68, 930}};
inline constexpr Placed kNextButton{"NextLevel.png", {580, 930}};
inline constexpr int kButtonZ = 50;

// Positions are given before the squash. A tool resting at (161, 81) appears at x = 384 - 223 *
// 0.8 = 205.6 and y = 512 - 431 * 0.8 = 167.2.
inline constexpr float kLayerSquash = 0.8f;
// Where the idle hint leads a tool that works on the whole face.
inline constexpr Vec2 kIdleHintFace{370, 640};

// --- the thirteen steps ------------------------------------------------------------------
inline constexpr int kStepCount = 13;
inline constexpr int kGroupCount = 6;

// What a step does while its tool is dragged; the view dispatches on this, never on the
// step's number.
enum class StepKind { Cream, Shower, Towel, Tweezers, PimplePop, EyePads, EyeCovers, NoseStrip, Mist };

// Row i describes step i + 1. Two rows may share pictures, as steps 2 and 5 do, so an image does
// not identify a step.
struct Step {
    int group;
    StepKind kind;
    const char* panelImage;
    const char* useImage;
    Vec2 restPosition;      // with the panel lift already applied
    const char* heldSound;  // looped while the tool is held; null for none
    Vec2 useToolOffset;     // from the touch point
    // Kept apart from useToolOffset so that the working point need not be the middle of the
    // picture: the shower's picture is 100 up but its probe 150 up, and the tweezers' probe lies
    // 80 to the left.
    Vec2 probeOffset;
    // Widens the reach of tools that work over an area: 3 for the creams and 2.5 for the towels,
    // against 1 in the other rows.
    float probeScale;
    // The unit depends on the kind. It is 0 in the Shower rows, which have kShowerDoneOpacity as
    // their limit instead.
    int threshold;          // what the step must reach: checkpoints, drops, hairs, items, moves
    // A Shower row carries the number of the Cream row before it: step 1 puts on mask 1 and step 2
    // washes it off, then steps 4 and 5 do the same with mask 2.
    int faceMask;           // the mask a cream puts on or a shower washes off; 0 for none
    bool panelStays;        // the tool's box stays in the panel while an item is carried
    bool endsGroup;         // the next step opens with the next group
};
// Several thresholds repeat constants: 25 is kCreamThreshold, 6 is kPimpleCount, 70 is
// kMistEvents, and 14 is kShownWaterDrops for the towels but kEyebrowHairCount for the tweezers.
// groupsMatchSteps does not compare them, so change each pair together.
inline constexpr std::array<Step, kStepCount> kSteps = {{
    {1, StepKind::Cream, "Spa_BottomTool_1.png", "Spa_UseTool_1.png", {161, 81}, nullptr, {0, 50}, {0, 50}, 3, 25, 1, false, false},
    {1, StepKind::Shower, "Spa_BottomTool_2.png", "Spa_UseTool_2.png", {380, 120}, "Shower.mp3", {0, 100}, {0, 150}, 1, 0, 1, false, false},
    {1, StepKind::Towel, "Spa_BottomTool_3.png", "Spa_UseTool_3.png", {615, 79}, "towel.mp3", {0, 50}, {0, 50}, 2.5f, 14, 0, false, true},
    {2, StepKind::Cream, "Spa_BottomTool_4.png", "Spa_UseTool_4.png", {161, 78}, nullptr, {0, 50}, {-60, 100}, 3, 25, 2, false, false},
    {2, StepKind::Shower, "Spa_BottomTool_2.png", "Spa_UseTool_2.png", {379, 120}, "Shower.mp3", {0, 100}, {0, 150}, 1, 0, 2, false, false},
    {2, StepKind::Towel, "Spa_BottomTool_3.png", "Spa_UseTool_3.png", {612, 79}, "towel.mp3", {0, 50}, {0, 50}, 2.5f, 14, 0, false, true},
    {3, StepKind::Tweezers, "Spa_BottomTool_5.png", "Spa_UseTool_5.png", {226, 72}, nullptr, {0, 50}, {-80, 50}, 1, 14, 0, false, false},
    {3, StepKind::PimplePop, "Spa_BottomTool_6.png", "Spa_UseTool_6.png", {564, 84}, nullptr, {0, 50}, {0, 130}, 1, 6, 0, false, true},
    {4, StepKind::EyePads, "Spa_BottomTool_7.png", "Spa_UseTool_7.png", {238, 80}, nullptr, {0, 50}, {0, 50}, 1, 2, 0, true, false},
    {4, StepKind::EyeCovers, "Spa_BottomTool_8.png", "Spa_UseTool_8.png", {553, 78}, nullptr, {0, 50}, {0, 130}, 1, 2, 0, true, true},
    {5, StepKind::NoseStrip, "Spa_BottomTool_9.png", "Spa_UseTool_9.png", {243, 73}, nullptr, {0, 50}, {0, 50}, 1, 1, 0, true, false},
    {5, StepKind::Mist, "Spa_BottomTool_10.png", "Spa_UseTool_10.png", {547, 118}, "HairSpray.mp3", {0, 50}, {0, 50}, 1, 70, 0, false, true},
    {6, StepKind::Mist, "Spa_BottomTool_11.png", "Spa_UseTool_11.png", {384, 118}, "ironSteam.mp3", {0, 50}, {0, 50}, 1, 70, 0, false, false},
}};

// Tools entering with each group, with their delays; the group before leaves.
using Entry = PanelEntry;
// The array has room for three tools, and enteringCount says how many are real. Read the entries
// through tools(), since the unused ones hold only default values.
struct Group {
    std::array<Entry, 3> entering;
    int enteringCount;
    // The span points into this group and copies nothing, so the group must outlive it; the
    // entries of kGroups do. For group 6 it has length 1.
    std::span<const Entry> tools() const { return {entering.data(), static_cast<std::size_t>(enteringCount)}; }
};
// The tool numbers are step numbers. From group 2 on, the first delay is no shorter than
// kToolLeaveSeconds, which gives the old tools time to go; group 1 has none to wait for and starts
// at 0.4.
inline constexpr std::array<Group, kGroupCount> kGroups = {{
    {{{{1, 0.4}, {2, 0.8}, {3, 1.2}}}, 3},
    {{{{4, 1.6}, {5, 2.0}, {6, 2.4}}}, 3},
    {{{{7, 1.6}, {8, 2.0}}}, 2},
    {{{{9, 1.6}, {10, 2.0}}}, 2},
    {{{{11, 1.6}, {12, 2.0}}}, 2},
    {{{{13, 1.0}}}, 1},
}};
// The two tables must agree: each step enters with its own group, exactly once, and the
// last step of each group but the last is the one that ends it.
constexpr bool groupsMatchSteps() {
    int entered[kStepCount] = {};
    for (int g = 0; g < kGroupCount; ++g) {
        for (int e = 0; e < kGroups[g].enteringCount; ++e) {
            const int step = kGroups[g].entering[e].tool;
            // The range is tested first because the number is then used as an index. Groups count
            // from 1 and g from 0, so step 4, listed in kGroups[1], must have group 2.
            if (step < 1 || step > kStepCount || kSteps[step - 1].group != g + 1) return false;
            ++entered[step - 1];
        }
    }
    for (int i = 0; i < kStepCount; ++i) {
        // Catches both mistakes at once: 0 means a step no group brings in, 2 a step listed twice.
        if (entered[i] != 1) return false;
        // For i = 2 the next row has group 2 instead of 1, so step 3 must end its group. For i =
        // 12 the bound check stops the read past the table and gives false, so step 13 must not be
        // marked: no group follows it.
        const bool lastOfGroup = i + 1 < kStepCount && kSteps[i + 1].group != kSteps[i].group;
        if (kSteps[i].endsGroup != lastOfGroup) return false;
    }
    return true;
}
// A mismatch stops the build, so an edit to one table cannot be left without its counterpart in
// the other.
static_assert(groupsMatchSteps(), "every step enters once, with its group, and only a group's last step ends it");

inline constexpr double kToolEnterAfter = 1.0;
inline constexpr double kToolOpenAfter = 1.5;
inline constexpr double kToolEntrySoundAgainAfter = 0.5;  // also the input lock of a group change
inline constexpr double kToolLeaveSeconds = 1.0;
inline constexpr double kToolArriveSeconds = 0.5;
inline constexpr double kToolSettleSeconds = 0.15;
// The last scale has to be (1, 1); otherwise the tool would stay distorted after it settles.
inline constexpr std::array<Vec2, 3> kToolSettleScales = {{{0.98f, 1.05f}, {1.05f, 0.98f}, {1, 1}}};
inline constexpr double kNextToolOpenAfter = 1.0;  // after a group change

// The enabled tool's pulse.
inline constexpr float kPulseScale = 1.1f;
inline constexpr double kPulseHalf = 0.5;
inline constexpr double kPulseRest = 2.0;

// --- step details ------------------------------------------------------------------------
inline constexpr Vec2 kSpongeOffsetFirstCream{0, 50};
inline constexpr Vec2 kSpongeOffsetFaceMask{-80, 100};
inline constexpr Vec2 kStampOffsetFirstCream{0, 50};
// For the face mask the stamp sits 40 below the sponge, 60 against 100, at the same x. For the
// first cream the two offsets are equal.
inline constexpr Vec2 kStampOffsetFaceMask{-80, 60};
inline constexpr const char* kBrushImage = "Sv_Brush.png";
inline constexpr double kRubSoundEvery = 1.25;
inline constexpr double kCreamToolReturnSeconds = 0.5;

inline constexpr float kShowerMinProbeY = 500;
inline constexpr int kShowerFadePerEvent = 3;
// Above zero so that the wash ends once the mask is barely visible. From full opacity, 81 events
// of 3 leave 12 and the 82nd leaves 9, the first value under this limit.
inline constexpr int kShowerDoneOpacity = 10;
inline constexpr double kToolLeaveDelay = 0.5;
inline constexpr double kToolLeaveMoveSeconds = 0.5;
inline constexpr float kToolLeaveX = 2000;

inline constexpr Vec2 kHairStepBurst{312, 681};
inline constexpr Vec2 kHairFall{0, -200};
// A full turn, so the hair ends at the angle it started from; only kHairFall changes where it is.
inline constexpr float kHairTurn = -360;
inline constexpr double kHairFallSeconds = 1;

inline constexpr double kEyeDirtFadeSeconds = 1;
inline constexpr double kPadFadeDelay = 1;
inline constexpr double kPadFadeSeconds = 1;
inline constexpr double kCoverLeaveDelay = 2;
inline constexpr double kCoverLeaveSeconds = 1;
inline constexpr float kCoverTurnSkewY = -360;
inline constexpr Vec2 kCoverFall{0, -500};
inline constexpr Vec2 kCoverStepBurst{370, 668};
// Equals kCoverLeaveDelay plus kCoverLeaveSeconds, 2 + 1, so covers that begin leaving with the
// burst are gone when the wait ends. Lengthen it along with either of them.
inline constexpr double kCoverWaitAfterBurst = 3;

inline constexpr double kNoseDirtFadeSeconds = 1;
inline constexpr double kStripWait = 2;
inline constexpr double kStripPeelDelay = 1;
inline constexpr double kStripPeelSeconds = 1;
inline constexpr float kStripPeelSkewX = 250;
inline constexpr Vec2 kStripPeelMove{300, 0};

// Measured at the tool, not the finger: with the useToolOffset of 50 in both Mist rows, this
// corresponds to a touch at y = 446.
inline constexpr float kMistMinToolY = 496;
inline constexpr int kMistEvents = 70;
inline constexpr Vec2 kMistStepBurst{369, 622};
inline constexpr double kSprayWait = 0.2;
inline constexpr double kSteamWait = 1.0;
inline constexpr double kNextButtonAfter = 1.0;

// --- feedback and leaving ----------------------------------------------------------------
inline constexpr double kPraiseDelay = 0.3;
// The size is written out, so a new clip needs a larger number; a number larger than the list
// would leave null names at its end.
inline constexpr std::array<const char*, 8> kPraiseVoices = {
    "Amazing.mp3", "beautiful.mp3", "Excellent.mp3", "fantastic.mp3",
    "perfect_01.mp3", "perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3",
};
inline constexpr double kMenuToggleDelay = 1.0;
inline constexpr double kRedirectAfter = 1.0;
inline constexpr double kRedirectTransitionSeconds = 1.0;
inline constexpr float kButtonPulseDelay = 0.2f;
inline constexpr double kCloseExitPromptSeconds = 0.2;

// --- sounds -----------------------------------------------------------------------------
inline constexpr const char* kToolEntrySound = "Tool Entry & Exit 1.mp3";
// This sound, not kToolEntrySound, is the one kPanelMotion hands to the tool panel.
inline constexpr const char* kPanelEntrySound = "Panel Entry.mp3";
inline constexpr const char* kPanelExitSound = "Panel Exit.mp3";
inline constexpr const char* kRubSound = "sponge rub.mp3";
inline constexpr const char* kPluckSound = "HairCutter.mp3";
inline constexpr const char* kBandageSound = "Bandage.mp3";
inline constexpr const char* kStepSound = "PARTICLE1.mp3";
inline constexpr const char* kCheerSound = "cheer.mp3";

// How the panel's tools come, go and pulse.
inline constexpr PanelMotion kPanelMotion{
    kPanelEntryOffsetX, kPanelExitX, kToolLeaveSeconds, kToolArriveSeconds, kToolSettleSeconds,
    {kToolSettleScales[0], kToolSettleScales[1], kToolSettleScales[2]},
    kPanelEntrySound, kPulseScale, kPulseHalf, kPulseRest, kDimmed,
};

// --- spoken tool names (assets/sounds/voices.toml), one a step ---------------------------
inline constexpr std::array<const char*, kStepCount> kToolNames = {
    "Name_Cream.mp3", "Name_Shower.mp3", "Name_Towel.mp3", "Name_Face_Mask.mp3", "Name_Shower.mp3",
    "Name_Towel.mp3", "Name_Tweezers.mp3", "Name_Pimple_Popper.mp3", "Name_Eye_Pads.mp3",
    "Name_Eye_Covers.mp3", "Name_Nose_Strip.mp3", "Name_Spray.mp3", "Name_Steamer.mp3",
};

}  // namespace spa_layout
