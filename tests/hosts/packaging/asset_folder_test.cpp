// Where the program looks for its assets beside itself.

#include "asset_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "support/temp_folder.h"

namespace host {
namespace {

using gvtest::TempFolder;

// Relative to the program's folder, in order of preference: when both exist, the first wins.
constexpr std::array<std::string_view, 2> kPlaces = {"../share/gloamveil/assets", "../../assets"};

TEST(AssetFolder, InstalledLayoutFirstThenTheBuildTreeElseNone) {
    struct Case {
        const char* name;
        bool installed, built;
        const char* expected;  // relative to the temporary folder; "" for none
    };
    // The expected paths keep their ".." parts and end in a slash, since the result is compared as
    // written, not normalised.
    const Case cases[] = {
        {"installed", true, false, "prefix/bin/../share/gloamveil/assets/"},
        {"built", false, true, "prefix/bin/../../assets/"},
        {"both", true, true, "prefix/bin/../share/gloamveil/assets/"},
        {"neither", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that directories made for an earlier one cannot be
        // found.
        TempFolder temp;
        // Needed even where no assets are expected: a path through "prefix/bin/.." resolves only
        // if prefix/bin exists.
        std::filesystem::create_directories(temp / "prefix/bin");
        if (c.installed) std::filesystem::create_directories(temp / "prefix/share/gloamveil/assets");
        if (c.built) std::filesystem::create_directories(temp / "assets");
        EXPECT_EQ(findAssetFolder(temp / "prefix/bin", kPlaces), *c.expected ? temp / c.expected : "");
    }
}

TEST(AssetFolder, AFileInThePlaceOrAnUnknownProgramFolderIsNoFolder) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "prefix/bin");
    std::filesystem::create_directories(temp / "prefix/share/gloamveil");
    // The right name but a regular file. The second place does not exist yet, so nothing else can
    // be found.
    gvtest::writeText(temp / "prefix/share/gloamveil/assets", "not a folder");
    EXPECT_EQ(findAssetFolder(temp / "prefix/bin", kPlaces), "");
    std::filesystem::create_directories(temp / "assets");
    // Joined to an empty folder, the relative places would be looked up from the working
    // directory.
    EXPECT_EQ(findAssetFolder("", kPlaces), "");
}

TEST(AssetFolder, ProgramFolderHoldsThisProgram) {
    const std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    // The name must match the test executable's, so renaming that target means changing it here.
    EXPECT_TRUE(std::filesystem::exists(folder + "/host_asset_folder_test"));
}

}  // namespace
}  // namespace host
