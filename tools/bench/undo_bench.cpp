// The colouring's undo against the frame budget: the real screen in a headless window,
// every frame drawn and finished (glFinish, so software GL's queued work is counted), ten
// long strokes painted, then eleven undos. Also times the other way an undo could work,
// clearing the canvas and replaying the strokes that stay, for comparison. Prints
// `name value` lines, each figure as <what>_{wall,cpu}_ms_{median,max}:
//
//   paint_frame            frames of strokes
//   stroke_start_frame     the frames that begin a stroke and keep its snapshot
//   clear_frame            a clear, with its snapshot
//   undo_frame             the undo tool's frames (a snapshot put back)
//   replay_{9,10}_strokes  the other way: clear and stamp again the strokes kept
//   snapshot_{new,reused}  one snapshot alone, its canvas made or reused
//   stamps_per_stroke
//
//   LP_NUM_THREADS=1 undo_bench ; LP_NUM_THREADS=4 undo_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include <GLES2/gl2.h>

#include "app/game_state.h"
#include "common/mask_painting.h"
#include "game_stage.h"
#include "gfx/render_context.h"
#include "minigames/colouring/canvas_history.h"
#include "minigames/colouring/colordraw_view10.h"
#include "minigames/colouring/colouring_layout.h"
#include "platform/files.h"
#include "platform/window.h"
#include "sched/director.h"
#include "testing/driver.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Wall time, and the process's CPU time: on a busy machine the wall time is mostly
// waiting, while the CPU time (main thread and software GL's threads together) is the
// work a frame costs, whatever else runs.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Times {
    std::vector<double> wall, cpu;
    void add(const Times& more) {
        wall.insert(wall.end(), more.wall.begin(), more.wall.end());
        cpu.insert(cpu.end(), more.cpu.begin(), more.cpu.end());
    }
};

class Stopwatch {
public:
    Stopwatch() : wall_(Clock::now()), cpu_(cpuMs()) {}
    void stopInto(Times& times) const {
        times.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall_).count());
        times.cpu.push_back(cpuMs() - cpu_);
    }

private:
    Clock::time_point wall_;
    double cpu_;
};
namespace L = colouring_layout;

constexpr float kSquash = 0.7f;
constexpr int kStrokes = 10;
constexpr int kRowsPerStroke = 12;  // a child's scribble back and forth over the picture

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double most(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

Vec2 onScreen(Vec2 layer) { return {layer.x, 512 + kSquash * (layer.y - 512)}; }

ColorDraw_View10* running() {
    Scene* scene = Director::shared().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* view = dynamic_cast<ColorDraw_View10*>(child.get())) return view;
    }
    return nullptr;
}

// One event and its frame, drawn and finished, timed into `times`.
template <class Event>
void timedFrame(RenderContext& ctx, Times& times, Event&& event) {
    const Stopwatch watch;
    event();
    Director::shared().draw(ctx);
    glFinish();
    watch.stopInto(times);
}

void print(const char* name, const Times& t) {
    std::printf("%s_wall_ms_median %.3f\n", name, median(t.wall));
    std::printf("%s_wall_ms_max %.3f\n", name, most(t.wall));
    std::printf("%s_cpu_ms_median %.3f\n", name, median(t.cpu));
    std::printf("%s_cpu_ms_max %.3f\n", name, most(t.cpu));
}

}  // namespace

