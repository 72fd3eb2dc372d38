// Screen benchmark: builds every screen and every built level with the real assets on a
// headless window and prints, per screen, `name value` lines:
//   screen_<name>_build_ms     building the screen and drawing its first frame, with its
//                              images already loaded
//   screen_<name>_decode_ms    what loading its images adds (decoding and upload)
//   screen_<name>_texture_bytes  texture memory the screen holds once built
// Medians of the rounds. The window's size picks the image set, as in the game.
//
// With --entry it plays each built level's way in instead: the loading screen for its
// 4.5 s (paced in real time, so that the decoding worker has the time it has in the game),
// then the level's first frames, each frame stepped, drawn and finished (glFinish). Per
// level, in processor milliseconds of the main thread (with LP_NUM_THREADS=0 the software
// rasteriser draws on that thread too, so its drawing is counted; other programs loading
// the machine barely change these) and in real milliseconds:
//   entry_<name>_build_ms          building the level's scene
//   entry_<name>_build_upload_ms   of that, making textures (and decoding what no
//                                  prefetch had ready: _build_decode_ms)
//   entry_<name>_upload_ms         making textures over the level's first 3 frames
//   entry_<name>_first_draw_ms     drawing the level's first frame (and finishing it)
//   entry_<name>_frame1_ms ... frame3_ms  each of the level's first 3 frames
//   entry_<name>_longest_frame_ms  the longest of them
//   entry_<name>_longest_frame_wall_ms  the same in real time
//   entry_<name>_fading_median_frame_ms  a frame of the rest of the cross-fade (median)
//   entry_<name>_alone_median_frame_ms   a frame of the level alone after it (median)
//   entry_<name>_loading_longest_frame_ms  the loading screen's longest frame but its first
//
//   screen_bench [--size WxH] [--assets DIR] [--rounds N] [--entry]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <GLES2/gl2.h>

#include "app/game_state.h"
#include "app/levels.h"
#include "gfx/counters.h"
#include "gfx/render_context.h"
#include "gfx/texture_cache.h"
#include "platform/clock.h"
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

// --- the way into each level ---------------------------------------------------------------

using engine::Clock;

// A frame of the game: step, draw, and finish the drawing, for the figures to hold it.
struct FrameCost {
    double cpuMs = 0, wallMs = 0, drawCpuMs = 0, uploadMs = 0;
};

FrameCost playFrame(engine::RenderContext& ctx) {
    engine::Director& director = engine::Director::shared();
    const double cpu0 = Clock::threadCpuSeconds(), wall0 = Clock::nowSeconds();
    const double upload0 = engine::renderCounters().uploadSeconds;
    director.step(director.animationInterval());
    const double drawStart = Clock::threadCpuSeconds();
    director.draw(ctx);
    glFinish();
    const double cpu1 = Clock::threadCpuSeconds();
    return {(cpu1 - cpu0) * 1000, (Clock::nowSeconds() - wall0) * 1000, (cpu1 - drawStart) * 1000,
            (engine::renderCounters().uploadSeconds - upload0) * 1000};
}

// The level being entered: its factory timed, through a level table of one row.
struct TimedBuild {
    const LevelEntry* level = nullptr;
    double cpuMs = 0, uploadMs = 0, decodeMs = 0;
};
TimedBuild timedBuild;

std::unique_ptr<Scene> buildTimed() {
    const engine::RenderCounters& counters = engine::renderCounters();
    const double cpu0 = Clock::threadCpuSeconds(), upload0 = counters.uploadSeconds, decode0 = counters.decodeSeconds;
    auto scene = timedBuild.level->createScene();
    timedBuild.cpuMs = (Clock::threadCpuSeconds() - cpu0) * 1000;
    timedBuild.uploadMs = (counters.uploadSeconds - upload0) * 1000;
    timedBuild.decodeMs = (counters.decodeSeconds - decode0) * 1000;
    return scene;
}

constexpr int kEnteringFrames = 3;  // as the desktop program's end-of-run line counts them
// Frames played after the level opened: its 1 s cross-fade and some on its own.
constexpr int kFramesAfterEntering = 80;

