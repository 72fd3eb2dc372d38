/*
 * Plays the game at random through the InputSource interface and keeps score of what it finds.
 * When its queue runs dry, nextFrame plans one gesture as a run of frames, some of them empty, and
 * hands out one entry per call. frameDone then judges the frame: slowness, logged errors, a
 * stopped clock and, through observe, which screens and prompts were reached and whether to
 * relaunch the game. Gestures aim at nodes found when they are planned, so a node may have moved
 * by the time the finger arrives. The summary is logged once, when the run has finished.
 */
#include "monkey.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <typeinfo>

#include "action/action.h"
#include "audio/audio.h"
#include "gfx/counters.h"
#include "gfx/texture.h"
#include "gfx/texture_cache.h"
#include "input/events.h"
#include "base/log.h"
#include "sched/director.h"
#include "sched/scheduler.h"

namespace host {
namespace {

using engine::Vec2;
using Type = SyntheticEvent::Type;

// Nodes at least this big on both sides in design points are backgrounds and layers:
// tapping their centre is no better aimed than tapping anywhere.
constexpr float kBackgroundShare = 0.9f;
constexpr float kMinTargetSide = 4;
// Animated nodes are what the screens ask to be touched (a pulsing tool, a breathing
// button); the topmost fifth of the nodes holds whatever prompt is open.
constexpr int kAnimatedWeight = 3;
constexpr int kTopmostWeight = 1;
constexpr double kTopmostShare = 0.2;
// Blind touches also land a little outside the screen, as a finger at the edge does.
constexpr int kOutsideMargin = 40;
// A prompt closed on its screen was answered Yes if the screen is left this soon after.
constexpr int kAnswerFrames = 90;
constexpr double kDragBackChance = 0.1;
// Resident memory is first taken once this share of the events (a tenth) is done.
constexpr int kWarmUpShare = 10;

struct Candidate {
    Vec2 at;
    bool animated;
    float area;
};

// Depth first, a node before its children, so the order of out follows the scene tree;
// weightedTargets depends on it when it takes the tail of the list for the topmost nodes.
void collectTargets(const engine::Node& node, const engine::Affine& parentToWorld, engine::Size screen,
                    std::vector<Candidate>& out) {
    // Leaving here drops the whole subtree: children of a hidden or fully transparent node are no
    // targets either.
    if (!node.isVisible() || node.opacity() == 0) return;
    const engine::Affine world = parentToWorld * node.nodeToParentTransform();
    const engine::Size size = node.contentSize();
    const engine::Rect box = world.applyToRect({0, 0, size.width, size.height});
    // A background is left out itself, but its children are still walked below. On a 1000 by 600
    // screen a box of 900 by 540 or more counts as one.
    const bool background = box.size.width >= screen.width * kBackgroundShare &&
                            box.size.height >= screen.height * kBackgroundShare;
    const bool onScreen = box.center().x >= 0 && box.center().x <= screen.width && box.center().y >= 0 &&
                          box.center().y <= screen.height;
    if (!background && onScreen && box.size.width >= kMinTargetSide && box.size.height >= kMinTargetSide)
        out.push_back({box.center(), engine::isRunningAnyAction(&node), box.size.width * box.size.height});
    for (const auto& child : node.children()) collectTargets(*child, world, screen, out);
}

std::vector<Candidate> candidatesOnScreen() {
    std::vector<Candidate> found;
    const engine::Director& director = engine::Director::shared();
    if (const engine::Scene* scene = director.runningScene())
        collectTargets(*scene, engine::Affine::identity(), director.designResolution(), found);
    return found;
}

// statm counts in pages and its second field is the resident set: 1000 pages of 4096 bytes give
// 4000 KiB. The result is 0 if the file cannot be read.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

Monkey::Monkey(std::uint64_t seed, int events, MonkeyHooks hooks)
    : random_(seed), events_(events), hooks_(std::move(hooks)) {}

std::vector<Vec2> Monkey::targetsOnScreen() {
    std::vector<Vec2> targets;
    for (const Candidate& c : candidatesOnScreen()) targets.push_back(c.at);
    return targets;
}

// An animated node in the topmost fifth weighs 3 + 1 = 4, a still one there 2, and a still one
// elsewhere 1.
std::vector<Monkey::Target> Monkey::weightedTargets() {
    const std::vector<Candidate> found = candidatesOnScreen();
    // Rounded up, so even a lone node counts as topmost: 11 nodes give ceil(2.2) = 3, and the
    // bonus starts at index 8.
    const std::size_t topmostFrom = found.size() - std::size_t(std::ceil(double(found.size()) * kTopmostShare));
    std::vector<Target> targets;
    for (std::size_t i = 0; i < found.size(); ++i)
        targets.push_back({found[i].at,
                           (found[i].animated ? kAnimatedWeight : 1) + (i >= topmostFrom ? kTopmostWeight : 0),
                           found[i].area});
    return targets;
}

// The dynamic type of the scene's first child stands for the screen. The result is empty when no
// scene runs, which observe takes as no screen at all.
ScreenState Monkey::layerName() {
    const engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene) return {};
    if (scene->children().empty()) return {demangled(typeid(*scene).name())};
    const engine::Node& layer = *scene->children().front();
    return {demangled(typeid(layer).name())};
}

Vec2 Monkey::anywhere() {
    const engine::Size screen = engine::Director::shared().designResolution();
    return {float(uniform(-kOutsideMargin, int(screen.width) + kOutsideMargin)),
            float(uniform(-kOutsideMargin, int(screen.height) + kOutsideMargin))};
}

// Draws a target with a chance in proportion to its weight. With weights 4, 1 and 3 the total is
// 8; a draw of 5 loses 4, then 1, and lands on the third. Squared, the weights become 16, 1 and 9,
// which favours animated nodes more strongly. An empty list gives a random point.
Vec2 Monkey::pick(const std::vector<Target>& targets, bool squared) {
    const auto weight = [squared](const Target& t) { return squared ? t.weight * t.weight : t.weight; };
    int total = 0;
    for (const Target& t : targets) total += weight(t);
    if (total == 0) return anywhere();
    int chosen = uniform(0, total - 1);
    for (const Target& t : targets) {
        if (chosen < weight(t)) return t.at;
        chosen -= weight(t);
    }
    return targets.back().at;
}

Vec2 Monkey::pickBySize(const std::vector<Target>& targets) {
    double total = 0;
    for (const Target& t : targets) total += t.area;
    if (total <= 0) return anywhere();
    double chosen = std::uniform_real_distribution<double>(0, total)(random_);
    for (const Target& t : targets) {
        if (chosen < t.area) return t.at;
        chosen -= t.area;
    }
    // Rounding in the subtractions can carry the draw past the last target, so the last one takes
    // it.
    return targets.back().at;
}

void Monkey::nextFrame(std::vector<SyntheticEvent>& out) {
    if (planned_.empty() && eventsDone_ < events_) planGesture();
    if (planned_.empty()) return;
    out = std::move(planned_.front());
    planned_.pop_front();
    // away_ changes when the event is sent, not when it is planned, because frameDone weighs it
    // against the clock of the same frame.
    for (const SyntheticEvent& e : out) {
        if (e.type == Type::EnterBackground) away_ = true;
        if (e.type == Type::EnterForeground) away_ = false;
    }
}

void Monkey::frameDone(const FrameReport& report) {
    ++framesDone_;
    if (report.realSeconds > slowestFrame_) {
        slowestFrame_ = report.realSeconds;
        slowestAt_ = framesDone_;
    }
    if (report.realSeconds > kMaxFrameSeconds) {
        ++faults_;
        engine::log::warn("monkey: a frame took %.2f s (frame %ld)", report.realSeconds, framesDone_);
    }
    if (report.errorsLogged > 0) {
        faults_ += report.errorsLogged;
        engine::log::warn("monkey: %d error(s) logged in frame %ld", report.errorsLogged, framesDone_);
    }
    // A clock that did not move returns the very same value, so exact equality is enough. Time in
    // the background does not count and resets the run.
    frozenFor_ = !away_ && report.virtualSeconds == lastSeconds_ ? frozenFor_ + 1 : 0;
    lastSeconds_ = report.virtualSeconds;
    // Equality rather than >= makes one standstill one fault, however long it goes on.
    if (frozenFor_ == kFrozenFrames) {
        ++faults_;
        engine::log::warn("monkey: the game's clock stood still for %ld frames (frame %ld)", kFrozenFrames,
                          framesDone_);
    }
    observe();
    // Zero stands for not measured yet. With 500 events the reading is taken once 50 are done.
    if (residentAfterWarmUp_ == 0 && eventsDone_ * kWarmUpShare >= events_) residentAfterWarmUp_ = residentKiB();
    if (finished() && !summarised_) {
        residentAtEnd_ = residentKiB();
        summarised_ = true;
        for (const std::string& line : summary()) engine::log::info("%s", line.c_str());
    }
}

// Infers from one frame to the next how prompts were answered. closedFor_ is -1 when no answer is
// pending, else the frames since a prompt closed on the current screen. Leaving the screen, or
// ending the game, with a prompt still open counts as Yes; so does leaving the screen within the
// answer window after it closed. A prompt that reopens, or a screen that stays for 90 frames,
// settles the pending one as declined.
void Monkey::observe() {
    if (engine::Director::shared().hasEnded()) {
        if (last_.promptOpen) ++reach_[last_.screen].promptsAccepted;
        relaunch();
        return;
    }
    const ScreenState now = hooks_.probe ? hooks_.probe() : layerName();
    if (now.screen.empty()) {
        last_ = now;
        return;
    }
    ScreenReach& here = reach_[now.screen];
    ++here.frames;
    here.deepestStep = std::max(here.deepestStep, now.step);
    if (now.screen != last_.screen) {
        ++here.visits;
        if (!last_.screen.empty() && (last_.promptOpen || closedFor_ >= 0)) ++reach_[last_.screen].promptsAccepted;
        closedFor_ = -1;
        if (now.promptOpen) ++here.promptsOpened;
    } else if (now.promptOpen && !last_.promptOpen) {
        if (closedFor_ >= 0) ++here.promptsDeclined;
        closedFor_ = -1;
        ++here.promptsOpened;
    } else if (!now.promptOpen && last_.promptOpen) {
        closedFor_ = 0;
    } else if (closedFor_ >= 0 && ++closedFor_ >= kAnswerFrames) {
        ++here.promptsDeclined;
        closedFor_ = -1;
    }
    // Has to be worked out before last_ is overwritten just below.
    const bool moved = now.screen != last_.screen || now.step != last_.step || now.promptOpen != last_.promptOpen;
    unchangedFor_ = moved ? 0 : unchangedFor_ + 1;
    last_ = now;
    // A dead end is a stretch in which screen, step and prompt all stay the same; it is counted
    // only when there is a way to relaunch.
    if (unchangedFor_ >= kDeadEndFrames && hooks_.relaunch) {
        ++here.deadEnds;
        relaunch();
    }
}

// The watch state is cleared even when no relaunch follows, so the next screen seen counts as a
// fresh visit and no earlier prompt is credited to it.
void Monkey::relaunch() {
    last_ = {};
    closedFor_ = -1;
    unchangedFor_ = 0;
    if (!hooks_.relaunch || finished()) return;
    ++relaunches_;
    hooks_.relaunch();
}

std::vector<std::string> Monkey::summary() const {
    std::vector<std::string> lines;
    lines.push_back(engine::log::format("monkey: %d events, %d faults, %d relaunches, %ld frames, slowest frame %.3f s "
                                        "(frame %ld), resident %ld KiB after warm-up, %ld KiB at the end",
                                        eventsDone_, faults_, relaunches_, framesDone_, slowestFrame_, slowestAt_,
                                        residentAfterWarmUp_, residentAtEnd_));
    lines.push_back(engine::log::format(
        "monkey holds at the end %ld nodes, %zu actions, %zu listeners, %zu timers, %ld textures "
        "(%lld bytes), %zu cached images, %d playing sounds",
        engine::Node::liveCount(), engine::liveActionCount(), engine::EventDispatcher::shared().listenerCount(),
        engine::Scheduler::shared().size(), engine::Texture::liveCount(),
        static_cast<long long>(engine::renderCounters().textureBytes), engine::TextureCache::shared().size(),
        engine::audio().playingEffectCount()));
    lines.push_back(engine::log::format("monkey sent %d cancelled touches and %d focus losses", cancelledTouches_,
                                        focusLosses_));
    for (const auto& [screen, r] : reach_) {
        lines.push_back(engine::log::format(
            "monkey reached %s: %d visits, %ld frames, deepest step %d, prompt opened %d, declined %d, accepted %d, "
            "dead ends %d",
            screen.c_str(), r.visits, r.frames, r.deepestStep, r.promptsOpened, r.promptsDeclined, r.promptsAccepted,
            r.deadEnds));
    }
    return lines;
}

// Chooses by weight in the same way as pick. One gesture counts as one event however many touches
// it holds, and a Wait counts as none because it returns before the counter.
void Monkey::planGesture() {
    int total = 0;
    for (const GestureWeight& g : kGestures) total += g.weight;
    int chosen = uniform(0, total - 1);
    Gesture gesture = kGestures[0].gesture;
    for (const GestureWeight& g : kGestures) {
        if (chosen < g.weight) {
            gesture = g.gesture;
            break;
        }
        chosen -= g.weight;
    }
    const std::vector<Target> targets = weightedTargets();
    switch (gesture) {
        case Gesture::TapNode: planTap(pick(targets)); break;
        case Gesture::DragNode: {
            const Vec2 from = pick(targets, true);
            planDrag(from, uniform(0, 1) ? pick(targets) : anywhere());
            break;
        }
        case Gesture::RubNode: {
            const Vec2 from = pick(targets, true);
            planRub(from, uniform(0, 1) ? pickBySize(targets) : pick(targets));
            break;
        }
        case Gesture::Scribble: planScribble(targets); break;
        case Gesture::RapidTaps: planRapidTaps(pick(targets)); break;
        case Gesture::TapAnywhere: planTap(anywhere()); break;
        case Gesture::Back: planBacks(1); break;
        case Gesture::RapidBacks: planBacks(uniform(2, 3)); break;
        case Gesture::Wait: planIdle(30, 120); return;  // not an event
        case Gesture::CancelledDrag: {
            const Vec2 from = pick(targets, true);
            planCancelledDrag(from, uniform(0, 1) ? pick(targets) : anywhere());
            break;
        }
        case Gesture::FocusLoss: planFocusLoss(); break;
    }
    ++eventsDone_;
    planIdle(3, 40);
}

// Adds to a frame by its distance from the front of the queue, growing the queue as needed; events
// already in that frame stay, which lets several fingers share it.
void Monkey::planAt(std::size_t ahead, SyntheticEvent event) {
    while (planned_.size() <= ahead) planned_.emplace_back();
    planned_[ahead].push_back(event);
}

void Monkey::planIdle(int minFrames, int maxFrames) {
    for (int n = uniform(minFrames, maxFrames); n > 0; --n) planFrame({});
}

void Monkey::planTap(Vec2 at) {
    planFrame({{Type::TouchBegan, 0, at}});
    planIdle(1, 6);
    planFrame({{Type::TouchEnded, 0, at}});
}

void Monkey::planRapidTaps(Vec2 at) {
    for (int taps = uniform(2, 6); taps > 0; --taps) {
        // Sometimes down and up arrive in one frame, as a quick tap does on a slow phone.
        if (uniform(0, 3) == 0) {
            planFrame({{Type::TouchBegan, 0, at}, {Type::TouchEnded, 0, at}});
        } else {
            planFrame({{Type::TouchBegan, 0, at}});
            planFrame({{Type::TouchEnded, 0, at}});
        }
        planIdle(0, 2);
    }
}

void Monkey::planDrag(Vec2 from, Vec2 to) {
    planFrame({{Type::TouchBegan, 0, from}});
    const int steps = uniform(8, 40);
    // 0 means no back key, since s starts at 1; in about one drag out of ten the key arrives
    // together with one of the moves.
    const int backAt = std::uniform_real_distribution<double>(0, 1)(random_) < kDragBackChance ? uniform(1, steps) : 0;
    for (int s = 1; s <= steps; ++s) {
        std::vector<SyntheticEvent> frame{{Type::TouchMoved, 0, from + (to - from) * (float(s) / float(steps))}};
        if (s == backAt) frame.push_back({Type::BackKey, 0, {}});
        planFrame(std::move(frame));
    }
    planFrame({{Type::TouchEnded, 0, to}});
}

void Monkey::planRub(Vec2 from, Vec2 around) {
    planDrag(from, around);
    // planDrag ended the touch; pick the finger up later instead and rub around first.
    planned_.pop_back();
    const float radius = float(uniform(15, 120));
    const int frames = uniform(30, 120);
    const double turns = uniform(2, 8);
    Vec2 at = around;
    for (int f = 1; f <= frames; ++f) {
        // The angle covers whole turns over the rub while the vertical part runs at 1.5 times its
        // speed, so the finger sweeps an area rather than one ring.
        const double a = turns * 2 * std::numbers::pi * f / frames;
        const float wobble = 1.0f - 0.5f * float(f % 7) / 7.0f;  // not a perfect circle: a rub
        at = around + Vec2{float(std::cos(a)) * radius * wobble, float(std::sin(a * 1.5)) * radius};
        planFrame({{Type::TouchMoved, 0, at}});
    }
    planFrame({{Type::TouchEnded, 0, at}});
}

void Monkey::planScribble(const std::vector<Target>& targets) {
    // Fingers are laid over one another from this index on: each starts within the first six
    // frames and then has an event in each following frame until it lifts.
    const std::size_t base = planned_.size();
    const int fingers = uniform(2, kMaxFingers);
    for (int finger = 0; finger < fingers; ++finger) {
        Vec2 at = uniform(0, 2) ? pick(targets) : anywhere();
        std::size_t frame = base + std::size_t(uniform(0, 5));
        planAt(frame, {Type::TouchBegan, finger, at});
        for (int moves = uniform(4, 40); moves > 0; --moves) {
            at = at + Vec2{float(uniform(-40, 40)), float(uniform(-40, 40))};
            planAt(++frame, {Type::TouchMoved, finger, at});
        }
        planAt(++frame, {Type::TouchEnded, finger, at});
    }
}

void Monkey::planBacks(int count) {
    for (int n = 0; n < count; ++n) {
        planFrame({{Type::BackKey, 0, {}}});
        if (n + 1 < count) planIdle(0, 1);
    }
}

// A drag the system takes away before the finger lifts, as an incoming call does.
void Monkey::planCancelledDrag(Vec2 from, Vec2 to) {
    planDrag(from, to);
    // Relies on planDrag ending with a frame that holds only the touch's end; that frame is
    // replaced, so the touch is cancelled and never ended.
    planned_.back() = {{Type::TouchCancelled, 0, to}};
    ++cancelledTouches_;
}

// The window loses focus for a moment: the game goes to the background and comes back.
void Monkey::planFocusLoss() {
    planFrame({{Type::EnterBackground, 0, {}}});
    planIdle(1, 20);
    planFrame({{Type::EnterForeground, 0, {}}});
    ++focusLosses_;
}

}  // namespace host