int main() {
    GameStage stage;
    if (!stage.open()) return 1;
    RenderContext* ctx = stage.context.get();
    testkit::Driver& driver = *stage.driver;
    WhichMG_SubItm = 2;
    Director::shared().runWithScene(ColorDraw_View10::createScene());
    driver.advance(1.5);
    ColorDraw_View10* view = running();
    if (!view) return 1;

    Times paint, strokeStart, undo, clear, replay9, replay10, snapshotNew, snapshotReused;
    std::vector<std::vector<Vec2>> strokes;  // layer points, for the replay
    int stampsBefore = view->stampsDrawn();
    for (int s = 0; s < kStrokes; ++s) {
        const int k = 1 + s % L::kBucketsOfPaintTool;
        driver.tap(onScreen({84.0f + 80 + 100 * (k - 1), 96}));
        driver.advance(0.7);
        std::vector<Vec2> path;
        for (int row = 0; row <= kRowsPerStroke; ++row) {
            const float y = 420 + 540.0f * row / kRowsPerStroke + 3.0f * s;
            for (float x = 100; x <= 660; x += 8) path.push_back({row % 2 ? 760 - x : x, y});
        }
        timedFrame(*ctx, strokeStart, [&] { driver.touchDown(onScreen(path[0])); });
        for (std::size_t i = 1; i < path.size(); ++i) {
            // The first painting move keeps the snapshot.
            timedFrame(*ctx, i == 1 ? strokeStart : paint, [&] { driver.touchMove(onScreen(path[i])); });
        }
        driver.touchUp(onScreen(path.back()));
        strokes.push_back(std::move(path));
    }
    const double stampsPerStroke = double(view->stampsDrawn() - stampsBefore) / kStrokes;

    // The replay alternative: clear and stamp again every stroke that an undo keeps.
    auto replay = [&](int count, Times& times) {
        const Stopwatch watch;
        view->canvas()->clear({0, 0, 0, 0});
        for (int s = 0; s < count; ++s) {
            Brush brush;
            brush.image = L::kBrushImage;
            brush.scaleX = brush.scaleY = L::kBrushScale;
            brush.color = L::kColours[static_cast<std::size_t>(s % L::kBucketsOfPaintTool)];
            brush.blend = kBlendPremultipliedPaint;
            Vec2 last = strokes[static_cast<std::size_t>(s)][0];
            for (Vec2 p : strokes[static_cast<std::size_t>(s)]) StampStroke(*view->canvas(), *view, brush, {0, 0}, last, p);
        }
        Director::shared().draw(*ctx);
        glFinish();
        watch.stopInto(times);
    };
    replay(kStrokes - 1, replay9);
    replay(kStrokes, replay10);

    // The snapshot alone, finished: the first round makes the ring's canvases, the second
    // reuses them.
    CanvasHistory history(L::kUndoDepth);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < L::kUndoDepth; ++i) {
            const Stopwatch watch;
            history.remember(*view->canvas());
            glFinish();
            watch.stopInto(round ? snapshotReused : snapshotNew);
        }
    }

    const Vec2 undoTool = onScreen(L::kToolPositions[L::kUndoTool - 1]);
    for (int u = 0; u <= kStrokes; ++u) {
        timedFrame(*ctx, undo, [&] { driver.tap(undoTool); });
        driver.advance(0.6);
    }
    driver.advance(0.6);
    const Vec2 clearTool = onScreen(L::kToolPositions[L::kClearTool - 1]);
    // Drawn frame by frame like the others, so that no stamps are still queued at the clear.
    timedFrame(*ctx, strokeStart, [&] { driver.touchDown(onScreen(strokes[0][0])); });
    for (Vec2 p : strokes[0]) timedFrame(*ctx, paint, [&] { driver.touchMove(onScreen(p)); });
    driver.touchUp(onScreen(strokes[0].back()));
    driver.advance(0.6);
    timedFrame(*ctx, clear, [&] { driver.tap(clearTool); });

    std::printf("stamps_per_stroke %.0f\n", stampsPerStroke);
    print("paint_frame", paint);
    print("stroke_start_frame", strokeStart);
    print("clear_frame", clear);
    print("undo_frame", undo);
    print("replay_9_strokes", replay9);
    print("replay_10_strokes", replay10);
    print("snapshot_new", snapshotNew);
    print("snapshot_reused", snapshotReused);
    std::printf("undoable_changes_left %d\n", view->undoableChanges());
    Director::shared().reset();
    return 0;
}
