/*
 * Turns the command line into a ParsedOptions and writes the help and version texts. One table
 * drives both directions: parseOptions looks each argument up in it to learn whether a value
 * follows, and helpText prints the same rows. Each value is checked and stored on its own as it is
 * read, and rules between options are checked once at the end, so the order of options does not
 * matter to them. The first failure ends parsing with its text in the error field, and the options
 * stored up to then remain in the result.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <vector>

#include "base/decimal.h"

#ifndef GV_VERSION
// Used when the build defines no GV_VERSION; a definition has to be a string literal or other text
// that can be appended to a std::string.
#define GV_VERSION "unknown"
#endif

namespace host {
namespace {

// A new option needs an enumerator here, a row in kOptions and a case in apply.
enum class Option {
    Host, AdAfter, ShowAds, Size, Fullscreen, Mute, DataDir, PicturesDir, Assets,
    Headless, DrawEvery, Seconds, Screenshots, HostLog, Seed, Monkey, Events, Autoplay, TouchScript, Trace, NoDrag, LeftHanded,
    MuteVoices, Version, Help
};

// An empty value field also tells parseOptions not to consume the next argument, so it changes
// parsing and not just the help.
struct OptionSpec {
    Option option;
    std::string_view name;
    std::string_view value;  // the argument's name in the help; empty for a switch
    std::string_view help;
};

constexpr OptionSpec kOptions[] = {
    {Option::Host, "--host", "KIND", "how the host answers the game (see below)"},
    {Option::AdAfter, "--ad-after", "SECONDS", "the first advertisement finishes loading after SECONDS of play"},
    {Option::ShowAds, "--show-ads", "", "draw labelled frames where a phone would show advertisements"},
    {Option::Size, "--size", "WxH", "window size in points (default 540x960)"},
    {Option::Fullscreen, "--fullscreen", "", "start in fullscreen (F11 or Alt+Enter toggles it)"},
    {Option::Mute, "--mute", "", "play no sound"},
    {Option::DataDir, "--data-dir", "DIR", "keep the settings and the saved picture in DIR"},
    {Option::PicturesDir, "--pictures-dir", "DIR", "copy saved pictures into DIR (default: the pictures folder)"},
    {Option::Assets, "--assets", "DIR", "read the game's assets from DIR (default: the build's)"},
    {Option::Headless, "--headless", "", "no display and no sound device; virtual time, as fast as it goes"},
    {Option::DrawEvery, "--draw-every", "N", "headless: draw only every Nth frame (default 1; screenshots are always drawn)"},
    {Option::Seconds, "--seconds", "T", "quit after T seconds (virtual seconds when headless)"},
    {Option::Screenshots, "--screenshots", "DIR", "save a PNG into DIR at every scene change and at the end"},
    {Option::HostLog, "--host-log", "FILE", "write one line per host call: <virtual seconds> <class> <method>"},
    {Option::Seed, "--seed", "N", "fix every random generator of the game, so that a run replays exactly"},
    {Option::Monkey, "--monkey", "SEED", "random touches, drags, back presses, cancelled touches and focus losses (needs --events)"},
    {Option::Events, "--events", "N", "how many the monkey makes; fails on a fault or a frame over 1 s"},
    {Option::Autoplay, "--autoplay", "", "play every built level from launch; fails unless all are completed"},
    {Option::TouchScript, "--touch-script", "FILE", "play the timed touches in FILE: lines of SECONDS down|move|up|cancel|hover X Y, or SECONDS back"},
    {Option::Trace, "--trace", "", "print a line per scene change, completed step and level ending"},
    {Option::NoDrag, "--no-drag", "", "a tap picks a tool up and a tap on its panel puts it back (this run only)"},
    {Option::LeftHanded, "--left-handed", "", "the tool panels on the other side, for a left hand (this run only)"},
    {Option::MuteVoices, "--mute-voices", "", "no spoken praise and no spoken tool names (this run only)"},
    {Option::Version, "--version", "", "print the program's version"},
    {Option::Help, "--help", "", "show this help"},
};

// Both limits are inclusive. The error text for --size in apply spells them out, so change them
// together.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

// Matches the whole name exactly, so "--seconds=5" is unknown. The pointer leads into the constant
// table and stays valid; null means no such option.
const OptionSpec* findOption(std::string_view name) {
    for (const OptionSpec& entry : kOptions)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Succeeds only when the whole text is one number that fits the type; otherwise returns nullopt.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
    if constexpr (std::is_floating_point_v<Number>) {
        return engine::parseDecimal(text);
    } else {
        Number value{};
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // from_chars stops quietly at the first character it cannot use: "12px" gives 12 with no
        // error, and only stop != end rejects it. A number too large for the type comes back as an
        // error.
        if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
        return value;
    }
}

// Zero is accepted here; --seconds rules it out itself.
std::optional<double> parseSeconds(std::string_view text) {
    const auto value = parseNumber<double>(text);
    // NaN compares false with everything, so the test for negatives alone would let it through.
    if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
    return value;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number.
bool parseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = parseNumber<int>(text.substr(0, x));
    const auto h = parseNumber<int>(text.substr(x + 1));
    const auto inRange = [](std::optional<int> v) { return v && *v >= kMinWindowSide && *v <= kMaxWindowSide; };
    if (!inRange(w) || !inRange(h)) return false;
    // Written only once both sides have passed, so a bad size leaves width and height as they
    // were.
    width = *w;
    height = *h;
    return true;
}

// Applies one option; an error text when its value is not acceptable.
std::string apply(const OptionSpec& entry, std::string_view value, ParsedOptions& parsed) {
    HostOptions& o = parsed.options;
    // Builds the whole message from the option's name and the rejected value, for example:
    // --draw-every needs a positive whole number, not "0".
    const auto bad = [&](std::string_view expected) {
        return std::string(entry.name) + " needs " + std::string(expected) + ", not \"" + std::string(value) + "\"";
    };
    switch (entry.option) {
        case Option::Host: {
            const auto behaviour = behaviourNamed(value);
            if (!behaviour) return bad("minimal, desktop, online-consent or online-no-consent");
            o.behaviour = *behaviour;
            return {};
        }
        case Option::AdAfter:
            // A failed parse stores nullopt, so the field itself serves as the success test.
            o.adLoadsAfter = parseSeconds(value);
            return o.adLoadsAfter ? std::string() : bad("a number of seconds");
        case Option::ShowAds: o.showAds = true; return {};
        case Option::Size:
            return parseSize(value, o.width, o.height) ? std::string() : bad("WIDTHxHEIGHT, each 64 to 8192");
        case Option::Fullscreen: o.fullscreen = true; return {};
        case Option::Mute: o.mute = true; return {};
        case Option::NoDrag: o.noDrag = true; return {};
        case Option::LeftHanded: o.leftHanded = true; return {};
        case Option::MuteVoices: o.muteVoices = true; return {};
        // An empty string in the path options stands for the default or for none, so an explicitly
        // empty value is refused rather than taken as not given.
        case Option::DataDir: o.dataDir = value; return value.empty() ? bad("a folder") : std::string();
        case Option::PicturesDir: o.picturesDir = value; return value.empty() ? bad("a folder") : std::string();
        case Option::Assets: o.assetDir = value; return value.empty() ? bad("a folder") : std::string();
        case Option::Headless: o.headless = true; return {};
        case Option::DrawEvery: {
            const auto n = parseNumber<int>(value);
            if (!n || *n <= 0) return bad("a positive whole number");
            o.drawEvery = *n;
            return {};
        }
        case Option::Seconds:
            o.seconds = parseSeconds(value);
            // The optional is tested before it is read; "0" parses but is refused here.
            return o.seconds && *o.seconds > 0 ? std::string() : bad("a positive number of seconds");
        case Option::Screenshots: o.screenshotDir = value; return value.empty() ? bad("a folder") : std::string();
        case Option::HostLog: o.hostLogPath = value; return value.empty() ? bad("a file") : std::string();
        case Option::Seed:
            o.seed = parseNumber<std::uint64_t>(value);
            // Tests that a number was parsed, not its value, so 0 is a valid seed.
            return o.seed ? std::string() : bad("a whole number");
        case Option::Monkey:
            o.monkeySeed = parseNumber<std::uint64_t>(value);
            return o.monkeySeed ? std::string() : bad("a whole number");
        case Option::Events: {
            const auto n = parseNumber<int>(value);
            // Zero has to be refused because checkCombination reads monkeyEvents of 0 as --events
            // not given.
            if (!n || *n <= 0) return bad("a positive whole number");
            o.monkeyEvents = *n;
            return {};
        }
        case Option::Autoplay: o.autoplay = true; return {};
        case Option::TouchScript: o.touchScriptPath = value; return value.empty() ? bad("a file") : std::string();
        case Option::Trace: o.trace = true; return {};
        case Option::Version: parsed.version = true; return {};
        case Option::Help: parsed.help = true; return {};
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out an option without a case.
    return {};
}

// Options that only make sense together.
std::string checkCombination(const HostOptions& o) {
    // True when exactly one of the two was given.
    if (o.monkeySeed.has_value() != (o.monkeyEvents > 0)) return "--monkey and --events go together";
    // Each of the three adds one when present; a monkey run counts through its seed.
    const int players = int(o.monkeySeed.has_value()) + int(o.autoplay) + int(!o.touchScriptPath.empty());
    if (players > 1) return "--monkey, --autoplay and --touch-script are different players: choose one";
    // A player brings its own end to the run, so --seconds is then optional.
    if (o.headless && !o.seconds && players == 0)
        return "--headless needs --seconds (or a player: --monkey, --autoplay, --touch-script) to know when to stop";
    if (o.drawEvery != 1 && !o.headless) return "--draw-every is for headless runs";
    // Judged on the final behaviour, so it holds whether --host came before or after --ad-after.
    if (o.adLoadsAfter && o.behaviour == HostBehaviour::Minimal)
        return "--ad-after needs a host with advertisements; the minimal host has none";
    return {};
}

}  // namespace

// A repeated option overwrites its earlier value, so the last one wins.
ParsedOptions parseOptions(std::span<const std::string_view> arguments) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        const OptionSpec* entry = findOption(arguments[i]);
        if (!entry) {
            parsed.error = "unknown option \"" + std::string(arguments[i]) + "\"";
            break;
        }
        std::string_view value;
        if (!entry->value.empty()) {
            if (i + 1 == arguments.size()) {
                parsed.error = std::string(entry->name) + " needs " + std::string(entry->value);
                break;
            }
            // Steps past the value so that the loop does not read it as an option. It is taken as
            // it stands, even when it begins with dashes.
            value = arguments[++i];
        }
        parsed.error = apply(*entry, value, parsed);
    }
    // Help and version requests skip the combination rules, so "--headless --help" is no error,
    // but a bad option or value still is.
    if (parsed.error.empty() && !parsed.help && !parsed.version) parsed.error = checkCombination(parsed.options);
    return parsed;
}

// Starts at 1 to leave out the program's name. The views point into argv, and the options keep
// their own copies of the text.
ParsedOptions parseOptions(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parseOptions(arguments);
}

std::string versionText() { return std::string(kProgramName) + " " + GV_VERSION + "\n"; }

std::string helpText(std::string_view program) {
    std::string text = "Usage: " + std::string(program) + " [OPTION]...\n"
                       "Plays the game in a window: the mouse and a touch screen touch, Escape and\n"
                       "Backspace are the back key, minimising the window sends the game to the background.\n\n"
                       "Options:\n";
    for (const OptionSpec& entry : kOptions) {
        std::string left = "  " + std::string(entry.name);
        if (!entry.value.empty()) left += " " + std::string(entry.value);
        // Pads to column 24, with at least one space after a longer entry: "  --host KIND" has 13
        // characters and gets 11 spaces.
        left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
        text += left + std::string(entry.help) + "\n";
    }
    text += "\nHost kinds (--host):\n";
    for (const HostProfile& profile : kHostProfiles) {
        std::string left = "  " + std::string(profile.name);
        left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
        text += left + std::string(profile.help) + "\n";
    }
    text += "\nExample: " + std::string(program) +
            " --headless --seconds 20 --screenshots shots --host-log host.log\n";
    return text;
}

}  // namespace host
