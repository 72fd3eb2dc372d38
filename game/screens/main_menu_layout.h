#pragma once
// Nodes, movements and timings of the main menu, before the layer's vertical squash.
#include "base/geometry.h"
#include "common/exit_prompt.h"

namespace main_menu_layout {

struct Placed {
    const char* image;
    engine::Vec2 position;
};
struct Effect {
    const char* plist;
    engine::Vec2 position;
};

inline constexpr Placed kBackground{"MainScreen_BG.png", {384, 512}};
inline constexpr Effect kLevelSmoke{"LevelSmokePart.plist", {384, -100}};
inline constexpr Effect kSmoke{"SmokeParticle.plist", {503, 467}};
inline constexpr double kSmokeRestartSeconds = 15.0;
inline constexpr Placed kCharacter{"MS_Char.png", {503, 467}};  // y less i5Width

// The play button pops up, jumps once and then breathes.
inline constexpr Placed kPlayButton{"MainScreen_PlayBtn.png", {153, 370}};
inline constexpr double kPlayEnterDelay = 1.0;
inline constexpr double kPlayPopSeconds = 0.1;
inline constexpr double kPlayJumpSeconds = 1.0;
inline constexpr float kPlayJumpHeight = 60;
inline constexpr float kPlayBreathScale = 0.9f;
inline constexpr double kPlayBreathHalf = 0.5;
inline constexpr const char* kMagicParticle = "MS_MagicPart.plist";
inline constexpr const char* kPlayLightFrames[] = {"MainScreen_PlayBtnLight_1.png", "MainScreen_PlayBtnLight_2.png"};
inline constexpr double kPlayLightFrameSeconds = 0.2;

// The sound and rate buttons slide in from the right and rock.
struct SlidingButton {
    const char* image;
    engine::Vec2 start;  // y is 800 + i5Width
    engine::Vec2 end;
    double enterDelay;
};
inline constexpr const char* kSoundOn = "MainScreen_SoundOn.png";
inline constexpr const char* kSoundOff = "MainScreen_SoundOff.png";
inline constexpr SlidingButton kSoundButton{kSoundOn, {1500, 930}, {706, 930}, 1.2};
inline constexpr SlidingButton kRateButton{"MainScreen_RateGame.png", {1500, 930}, {576, 930}, 1.3};
inline constexpr double kSlideSeconds = 1.0;
inline constexpr float kRockAngles[] = {-20, 0, 20, 0};
inline constexpr double kRockStepSeconds = 0.9;

// The grown-up's corner: a small, quiet button in the bottom left corner, clear of the play
// button and of where a phone shows its banner (along the top) and its box (upper middle).
inline constexpr Placed kCornerButton{"GrownUp_Corner.png", {56, 56}};
// The grown-ups' gate and the corner's card open over everything, the exit prompt included.
inline constexpr int kGateZ = 60;

inline constexpr Placed kTitle{"MainScreen_Title.png", {330, 720}};
inline constexpr double kTitleEnterDelay = 1.0;
inline constexpr double kTitlePopSeconds = 0.5;
inline constexpr double kTitleRestSeconds = 3.0;
inline constexpr float kTitleSquashScale = 0.8f;
inline constexpr double kTitleSquashHalf = 0.3;
inline constexpr float kTitleWobble[] = {-10, 10, 10, -10};
inline constexpr double kTitleWobbleSeconds = 0.5;

// The spider hangs from the title by its top.
inline constexpr Placed kSpider{"MS_Spider.png", {144, 221}};
// Behind its title: the thread runs down from the pin behind the letters, so that as the
// title rocks and the spider swings it never crosses a letter.
inline constexpr int kSpiderZ = -1;
inline constexpr engine::Vec2 kSpiderAnchor{0.5f, 1.0f};
inline constexpr engine::Vec2 kSpiderStretch{1.0f, 1.1f};
inline constexpr double kSpiderStretchSeconds = 1.0;
inline constexpr double kSpiderRestSeconds = 2.0;
inline constexpr float kSpiderSwing[] = {20, -20, -20, 20};
inline constexpr double kSpiderSwingSeconds = 2.0;

inline constexpr Effect kPlayParticle{"PlayParticle.plist", {512, 384}};

inline constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";
inline constexpr const char* kTapSound = "FruteTap.mp3";
inline constexpr const char* kPlaySound = "tool_particle.mp3";

// Taps.
inline constexpr float kPlayPressScale = 1.15f;
inline constexpr double kPressHalf = 0.3;
inline constexpr float kSmallButtonPressScale = 0.8f;
inline constexpr double kRateLockSeconds = 1.0;
inline constexpr double kRedirectDelay = 1.0;
inline constexpr double kToCharactersSeconds = 1.0;
inline constexpr double kTouchRegisterDelay = 2.0;
inline constexpr float kLayerSquash = 0.8f;

// The exit prompt.
inline constexpr int kPromptZ = 50;
inline constexpr ExitPromptLayout kExitPrompt{
    .backdrop = {"ex_popup_bg_shadow.png", {384, 512}, 1.0f, 1.3f, -1},
    .text = {"ExitText.png", {384, 360}, 1.0f, 1.0f, -1},
    .yes = {"ExitYesBtn.png", {284, 150}, 1.0f, 1.0f, 1},
    .no = {"ExitNoBtn.png", {484, 150}, 1.0f, 1.0f, 3},
    .nodeZ = 10,
};
inline constexpr double kPromptSeconds = 0.2;

}  // namespace main_menu_layout
