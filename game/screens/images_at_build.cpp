/*
 * Merges the recorded image lists of the chosen screens into one, comparing names by their text;
 * the result follows the table's order, not the order of the arguments.
 */
#include "screens/images_at_build.h"

#include <algorithm>

std::vector<std::string> imagesAtBuild(std::initializer_list<std::string_view> screens) {
    std::vector<std::string> names;
    for (const ImagesAtBuild& recorded : imagesAtBuild()) {
        if (std::find(screens.begin(), screens.end(), recorded.screen) == screens.end()) continue;
        for (const char* image : recorded.images)
            if (std::find(names.begin(), names.end(), image) == names.end()) names.emplace_back(image);
    }
    return names;
}
