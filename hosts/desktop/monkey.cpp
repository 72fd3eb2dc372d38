#include "monkey.h"

#include "base/log.h"
#include "sched/director.h"

namespace host {
namespace {

using engine::Vec2;

// Nodes at least this big on both sides in design points are backgrounds and layers:
// tapping their centre is no better aimed than tapping anywhere.
constexpr float kBackgroundShare = 0.9f;
constexpr float kMinTargetSide = 4;

void collectTargets(const engine::Node& node, const engine::Affine& parentToWorld, engine::Size screen,
                    std::vector<Vec2>& out) {
    if (!node.isVisible() || node.opacity() == 0) return;
    const engine::Affine world = parentToWorld * node.nodeToParentTransform();
    const engine::Size size = node.contentSize();
    const engine::Rect box = world.applyToRect({0, 0, size.width, size.height});
    const bool background = box.size.width >= screen.width * kBackgroundShare &&
                            box.size.height >= screen.height * kBackgroundShare;
    const bool onScreen = box.center().x >= 0 && box.center().x <= screen.width && box.center().y >= 0 &&
                          box.center().y <= screen.height;
    if (!background && onScreen && box.size.width >= kMinTargetSide && box.size.height >= kMinTargetSide)
        out.push_back(box.center());
    for (const auto& child : node.children()) collectTargets(*child, world, screen, out);
}

}  // namespace

Monkey::Monkey(std::uint64_t seed, int events) : random_(seed), events_(events) {}

std::vector<Vec2> Monkey::targetsOnScreen() {
    std::vector<Vec2> targets;
    const engine::Director& director = engine::Director::shared();
    if (const engine::Scene* scene = director.runningScene())
        collectTargets(*scene, engine::Affine::identity(), director.designResolution(), targets);
    return targets;
}

Vec2 Monkey::anywhere() {
    const engine::Size screen = engine::Director::shared().designResolution();
    return {float(uniform(0, int(screen.width))), float(uniform(0, int(screen.height)))};
}

void Monkey::nextFrame(std::vector<SyntheticEvent>& out) {
    if (planned_.empty() && eventsDone_ < events_) planGesture();
    if (planned_.empty()) return;
    out = std::move(planned_.front());
    planned_.pop_front();
}

void Monkey::frameDone(const FrameReport& report) {
    if (report.realSeconds > slowestFrame_) {
        slowestFrame_ = report.realSeconds;
        slowestAt_ = report.virtualSeconds;
    }
    if (report.realSeconds > kMaxFrameSeconds) {
        ++faults_;
        engine::log::warn("monkey: a frame took %.2f s (at %.2f s of play)", report.realSeconds,
                          report.virtualSeconds);
    }
    if (report.errorsLogged > 0) {
        faults_ += report.errorsLogged;
        engine::log::warn("monkey: %d error(s) logged at %.2f s of play", report.errorsLogged, report.virtualSeconds);
    }
    if (finished() && !summarised_) {
        summarised_ = true;
        engine::log::info("monkey: %d events, %d faults, slowest frame %.3f s (at %.2f s of play)", eventsDone_,
                          faults_, slowestFrame_, slowestAt_);
    }
}

void Monkey::planGesture() {
    int total = 0;
    for (const GestureWeight& g : kGestures) total += g.weight;
    int pick = uniform(0, total - 1);
    Gesture gesture = kGestures[0].gesture;
    for (const GestureWeight& g : kGestures) {
        if (pick < g.weight) {
            gesture = g.gesture;
            break;
        }
        pick -= g.weight;
    }
    const std::vector<Vec2> targets = targetsOnScreen();
    const auto target = [&]() { return targets.empty() ? anywhere() : targets[uniform(0, int(targets.size()) - 1)]; };
    switch (gesture) {
        case Gesture::TapNode: planTap(target()); break;
        case Gesture::DragNode: {
            const Vec2 from = target();
            planDrag(from, uniform(0, 1) ? target() : anywhere());
            break;
        }
        case Gesture::TapAnywhere: planTap(anywhere()); break;
        case Gesture::Back: planFrame({{SyntheticEvent::Type::BackKey, 0, {}}}); break;
        case Gesture::Wait: planIdle(30, 120); return;  // not an event
    }
    ++eventsDone_;
    planIdle(3, 40);
}

void Monkey::planIdle(int minFrames, int maxFrames) {
    for (int n = uniform(minFrames, maxFrames); n > 0; --n) planFrame({});
}

void Monkey::planTap(Vec2 at) {
    planFrame({{SyntheticEvent::Type::TouchBegan, 0, at}});
    planIdle(1, 6);
    planFrame({{SyntheticEvent::Type::TouchEnded, 0, at}});
}

void Monkey::planDrag(Vec2 from, Vec2 to) {
    planFrame({{SyntheticEvent::Type::TouchBegan, 0, from}});
    const int steps = uniform(8, 40);
    for (int s = 1; s <= steps; ++s)
        planFrame({{SyntheticEvent::Type::TouchMoved, 0, from + (to - from) * (float(s) / float(steps))}});
    planFrame({{SyntheticEvent::Type::TouchEnded, 0, to}});
}

}  // namespace host
