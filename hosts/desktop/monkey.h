#pragma once
// Random play that looks for trouble: taps, drags and back presses, aimed mostly at what
// is on screen (the centres of visible nodes), so that it reaches buttons and drags tools
// onto targets far more often than blind taps would.
//
// The same seed gives the same gestures on the same screens. A gesture counts as one
// event; between gestures the monkey waits a few frames so that animations can run.
// It fails (exit status 1) when a frame took longer than the limit in real time or an
// error was logged.

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "input_source.h"
#include "scene/node.h"

namespace host {

class Monkey final : public InputSource {
public:
    static constexpr double kMaxFrameSeconds = 1.0;

    Monkey(std::uint64_t seed, int events);

    void nextFrame(std::vector<SyntheticEvent>& out) override;
    void frameDone(const FrameReport& report) override;
    bool finished() const override { return eventsDone_ >= events_ && planned_.empty(); }
    int exitStatus() const override { return faults_ > 0 ? 1 : 0; }

    int eventsDone() const { return eventsDone_; }
    int faults() const { return faults_; }

    // The centres of the running scene's visible, touchable-looking nodes, topmost last.
    static std::vector<engine::Vec2> targetsOnScreen();

private:
    enum class Gesture { TapNode, DragNode, TapAnywhere, Back, Wait };
    struct GestureWeight {
        Gesture gesture;
        int weight;
    };
    static constexpr GestureWeight kGestures[] = {
        {Gesture::TapNode, 55}, {Gesture::DragNode, 25}, {Gesture::TapAnywhere, 8},
        {Gesture::Back, 4},     {Gesture::Wait, 8},
    };

    void planGesture();
    void planIdle(int minFrames, int maxFrames);
    void planTap(engine::Vec2 at);
    void planDrag(engine::Vec2 from, engine::Vec2 to);
    void planFrame(std::vector<SyntheticEvent> events) { planned_.push_back(std::move(events)); }
    engine::Vec2 anywhere();
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    std::mt19937_64 random_;
    int events_;
    int eventsDone_ = 0;
    int faults_ = 0;
    double slowestFrame_ = 0;
    double slowestAt_ = 0;
    bool summarised_ = false;
    std::deque<std::vector<SyntheticEvent>> planned_;  // one entry per frame
};

}  // namespace host
