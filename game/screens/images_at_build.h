#pragma once
// The images each screen asks for as it is built, so that the screen before it can have
// exactly those decoded ahead (a whole folder would be two to seven times as much). The
// table is recorded from the screens themselves by the test ImagesAtBuild, which fails
// when a screen's build has changed; GV_RECORD_IMAGES_AT_BUILD=1 has it written again.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ImagesAtBuild {
    // "main menu", "character selection", "level select", "level 1" to "level 9", and
    // parts a screen builds later or opens from: "nail salon painting", "back spa
    // close-up", "lollipop moulds", "lollipop decoration", "balloons", "colouring 1" to
    // "colouring 3", "jigsaw 1" to "jigsaw 3".
    std::string_view screen;
    std::span<const char* const> images;
};

// The recorded table, in the recording's order (images_at_build_table.cpp).
std::span<const ImagesAtBuild> imagesAtBuild();
// The images of those screens, each once; a screen not in the table has none.
std::vector<std::string> imagesAtBuild(std::initializer_list<std::string_view> screens);
