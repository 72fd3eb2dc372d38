// Screen benchmark: builds every screen and every built level with the real assets on a
// headless window and prints, per screen, `name value` lines:
//   screen_<name>_build_ms     building the screen and drawing its first frame, with its
//                              images already loaded
//   screen_<name>_decode_ms    what loading its images adds (decoding and upload)
//   screen_<name>_texture_bytes  texture memory the screen holds once built
// Medians of the rounds. The window's size picks the image set, as in the game.
//
//   screen_bench [--size WxH] [--assets DIR] [--rounds N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "app/game_state.h"
#include "app/levels.h"
#include "gfx/counters.h"
#include "gfx/render_context.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "platform/window.h"
#include "scene/scene.h"
#include "sched/director.h"
#include "screens/character_selection.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "screens/main_menu.h"
#include "screens/splash.h"

#ifndef GV_BENCH_ASSETS
#define GV_BENCH_ASSETS "assets"
#endif

namespace {

using engine::Scene;
using SceneFactory = std::unique_ptr<Scene> (*)();

constexpr engine::Size kDesign{768, 1024};

struct Screen {
    std::string name;
    SceneFactory create;
    int level;  // whichLevel while it is built; 0 for none
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Builds the screen and draws its first frame, so that nothing it loads then is left
// out; the milliseconds.
double buildAndDraw(const Screen& screen, engine::RenderContext& ctx) {
    engine::Director& director = engine::Director::shared();
    director.reset();
    resetGameState();
    whichLevel = screen.level;
    WhichCharacter = 1;
    const auto start = std::chrono::steady_clock::now();
    director.runWithScene(screen.create());
    director.step(1.0 / 60);
    director.draw(ctx);
    glFinish();  // the software rasteriser draws behind the calls
    return msSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    engine::WindowOptions window{};
    window.width = 540;
    window.height = 960;
    window.headless = true;
    window.vsync = false;
    window.highDpi = false;
    window.resizable = false;
    std::string assets = GV_BENCH_ASSETS;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &window.width, &window.height) == 2) continue;
        if (std::strcmp(argv[i], "--assets") == 0) { assets = argv[i + 1]; continue; }
        if (std::strcmp(argv[i], "--rounds") == 0) { rounds = std::max(1, std::atoi(argv[i + 1])); continue; }
        std::fprintf(stderr, "usage: %s [--size WxH] [--assets DIR] [--rounds N]\n", argv[0]);
        return 2;
    }
    auto win = engine::Window::open(window);
    if (!win) return 1;
    win->makeCurrent();
    auto ctx = engine::RenderContext::create();
    if (!ctx) return 1;
    engine::Files::shared().setAssetRoots({assets});
    const auto data = std::filesystem::temp_directory_path() / ("gv-screen-bench-" + std::to_string(::getpid()));
    engine::Files::shared().setWritableDir(data.string());

    engine::Director& director = engine::Director::shared();
    const engine::PixelSize drawable = win->drawableSize();
    director.setFrameSize({float(drawable.width), float(drawable.height)});
    director.setDesignResolution(kDesign);
    std::printf("density %.3f\n", engine::TextureCache::shared().density());

    std::vector<Screen> screens = {
        {"splash", &First_Screen::createScene, 0},
        {"main_menu", &MainScreen::createScene, 0},
        {"character_selection", &CharacterSelection::createScene, 0},
        {"level_select", &Level_Screen::createScene, 0},
        {"loading", &LoadingScreen::createScene, 1},
    };
    for (const LevelEntry& level : levels()) screens.push_back({std::string("level_") + level.name, level.createScene, level.level});

    for (const Screen& screen : screens) {
        std::vector<double> cold, warm, bytes;
        for (int r = 0; r < rounds; ++r) {
            director.reset();
            engine::TextureCache::shared().clear();
            engine::Files::shared().clearMissingAssets();
            const std::int64_t before = engine::renderCounters().textureBytes;
            cold.push_back(buildAndDraw(screen, *ctx));
            bytes.push_back(double(engine::renderCounters().textureBytes - before));
            // Again with its images in the cache: what is left is building.
            warm.push_back(buildAndDraw(screen, *ctx));
        }
        const double build = median(warm), decode = std::max(0.0, median(cold) - build);
        std::printf("screen_%s_build_ms %.2f\n", screen.name.c_str(), build);
        std::printf("screen_%s_decode_ms %.2f\n", screen.name.c_str(), decode);
        std::printf("screen_%s_texture_bytes %.0f\n", screen.name.c_str(), median(bytes));
    }
    director.reset();
    engine::TextureCache::shared().clear();
    std::filesystem::remove_all(data);
    return 0;
}
