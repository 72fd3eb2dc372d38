#pragma once
// Nodes and timings of the loading screen.
#include <cstddef>

#include "activities/cocktail/cocktail_layout.h"
#include "activities/dressup/dressup_layout.h"
#include "activities/nailsalon/nailsalon_layout.h"
#include "activities/pumpkin/pumpkin_layout.h"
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

// Where each level's images are drawn (folders of the asset sources), decoded ahead
// while this screen runs; every level draws from the shared folders too.
struct LevelImages {
    int level;
    const char* folder;
};
inline constexpr LevelImages kLevelImageFolders[] = {
    {1, "images/spa"},     {2, "images/backspa"},  {3, "images/makeup"},
    {4, "images/dressup"}, {5, "images/nailsalon"}, {6, "images/pumpkin"},
    {7, "images/lollipop"}, {8, "images/cocktail"}, {9, "images/minigames"},
};
inline constexpr const char* kSharedImageFolders[] = {"images/shared", "particles/textures"};
// Images a level draws from another level's folder, decoded ahead with its own: one name,
// or a numbered family ("%d" from 1 to count).
struct BorrowedImages {
    int level;
    const char* image;
    int count = 0;
};
inline constexpr BorrowedImages kBorrowedImages[] = {
    {4, dressup_layout::kSpider.image},
    {4, dressup_layout::kSpiderBlinkImage},
    {4, dressup_layout::kPumpkin.image},
    {4, dressup_layout::kPumpkinSmile.image},
    {5, nailsalon_layout::kTools[0].panelImage},
    {5, nailsalon_layout::kTools[0].useImage},
    {5, nailsalon_layout::kTools[1].panelImage},
    {5, nailsalon_layout::kTools[1].useImage},
    {5, nailsalon_layout::kOpenSoapImage},
    {5, nailsalon_layout::kShowerWaterFrames, nailsalon_layout::kShowerWaterFrameCount},
    {6, pumpkin_layout::kPanelImage},
    {8, cocktail_layout::kSpider.image},
    {8, cocktail_layout::kSpiderBlink},
};
// The asset pipeline's index of images by folder: "folder<TAB>name" lines.
inline constexpr const char* kImageFolderIndex = "image_folders.txt";
// Pixels of decoded images made into textures each frame while the bar fills, so that
// building the level uploads (almost) nothing: a few milliseconds a frame.
inline constexpr std::size_t kUploadBytesPerFrame = 2u << 20;

}  // namespace loading_screen_layout
