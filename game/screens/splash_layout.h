/*
 * Holds the images, positions and timings the splash screen is built from, with no logic of its
 * own. The step times set how long it lasts: 101 steps take 60.6 s at the slow rate and 5.05 s at
 * the fast one.
 */
#pragma once
// Nodes, timings and texts of the splash screen.
#include "base/geometry.h"

namespace splash_layout {

struct Placed {
    const char* image;
    engine::Vec2 position;
};
inline constexpr Placed kBackground{"Load_bg.png", {384, 512}};
inline constexpr Placed kPumpkin{"Load_Pumpkin_1.png", {386, 508}};
inline constexpr Placed kBarFrame{"Load_Progress_1.png", {367, 164}};

inline constexpr const char* kPumpkinFrames = "Load_Pumpkin_%d.png";
inline constexpr int kPumpkinFrameCount = 4;
inline constexpr double kPumpkinFrameSeconds = 0.5;

struct Bar {
    const char* image;
    engine::Vec2 midpoint;
    engine::Vec2 changeRate;
};
inline constexpr Bar kBar{"Load_Progress_2.png", {0, 0}, {1, 0}};  // fills from left to right

struct PercentLabel {
    const char* font;
    float size;
    engine::Vec2 position;
    int outlineWidth;
};
inline constexpr PercentLabel kPercentLabel{"arial.ttf", 50, {384, 100}, 1};
// The doubled sign prints a single one, so 42 becomes 42%.
inline constexpr const char* kPercentFormat = "%d%%";

inline constexpr double kEnterDelay = 2.0;
inline constexpr double kSlowStepSeconds = 0.6;
inline constexpr double kAdPollSeconds = 1.0;
inline constexpr double kFastStepSeconds = 0.05;
inline constexpr double kConsentGateQuestionSeconds = 1.0;  // while progress waits for consent
// One past 100, so that 100% stays on show for a step before progress_done leaves.
inline constexpr int kLastStep = 101;
inline constexpr double kToMenuFadeSeconds = 1.0;

}  // namespace splash_layout
