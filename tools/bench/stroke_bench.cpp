// Rubbing and painting benchmark on the real levels: the autoplay plays the back spa and
// the nail salon in a headless window, every frame is drawn, and the strokes' touch moves
// are timed. Prints `name value` lines:
//
//   backspa_stamps_per_move, backspa_stroke_ms_median, backspa_stroke_ms_p95,
//   lemon_stamps_per_move, lemon_stroke_ms_median, lemon_stroke_ms_p95,
//   polish_stamps_per_move, polish_stroke_ms_median, polish_stroke_ms_p95,
//   draw_calls_max_<screen> for the back spa's room and close-up and the salon's passes.
//
//   stroke_bench   (run from anywhere; the assets are the build's own)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "activities/backspa/backspa_view.h"
#include "activities/nailsalon/nailsalon_view.h"
#include "app/game_state.h"
#include "autoplay/autoplay.h"
#include "autoplay/backspa_autoplay.h"
#include "autoplay/gesture_plan.h"
#include "autoplay/nailsalon_autoplay.h"
#include "gfx/counters.h"
#include "game_stage.h"
#include "gfx/render_context.h"
#include "input/events.h"
#include "platform/files.h"
#include "platform/window.h"
#include "sched/director.h"
#include "testing/driver.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Both vectors get one entry for each recorded touch move, pushed together, so they stay the same
// length and index i is the same move in each.
struct Figures {
    std::vector<double> strokeMs;
    std::vector<int> stampsPerMove;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(std::ceil(p * values.size())) - 1);
    return values[at];
}

void print(const char* name, const Figures& f) {
    double stamps = 0;
    for (int s : f.stampsPerMove) stamps += s;
    std::printf("%s_moves %zu\n", name, f.strokeMs.size());
    // The mean, unlike the medians below. A tool that was never stroked prints 0.00 instead of
    // dividing by zero.
    std::printf("%s_stamps_per_move %.2f\n", name, f.stampsPerMove.empty() ? 0.0 : stamps / f.stampsPerMove.size());
    std::printf("%s_stroke_ms_median %.3f\n", name, percentile(f.strokeMs, 0.5));
    std::printf("%s_stroke_ms_p95 %.3f\n", name, percentile(f.strokeMs, 0.95));
}

// Searches only the direct children of the running scene and returns the first of type T, or null
// when another screen is up. The pointer is borrowed from the scene, so callers look it up afresh
// on each call instead of keeping it across frames.
template <class T>
T* running() {
    Scene* scene = Director::shared().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
}

// Plays a level with its autoplay, drawing every frame. `stroking` says which figures a
// touch move of this frame belongs to (or none); `screen` names the screen for the
// draw-call figures.
void playLevel(testkit::Driver& driver, RenderContext& ctx, autoplay::LevelPlayer player, int level,
               const std::function<Figures*(Vec2 previous, Vec2 at, int* stamps)>& stroking,
               const std::function<std::string()>& screen, std::map<std::string, int>& drawCalls) {
    autoplay::GesturePlan plan;
    autoplay::LevelRun run{level, plan};
    // Called once, before the first frame; after that the loop draws its touches from the plan,
    // frame by frame.
    player(run);
    std::vector<autoplay::Event> events;
    Vec2 previous;
    // Stops at the ending, at the first failure, or after 400 * 60 = 24000 frames, so a stuck
    // level cannot run forever.
    for (int frame = 0; frame < 400 * 60 && !run.endingReached && run.failure.empty(); ++frame) {
        events.clear();
        plan.nextFrame(events);
        for (const autoplay::Event& e : events) {
            auto& dispatch = EventDispatcher::shared();
            if (e.type == autoplay::Event::Type::TouchBegan) dispatch.touchBegan(0, e.location);
            if (e.type == autoplay::Event::Type::TouchEnded) dispatch.touchEnded(0, e.location);
            if (e.type == autoplay::Event::Type::TouchMoved) {
                int stamps = 0;
                // Asked before the move is sent, so it sees the tool state the move will act on,
                // and its own cost stays out of the timing.
                Figures* figures = stroking(previous, e.location, &stamps);
                const auto t0 = Clock::now();
                dispatch.touchMoved(0, e.location);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                // A move that belongs to no figure is still sent, since the level needs it to
                // progress; only its time is dropped.
                if (figures) {
                    figures->strokeMs.push_back(ms);
                    figures->stampsPerMove.push_back(stamps);
                }
            }
            // Updated on touch-down too, so a stroke's first move is measured from where the
            // finger landed and not from the end of the last stroke.
            previous = e.location;
        }
        driver.frames(1);
        const std::string name = screen();
        // With no known view up, the frame is stepped but neither drawn nor counted.
        if (name.empty()) continue;
        Director::shared().draw(ctx);
        // A name seen for the first time starts at 0.
        int& most = drawCalls[name];
        most = std::max(most, renderCounters().drawCalls);
    }
    if (!run.failure.empty()) std::fprintf(stderr, "level %d: %s\n", level, run.failure.c_str());
}

