// The table of images each screen asks for as it is built is recorded here, from the
// screens themselves with the real assets (sizes only, no GL), for every character the
// player may have chosen. When a screen's build changes, the table no longer matches and
// the test fails; run with GV_RECORD_IMAGES_AT_BUILD=1 and it writes the table again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "activities/backspa/backspa_view.h"
#include "activities/lollipop/lollipop_view.h"
#include "activities/nailsalon/nailsalon_view.h"
#include "app/game_state.h"
#include "app/levels.h"
#include "gfx/texture_cache.h"
#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/colouring/colordraw_view10.h"
#include "minigames/jigsaw/jigsaw_view10.h"
#include "screens/character_selection.h"
#include "screens/images_at_build.h"
#include "screens/level_select.h"
#include "screens/main_menu.h"
#include "../support/game_test.h"

namespace {

using engine::Director;
using engine::TextureCache;

struct Recorded {
    std::string screen;
    int level;
    std::function<void()> setState;  // beyond the level's
    std::function<std::unique_ptr<engine::Scene>()> build;
    // For a part the screen builds later in its play: what leads to it, then the part;
    // only what the part asks for counts.
    std::function<void()> leadTo, buildPart;
};

// The mini-games as the hub numbers them, and the nail salon's second pass.
constexpr int kJigsaw = 1, kBalloons = 2, kColouring = 3;
constexpr int kPictures = 3;
constexpr int kPaintingPass = 2;
constexpr int kCharacters = 3;
// What a screen asks for while its cross-fade in (1 s) runs, and a little after, counts
// too: those frames are the ones the screen is entered with.
constexpr double kOpeningSeconds = 2;

std::string tableSource(const std::vector<std::pair<std::string, std::set<std::string>>>& table) {
    std::ostringstream out;
    out << "// Recorded by the test ImagesAtBuild: not edited by hand.\n"
           "#include \"screens/images_at_build.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        out << "\n// " << table[i].first << "\nconstexpr const char* kScreen" << i << "[] = {\n";
        for (const std::string& image : table[i].second) out << "    \"" << image << "\",\n";
        out << "};\n";
    }
    out << "\nconstexpr ImagesAtBuild kTable[] = {\n";
    for (std::size_t i = 0; i < table.size(); ++i)
        out << "    {\"" << table[i].first << "\", kScreen" << i << "},\n";
    out << "};\n\n}  // namespace\n\nstd::span<const ImagesAtBuild> imagesAtBuild() { return kTable; }\n";
    return out.str();
}

class ImagesAtBuild : public gvtest::GameTest {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(GV_TEST_ASSETS)) GTEST_SKIP() << "assets not built";
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
    }
    void TearDown() override {
        Director::shared().reset();
        TextureCache::shared().clear();
    }

    std::vector<Recorded> screensToRecord() {
        std::vector<Recorded> screens;
        screens.push_back({"main menu", 0, [] {}, &MainScreen::createScene});
        screens.push_back({"character selection", 0, [] {}, &CharacterSelection::createScene});
        screens.push_back({"level select", 0, [] {}, &Level_Screen::createScene});
        for (int level = 1; level <= 9; ++level)
            screens.push_back({"level " + std::to_string(level), level, [] {}, [level] { return createLevelScene(level); }});
        screens.push_back({"nail salon painting", 5, [] { WhichSubLevel = kPaintingPass; }, &NailSalonView::createScene});
        screens.push_back({"back spa close-up", 2, [] {}, [] { return createLevelScene(2); }, {},
                           [this] { screen<BackSpaView>()->PimplePopupCall(); }});
        screens.push_back({"lollipop moulds", 7, [] {}, [] { return createLevelScene(7); }, {},
                           [this] { screen<LollipopView>()->createView2(); }});
        screens.push_back({"lollipop decoration", 7, [] {}, [] { return createLevelScene(7); },
                           [this] { screen<LollipopView>()->createView2(); },
                           [this] { screen<LollipopView>()->createView3(); }});
        screens.push_back({"balloons", 9, [] { WhichMinigame = kBalloons; }, &Minigame_BallonView::createScene});
        for (int picture = 1; picture <= kPictures; ++picture)
            screens.push_back({"colouring " + std::to_string(picture), 9,
                               [picture] { WhichMinigame = kColouring, WhichMG_SubItm = picture; },
                               &ColorDraw_View10::createScene});
        for (int picture = 1; picture <= kPictures; ++picture)
            screens.push_back({"jigsaw " + std::to_string(picture), 9,
                               [picture] { WhichMinigame = kJigsaw, WhichMG_SubItm = picture; },
                               &Jigsaw_View10::createScene});
        return screens;
    }

    std::set<std::string> record(const Recorded& screen) {
        std::set<std::string> images;
        for (int character = 1; character <= kCharacters; ++character) {
            Director::shared().reset();
            TextureCache::shared().clear();
            freshStateForLevel(screen.level, character);
            screen.setState();
            run(screen.build());
            driver.advance(kOpeningSeconds);
            if (screen.buildPart) {
                if (screen.leadTo) {
                    screen.leadTo();
                    driver.advance(kOpeningSeconds);
                }
                TextureCache::shared().clear();
                screen.buildPart();
                driver.advance(kOpeningSeconds);
            }
            for (std::string& name : TextureCache::shared().names()) images.insert(std::move(name));
        }
        return images;
    }
};

TEST_F(ImagesAtBuild, TheTableIsWhatEachScreenAsksForAsItIsBuilt) {
    std::vector<std::pair<std::string, std::set<std::string>>> recorded;
    for (const Recorded& screen : screensToRecord()) {
        recorded.emplace_back(screen.screen, record(screen));
        EXPECT_FALSE(recorded.back().second.empty()) << screen.screen;
    }
    const std::string source = tableSource(recorded);
    if (std::getenv("GV_RECORD_IMAGES_AT_BUILD")) {
        std::ofstream(GV_IMAGES_AT_BUILD_TABLE) << source;
        GTEST_SKIP() << "written: " << GV_IMAGES_AT_BUILD_TABLE;
    }
    std::ifstream file(GV_IMAGES_AT_BUILD_TABLE);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), source) << "a screen's build has changed: GV_RECORD_IMAGES_AT_BUILD=1 "
                                        "ctest -R ImagesAtBuild writes the table again, then rebuild";
    // And the game reads the same table it was built with.
    for (const auto& [screen, images] : recorded)
        EXPECT_EQ(imagesAtBuild({screen}), std::vector<std::string>(images.begin(), images.end())) << screen;
}

}  // namespace
