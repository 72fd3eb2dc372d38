#pragma once
// Random play that looks for trouble, the way small hands play: taps, drags, rubbing,
// several fingers at once, the same button hit again and again, the back key, touches the
// system cancels and the window losing focus (the game sent to the background and back), aimed
// mostly at what is on screen (the centres of visible nodes, the animated ones and the
// topmost ones first), so that it reaches buttons, pulsing tools and the buttons of an
// open prompt far more often than blind taps would.
//
// The same seed gives the same gestures on the same screens. A gesture counts as one
// event; between gestures the monkey waits a few frames so that animations can run.
// It fails (exit status 1) when a frame took longer than the limit in real time, an
// error was logged, or the game's clock stood still for kFrozenFrames while the game was
// not in the background (it did not come back from a focus loss, say).
//
// It also keeps the reach of the run: each screen it saw, how often it came in, the
// deepest step the screen's probe reported there, and how its prompt was opened and
// answered (closed on the same screen: No or the back key; left with the prompt open:
// Yes). When the game ends itself (Yes on the home screen's prompt) the relaunch hook
// starts it again, so that one run can go on through many games; so it does when a
// screen shows no progress (no other screen, step or prompt) for kDeadEndFrames, as a
// level that is not built yet leaves the loading screen waiting for ever.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "input_source.h"
#include "scene/node.h"

#if defined(__SANITIZE_ADDRESS__)
#define GV_MONKEY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GV_MONKEY_UNDER_ASAN 1
#endif
#endif

namespace host {

// What a probe reads of the running screen.
struct ScreenState {
    std::string screen;       // empty: no scene runs
    int step = -1;            // the screen's own progress, -1 when it has none
    bool promptOpen = false;  // an exit prompt is open on it
};

struct MonkeyHooks {
    // Without one, the screen is named after the running scene's first layer.
    std::function<ScreenState()> probe;
    // Starts the game again after it ended itself; without one, the run ends there.
    std::function<void()> relaunch;
};

struct ScreenReach {
    int visits = 0;
    int deepestStep = -1;
    int promptsOpened = 0;
    int promptsDeclined = 0;  // closed again on the same screen
    int promptsAccepted = 0;  // the screen was left, or the game ended, with it open
    int deadEnds = 0;         // times the game was relaunched because nothing moved on
    long frames = 0;
};

class Monkey final : public InputSource {
public:
#ifdef GV_MONKEY_UNDER_ASAN
    // The address sanitizer makes the game's own work several times slower: the limit
    // of a frame grows with it, so that a sanitizer run fails on faults, not on its cost.
    static constexpr double kMaxFrameSeconds = 4.0;
#else
    static constexpr double kMaxFrameSeconds = 1.0;
#endif
    static constexpr int kMaxFingers = 4;
    static constexpr long kDeadEndFrames = 60 * 60 * 2;
    static constexpr long kFrozenFrames = 60;

    Monkey(std::uint64_t seed, int events, MonkeyHooks hooks = {});

    void nextFrame(std::vector<SyntheticEvent>& out) override;
    void frameDone(const FrameReport& report) override;
    bool finished() const override { return eventsDone_ >= events_ && planned_.empty(); }
    int exitStatus() const override { return faults_ > 0 ? 1 : 0; }

    int eventsDone() const { return eventsDone_; }
    int faults() const { return faults_; }
    int relaunches() const { return relaunches_; }
    int cancelledTouches() const { return cancelledTouches_; }
    int focusLosses() const { return focusLosses_; }
    const std::map<std::string, ScreenReach>& reach() const { return reach_; }
    // The figures of the run, one line each: the totals, then each screen's reach.
    std::vector<std::string> summary() const;

    // The centres of the running scene's visible, touchable-looking nodes, topmost last.
    static std::vector<engine::Vec2> targetsOnScreen();
    // The screen named after the running scene's first layer, with no step or prompt.
    static ScreenState layerName();

private:
    enum class Gesture {
        TapNode, DragNode, RubNode, Scribble, RapidTaps, TapAnywhere, Back, RapidBacks, Wait, CancelledDrag, FocusLoss
    };
    struct GestureWeight {
        Gesture gesture;
        int weight;
    };
    static constexpr GestureWeight kGestures[] = {
        {Gesture::TapNode, 36},    {Gesture::DragNode, 20},  {Gesture::RubNode, 14},
        {Gesture::Scribble, 6},    {Gesture::RapidTaps, 8},  {Gesture::TapAnywhere, 5},
        {Gesture::Back, 3},        {Gesture::RapidBacks, 1}, {Gesture::Wait, 7},
        {Gesture::CancelledDrag, 3}, {Gesture::FocusLoss, 1},
    };

    struct Target {
        engine::Vec2 at;
        int weight;
        float area;  // of its box, in square points
    };
    static std::vector<Target> weightedTargets();

    void planGesture();
    void planIdle(int minFrames, int maxFrames);
    void planTap(engine::Vec2 at);
    void planRapidTaps(engine::Vec2 at);
    void planDrag(engine::Vec2 from, engine::Vec2 to);
    void planRub(engine::Vec2 from, engine::Vec2 around);
    void planScribble(const std::vector<Target>& targets);
    void planBacks(int count);
    void planCancelledDrag(engine::Vec2 from, engine::Vec2 to);
    void planFocusLoss();
    // Adds the events to the frame `ahead` frames from the first one still planned.
    void planAt(std::size_t ahead, SyntheticEvent event);
    void planFrame(std::vector<SyntheticEvent> events) { planned_.push_back(std::move(events)); }
    // A target by weight; `squared` favours the heavy ones more (what a drag starts on).
    engine::Vec2 pick(const std::vector<Target>& targets, bool squared = false);
    // A target by the size of its box: what a tool is rubbed on (a face, a hand) is large.
    engine::Vec2 pickBySize(const std::vector<Target>& targets);
    engine::Vec2 anywhere();
    void observe();
    void relaunch();
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    std::mt19937_64 random_;
    int events_;
    MonkeyHooks hooks_;
    int eventsDone_ = 0;
    int faults_ = 0;
    int relaunches_ = 0;
    int cancelledTouches_ = 0;
    int focusLosses_ = 0;
    long framesDone_ = 0;
    double slowestFrame_ = 0;
    long slowestAt_ = 0;
    bool summarised_ = false;
    ScreenState last_;
    int closedFor_ = -1;
    long unchangedFor_ = 0;  // frames
    bool away_ = false;      // the monkey sent the game to the background
    double lastSeconds_ = -1;
    long frozenFor_ = 0;     // frames the game's clock has not moved
    long residentAfterWarmUp_ = 0;  // KiB
    long residentAtEnd_ = 0;  // frames since the prompt of the screen closed, -1 when it did not
    std::map<std::string, ScreenReach> reach_;
    std::deque<std::vector<SyntheticEvent>> planned_;  // one entry per frame
};

}  // namespace host
