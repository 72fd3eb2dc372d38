#pragma once
// Nodes and timings of the loading screen.
#include "base/geometry.h"

namespace loading_screen_layout {

struct Placed {
    const char* image;
    engine::Vec2 position;
};
struct Animation {
    const char* frames;
    int count;
    double secondsPerFrame;
};

inline constexpr Placed kBackground{"Load_bg.png", {384, 512}};
inline constexpr Placed kPumpkin{"Load_Pumpkin_1.png", {386, 508}};
inline constexpr Animation kPumpkinFrames{"Load_Pumpkin_%d.png", 4, 0.5};
inline constexpr Placed kBarFrame{"Load_Progress_1.png", {367, 164}};
inline constexpr const char* kBarImage = "Load_Progress_2.png";
inline constexpr engine::Vec2 kBarMidpoint{0, 1};
inline constexpr engine::Vec2 kBarChangeRate{1, 0};  // fills from left to right
inline constexpr Placed kLoadingPicture{"Loading_Img_1.png", {382, 63}};
inline constexpr Animation kLoadingFrames{"Loading_Img_%d.png", 4, 0.25};

// The bar is full exactly when the level opens.
inline constexpr double kLoadingSeconds = 4.5;
inline constexpr double kTransitionSeconds = 1.0;

}  // namespace loading_screen_layout
