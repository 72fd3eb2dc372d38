#pragma once
// Nodes, lists and timings of the pumpkin decoration. Design points, y upward; the layer is
// shown squashed to 0.8 about the screen centre.
#include <array>

#include "base/geometry.h"

namespace pumpkin_layout {

using engine::Vec2;

struct Placed {
    const char* image;
    Vec2 position;
};
struct Drift {
    const char* image;
    Vec2 start;
    Vec2 end;
    double seconds;  // then it jumps back to the start
};

inline constexpr int kCategoryCount = 5;
inline constexpr int kItemCount = 10;

// --- the scene, in the order it is built ------------------------------------------------
inline constexpr int kHintZ = 500;
inline constexpr Placed kBackground{"Pumpkin_BG.png", {384, 512}};
inline constexpr Placed kMoon{"Pumpkin_Moon.png", {160, 882}};
inline constexpr std::array<Drift, 2> kClouds = {{
    {"Pumpkin_Cloude1.png", {-152, 812}, {1200, 812}, 30},
    {"Pumpkin_Cloude2.png", {-152, 912}, {1200, 812}, 36},
}};

// One image layer per category: 1 the body, 2 its top, 3 the eyes, 4 the mouth, 5 the bow.
inline constexpr const char* kPartImages = "Pumpkin_Use%d_%d.png";  // (category, item)
inline constexpr int kFirstItem = 1;  // every layer starts with its category's item 1
inline constexpr std::array<Vec2, kCategoryCount> kItemLayers = {{
    {380, 404}, {414, 596}, {390, 464}, {392, 376}, {396, 294},
}};

inline constexpr const char* kPanelImage = "DressupView_PanelL.png";
inline constexpr Vec2 kMainPanel{76, 532};
inline constexpr Vec2 kMainScroll{9, 142};
inline constexpr Vec2 kItemPanel{692, 532};
inline constexpr Vec2 kItemScroll{612, 144};
inline constexpr float kScrollHeight = 666;  // both lists are as wide as the panel
inline constexpr int kScrollZ = 5;

inline constexpr Placed kMenuButton{"menu.png", {68, 0}};     // y = -130 + i5Width
inline constexpr Placed kNextButton{"NextLevel.png", {580, 0}};
inline constexpr int kButtonZ = 50;
inline constexpr float kLayerSquash = 0.8f;

// --- the lists ------------------------------------------------------------------------------
inline constexpr const char* kCategoryImages = "PumpkinMainThumb%d.png";  // category
inline constexpr float kCategoryInnerHeights = 7;  // times category button 1's height
inline constexpr float kCategoryGap = 55;
inline constexpr const char* kItemImages = "Pumpkin_Tumb%d_%d.png";  // (category, item)
inline constexpr float kItemInnerHeights = 13;  // times item button 1's height
inline constexpr float kItemGap = 30;
inline constexpr int kListButtonZ = 10;

// Where the top (item layer 2) goes for each body (category 1's item 1 to 10).
inline constexpr std::array<Vec2, kItemCount> kTopOnBody = {{
    {412, 596}, {396, 614}, {398, 574}, {404, 618}, {402, 596},
    {408, 600}, {396, 638}, {404, 616}, {400, 580}, {406, 620},
}};
inline constexpr int kBodyCategory = 1;
inline constexpr int kTopCategory = 2;

// --- timings ----------------------------------------------------------------------------------
inline constexpr double kMainPanelWait = 2.0;
inline constexpr double kMainPanelMoveSeconds = 0.5;
inline constexpr double kMainScrollToTopSeconds = 1.0;
inline constexpr double kFullScreenAdAfter = 0.2;

inline constexpr float kRockDegrees = 7;
inline constexpr double kRockStepSeconds = 0.3;
inline constexpr double kItemPanelMoveSeconds = 0.3;
inline constexpr double kItemListWait = 0.2;
inline constexpr double kItemScrollToTopSeconds = 1.0;

inline constexpr double kBurstDelay = 0.2;
inline constexpr Vec2 kEndingBurst{384, 512};
inline constexpr double kNextButtonAfter = 0.5;  // then it pulses for ever, 0.2 s later

inline constexpr double kMenuToggleDelay = 0;  // the menu button toggles the prompt at once
inline constexpr double kRedirectAfter = 1.0;
inline constexpr double kRedirectTransitionSeconds = 1.0;

}  // namespace pumpkin_layout