// Layer points of two world points: the stamps a move of the finger makes.
float layerDistance(const Node* layer, Vec2 a, Vec2 b) {
    return layer->convertToNodeSpace(a).distance(layer->convertToNodeSpace(b));
}

}  // namespace

int main() {
    GameStage stage;
    if (!stage.open()) return 1;
    RenderContext* ctx = stage.context.get();
    testkit::Driver& driver = *stage.driver;

    std::map<std::string, int> drawCalls;
    Figures backSpa, lemon, polish;

    Director::shared().runWithScene(BackSpaView::createScene());
    driver.frames(1);
    playLevel(
        driver, *ctx, &autoplay::playBackSpa, 2,
        [&](Vec2 previous, Vec2 at, int* stamps) -> Figures* {
            const BackSpaView* view = running<BackSpaView>();
            // Only moves with the cream or the towel in hand count as back spa strokes.
            if (!view || (view->currentTool() != BackSpaView::kCream && view->currentTool() != BackSpaView::kTowel))
                return nullptr;
            *stamps = static_cast<int>(std::floor(layerDistance(view, previous, at)));
            return &backSpa;
        },
        [&]() -> std::string {
            const BackSpaView* view = running<BackSpaView>();
            if (!view) return "";
            // A popup that exists but is scaled to 0 still counts as the room.
            return view->pimplePopup() && view->pimplePopup()->scaleX() > 0 ? "backspa_closeup" : "backspa_room";
        },
        drawCalls);

    // Set before the scene is created, so that it already holds while the salon is built.
    WhichSubLevel = 1;
    Director::shared().replaceScene(NailSalonView::createScene());
    driver.frames(2);
    playLevel(
        driver, *ctx, &autoplay::playNailSalon, 5,
        [&](Vec2 previous, Vec2 at, int* stamps) -> Figures* {
            const NailSalonView* view = running<NailSalonView>();
            if (!view) return nullptr;
            // Moves of up to 2 layer points count as no stamps: 2.0 gives 0, 2.5 gives 2 and 7.9
            // gives 7.
            const float d = layerDistance(view, previous, at);
            *stamps = d > 2 ? static_cast<int>(std::floor(d)) : 0;
            // The index is tested first, so the panel tool is looked up only when tool 6 is the
            // current one.
            if (view->pass() == 1 && view->toolIndex() == 6 && view->panelTool(6)->tag() == 1) return &lemon;
            if (view->pass() == 2 && view->brush()->tag() == 1) return &polish;
            return nullptr;
        },
        [&]() -> std::string {
            const NailSalonView* view = running<NailSalonView>();
            if (!view) return "";
            // Every pass other than 1 is reported as painting.
            return view->pass() == 1 ? "nailsalon_cleaning" : "nailsalon_painting";
        },
        drawCalls);

    print("backspa", backSpa);
    print("lemon", lemon);
    print("polish", polish);
    for (const auto& [name, most] : drawCalls) std::printf("draw_calls_max_%s %d\n", name.c_str(), most);
    // Drops the scenes while the stage, which holds the render context, is still alive; it is
    // destroyed when main returns.
    Director::shared().reset();
    return 0;
}
