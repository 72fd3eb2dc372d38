/*
 * Turns a touch script's text into timed synthetic events, then hands them out frame by frame.
 * parseTouchScript cuts the text into lines, fieldsOf cuts a line into words, and parseLine checks
 * the words and fills one event; the first bad line drops all events read so far and leaves an
 * error instead. Playback keeps an index into the event list and the time from the last frameDone,
 * so nextFrame gives out what is due by then. It relies on times that never decrease, which
 * parseLine enforces.
 */
#include "touch_script.h"

#include <charconv>
#include <cmath>

#include "base/log.h"

namespace host {
namespace {

using Type = SyntheticEvent::Type;

struct Verb {
    std::string_view name;
    Type type;
    bool takesPoint;
};

// parseLine searches this table, but its error texts spell the verbs out by hand, so a new verb
// has to be added there too.
constexpr Verb kVerbs[] = {
    {"down", Type::TouchBegan, true},  {"move", Type::TouchMoved, true}, {"up", Type::TouchEnded, true},
    {"cancel", Type::TouchCancelled, true}, {"hover", Type::PointerMoved, true}, {"back", Type::BackKey, false},
};

// The director's clock adds up frame intervals, so 6.0 s is reached as 5.99999...
constexpr double kTimeSlack = 1e-6;

// The fields are views into the caller's text and are valid only as long as that text is.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    // Without a "#" find gives npos and the whole line stays. The cut also works inside a word:
    // "back#x" leaves "back".
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> fields;
    // "\r" counts as space, so lines that end in "\r\n" need no handling of their own.
    constexpr std::string_view kSpace = " \t\r\v\f";
    for (std::size_t at = line.find_first_not_of(kSpace); at != std::string_view::npos;
         at = line.find_first_not_of(kSpace, at)) {
        // The last word has no space after it: find_first_of gives npos, and min turns that into
        // the line's end.
        const std::size_t end = std::min(line.find_first_of(kSpace, at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

// The number in `text`, or an error text.
std::string parseNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // For "1e999" from_chars reads the whole text but reports it out of range, which earns the
    // "not finite" message; "1e999x" stops early and is no number at all. "inf" and "nan" parse
    // without error, so isfinite has to catch them.
    const bool outOfRange = error == std::errc::result_out_of_range && stop == end;
    if ((error != std::errc() && !outOfRange) || stop != end) return "\"" + std::string(text) + "\" is not a number";
    if (outOfRange || !std::isfinite(value)) return "\"" + std::string(text) + "\" is not a finite number";
    return {};
}

// One line's event, or an error text; `previous` is the time of the line before.
std::string parseLine(const std::vector<std::string_view>& fields, double previous, TimedEvent& out) {
    // fields[0] exists because parseTouchScript skips lines without fields.
    if (std::string error = parseNumber(fields[0], out.seconds); !error.empty()) return error;
    if (out.seconds < 0) return engine::log::format("the time %s is before the start", std::string(fields[0]).c_str());
    if (out.seconds < previous)
        return engine::log::format("the time %s is before the previous line's %g", std::string(fields[0]).c_str(),
                                   previous);
    if (fields.size() < 2) return "a time needs an action after it: down, move, up, cancel, hover or back";
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (v.name == fields[1]) verb = &v;
    if (!verb)
        return "unknown action \"" + std::string(fields[1]) + "\": the actions are down, move, up, cancel, hover and back";
    const std::string name(verb->name);
    out.event = {verb->type, 0, {}};
    if (!verb->takesPoint) return fields.size() == 2 ? std::string() : name + " takes no x and y";
    if (fields.size() != 4) return name + " needs x and y, and nothing after them";
    double x = 0, y = 0;
    if (std::string error = parseNumber(fields[2], x); !error.empty()) return error;
    if (std::string error = parseNumber(fields[3], y); !error.empty()) return error;
    out.event.location = {float(x), float(y)};
    return {};
}

}  // namespace

ParsedTouchScript parseTouchScript(std::string_view text) {
    ParsedTouchScript script;
    int lineNumber = 0;
    double previous = 0;
    // "<=" allows one more pass on the empty piece after a final newline, which is skipped as
    // blank. After the last piece start is size + 1, and that ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        const std::vector<std::string_view> fields = fieldsOf(text.substr(start, end - start));
        start = end + 1;
        if (fields.empty()) continue;
        TimedEvent event;
        if (std::string error = parseLine(fields, previous, event); !error.empty()) {
            script.events.clear();
            script.error = engine::log::format("line %d: %s", lineNumber, error.c_str());
            return script;
        }
        previous = event.seconds;
        script.events.push_back(event);
    }
    return script;
}

TouchScriptSource::TouchScriptSource(std::vector<TimedEvent> events, bool endsItself)
    : events_(std::move(events)), endsItself_(endsItself) {}

// Appends to `out` without clearing it. next_ only moves forward, so an event goes out once; now_
// starts at 0, so events at time 0 go out with the first frame.
void TouchScriptSource::nextFrame(std::vector<SyntheticEvent>& out) {
    for (; next_ < events_.size() && events_[next_].seconds <= now_ + kTimeSlack; ++next_)
        out.push_back(events_[next_].event);
}

bool TouchScriptSource::finished() const {
    if (!endsItself_ || next_ < events_.size()) return false;
    // A last event at 9.5 s lets the run finish at 11.5 s, and an empty script finishes at 2 s.
    const double last = events_.empty() ? 0 : events_.back().seconds;
    return now_ + kTimeSlack >= last + kTailSeconds;
}

}  // namespace host