// The figures of one way in, by name.
std::map<std::string, double> enterLevel(const LevelEntry& level, engine::RenderContext& ctx) {
    engine::Director& director = engine::Director::shared();
    director.reset();
    engine::TextureCache::shared().clear();
    engine::Files::shared().clearMissingAssets();
    freshStateForLevel(level.level, 1);
    LevelEntry timed = level;
    timed.createScene = &buildTimed;
    timedBuild = {&level};
    const ScopedLevelTable table(std::span<const LevelEntry>(&timed, 1));

    std::map<std::string, double> figures;
    director.runWithScene(LoadingScreen::createScene());
    const std::uint64_t loadingChange = director.sceneChanges();
    const double interval = director.animationInterval();
    int entered = 0;
    bool firstLoadingFrame = true;
    std::vector<double> fading, after;
    // Until the cross-fade is over and the level has run alone for a while; a level that
    // never opens ends the round.
    for (int frame = 0; frame < 60 * 10 && entered < kFramesAfterEntering; ++frame) {
        const double start = Clock::nowSeconds();
        const FrameCost cost = playFrame(ctx);
        if (director.sceneChanges() == loadingChange) {
            if (!firstLoadingFrame)
                figures["loading_longest_frame_ms"] = std::max(figures["loading_longest_frame_ms"], cost.cpuMs);
            firstLoadingFrame = false;
        } else if (entered++ < kEnteringFrames) {
            if (entered == 1) figures["first_draw_ms"] = cost.drawCpuMs;
            figures["frame" + std::to_string(entered) + "_ms"] = cost.cpuMs;
            figures["upload_ms"] += cost.uploadMs;
            figures["longest_frame_ms"] = std::max(figures["longest_frame_ms"], cost.cpuMs);
            figures["longest_frame_wall_ms"] = std::max(figures["longest_frame_wall_ms"], cost.wallMs);
        } else {
            (director.isInTransition() ? fading : after).push_back(cost.cpuMs);
        }
        const double spare = interval - (Clock::nowSeconds() - start);
        if (spare > 0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
    }
    figures["fading_median_frame_ms"] = median(fading);
    figures["alone_median_frame_ms"] = median(after);
    figures["build_ms"] = timedBuild.cpuMs;
    figures["build_upload_ms"] = timedBuild.uploadMs;
    figures["build_decode_ms"] = timedBuild.decodeMs;
    return figures;
}

void benchEntries(int rounds, engine::RenderContext& ctx) {
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("lp_num_threads %s\n", threads ? threads : "unset");
    for (const LevelEntry& level : levels()) {
        std::map<std::string, std::vector<double>> byName;
        for (int r = 0; r < rounds; ++r)
            for (const auto& [name, value] : enterLevel(level, ctx)) byName[name].push_back(value);
        std::string name = level.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '-', '_');
        for (const char* figure : {"build_ms", "build_upload_ms", "build_decode_ms", "upload_ms", "first_draw_ms",
                                   "frame1_ms", "frame2_ms", "frame3_ms", "longest_frame_ms",
                                   "longest_frame_wall_ms", "fading_median_frame_ms", "alone_median_frame_ms",
                                   "loading_longest_frame_ms"})
            std::printf("entry_%s_%s %.2f\n", name.c_str(), figure, median(byName[figure]));
    }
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
    bool entry = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--entry") == 0) { entry = true; continue; }
        if (hasValue && std::strcmp(argv[i], "--size") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &window.width, &window.height) == 2) { ++i; continue; }
        if (hasValue && std::strcmp(argv[i], "--assets") == 0) { assets = argv[++i]; continue; }
        if (hasValue && std::strcmp(argv[i], "--rounds") == 0) { rounds = std::max(1, std::atoi(argv[++i])); continue; }
        std::fprintf(stderr, "usage: %s [--size WxH] [--assets DIR] [--rounds N] [--entry]\n", argv[0]);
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
    if (entry) {
        benchEntries(rounds, *ctx);
        director.reset();
        engine::TextureCache::shared().clear();
        std::filesystem::remove_all(data);
        return 0;
    }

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
