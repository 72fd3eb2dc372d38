#pragma once
// --touch-script FILE: timed touches written by hand, played as the loop's input.
//
// One line per event: the virtual second it happens at, then what happens, with the
// point in the window's design points (768 x 1024, origin at the bottom left) where the
// finger lands on the screen:
//
//     # tap the play button
//     6.0  down  384 300
//     6.1  up    384 300
//     9.5  back
//
// The verbs are down, move, up, cancel (one finger), hover (the pointer moving with no
// finger down, as a mouse with no button held: no-drag play carries a tool with it) and
// back (no point). A "#" starts a comment; blank lines are skipped. Times never go
// backwards; events at the same time arrive in the same frame, in the order written.
// The script ends a little after its last line, unless the run was given a length of
// its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input_source.h"

namespace host {

struct TimedEvent {
    double seconds = 0;
    SyntheticEvent event;

    bool operator==(const TimedEvent&) const = default;
};

struct ParsedTouchScript {
    std::vector<TimedEvent> events;
    std::string error;  // "line N: what is wrong"; empty when the script is good
};

ParsedTouchScript parseTouchScript(std::string_view text);

class TouchScriptSource final : public InputSource {
public:
    // Virtual time the run goes on after the last event, for its answer to be seen.
    static constexpr double kTailSeconds = 2;

    // With `endsItself` false the script never finishes: the run's own length ends it.
    TouchScriptSource(std::vector<TimedEvent> events, bool endsItself);

    void nextFrame(std::vector<SyntheticEvent>& out) override;
    void frameDone(const FrameReport& report) override { now_ = report.virtualSeconds; }
    bool finished() const override;

private:
    std::vector<TimedEvent> events_;
    bool endsItself_;
    std::size_t next_ = 0;
    double now_ = 0;
};

}  // namespace host
