// Steps 5,000 nodes, each running a repeat-forever sequence of eased moves and scales,
// and compares the cost with a bare loop that computes the same values directly.
//
//   engine_bench [--nodes N] [--frames F]
// prints `name value` lines.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "action/action.h"
#include "action/easing.h"
#include "alloc_counter.h"
#include "sched/director.h"

using namespace engine;

namespace {

// Measures what the engine's action system costs per frame. Every node runs the action built by
// cycle(), and a first timed loop steps the director over them. A second timed loop has
// bareState() compute the same curves and write them to the same nodes. Both loops read the
// transforms inside their timing, and the ratio of the two medians is the main result. The
// director has to be stepped once before the first loop, so that starting the actions stays out of
// the figures.
constexpr double kStep = 0.5;  // each of the four steps of a cycle
constexpr Vec2 kTravel{40, 20};
constexpr float kBigScale = 1.5f;

// The two moves cancel and the last scale returns to 1, so a cycle of 4 * 0.5 = 2 seconds ends
// where it began and can repeat without drift.
ActionPtr cycle() {
    return repeatForever(sequence(easeBackInOut(moveBy(kStep, kTravel)), easeBackOut(scaleTo(kStep, kBigScale)),
                                  easeBackInOut(moveBy(kStep, -kTravel)), easeBackOut(scaleTo(kStep, 1.f))));
}

// What the actions compute, written out: the node's state at time t of its cycle.
void bareState(Node* n, Vec2 home, double t) {
    // For t = 3.25 the phase is 1.25, the step index 2 and u = (1.25 - 1.0) / 0.5 = 0.5: halfway
    // through the move back, at full scale.
    const double phase = std::fmod(t, 4 * kStep);
    const int stepIndex = std::min(3, static_cast<int>(phase / kStep));
    const double u = (phase - stepIndex * kStep) / kStep;
    Vec2 p = home;
    float s = 1;
    switch (stepIndex) {
        case 0: p = home + kTravel * static_cast<float>(easing::backInOut(u)); break;
        case 1: p = home + kTravel; s = static_cast<float>(1 + (kBigScale - 1) * easing::backOut(u)); break;
        case 2: p = home + kTravel - kTravel * static_cast<float>(easing::backInOut(u)); s = kBigScale; break;
        default: s = static_cast<float>(kBigScale + (1 - kBigScale) * easing::backOut(u)); break;
    }
    n->setPosition(p);
    n->setScale(s);
}

// Sorts its own copy. An even count gives the upper of the two middle values: {1, 2, 3, 4} gives
// 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int count = 5000, frames = 600;
    // Arguments are read in pairs, so a last flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--nodes")) count = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    }
    Director& director = Director::shared();
    auto scene = Scene::create();
    Scene* root = scene.get();
    std::vector<Node*> nodes;
    std::vector<Vec2> homes;
    for (int i = 0; i < count; ++i) {
        Node* n = root->addChild(Node::create());
        n->setContentSize({32, 32});
        n->setAnchorPoint({0.5f, 0.5f});
        homes.push_back({static_cast<float>(i % 768), static_cast<float>((i * 7) % 1024)});
        n->setPosition(homes.back());
        nodes.push_back(n);
    }
    director.runWithScene(std::move(scene));
    for (Node* n : nodes) runAction(n, cycle());

    const double dt = director.animationInterval();
    using Clock = std::chrono::steady_clock;
    float sink = 0;  // keeps the transforms from being optimised away
    auto touchTransforms = [&] {
        for (Node* n : nodes) sink += n->nodeToParentTransform().tx;
    };

    director.step(dt);  // the first frame starts every action
    std::vector<double> actionMs;
    actionMs.reserve(frames);
    // Read after the reserve above, so that storing the timings adds nothing to the count.
    const long long allocBefore = bench::allocations();
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        director.step(dt);
        touchTransforms();
        actionMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const long long actionAllocs = bench::allocations() - allocBefore;

    std::vector<double> bareMs;
    for (int f = 0; f < frames; ++f) {
        // One step ran before the timed loop, so its frame f was the director's step f + 2. The
        // director is not stepped here, so no action overwrites what bareState sets.
        const double t = (f + 2) * dt;
        const auto t0 = Clock::now();
        for (int i = 0; i < count; ++i) bareState(nodes[i], homes[i], t);
        touchTransforms();
        bareMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }

    const double a = median(actionMs), b = median(bareMs);
    std::printf("nodes %d\n", count);
    std::printf("frames %d\n", frames);
    std::printf("ms_per_frame_actions_median %.4f\n", a);
    std::printf("ms_per_frame_bare_loop_median %.4f\n", b);
    std::printf("cost_ratio_vs_bare_loop %.3f\n", b > 0 ? a / b : 0.0);
    std::printf("allocs_per_frame %.3f\n", static_cast<double>(actionAllocs) / frames);
    // Printing the sum makes it count as used, while the factor 0 keeps its size out of the
    // output.
    std::printf("checksum %.1f\n", static_cast<double>(sink) * 0);
    director.reset();
    return 0;
}
