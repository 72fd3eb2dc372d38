#pragma once
// The desktop program's command line.
//
// Every option takes the form "--name" or "--name VALUE"; the table in options.cpp lists
// them with their help text in the order --help shows them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host_profile.h"

namespace host {

struct HostOptions {
    HostBehaviour behaviour = HostBehaviour::Desktop;
    std::optional<double> adLoadsAfter;  // seconds of play before an advertisement is loaded
    bool showAds = false;                // draw placeholder frames where a phone shows advertisements

    int width = 540;  // window size in points, 9 : 16 portrait
    int height = 960;
    bool fullscreen = false;
    bool mute = false;

    std::string dataDir;      // "" is the per-user data folder
    std::string picturesDir;  // "" is the user's pictures folder
    std::string assetDir;     // "" is the folder the build put the assets in

    bool headless = false;
    std::optional<double> seconds;  // run this long, then quit
    std::string screenshotDir;      // "" takes none
    // Headless, only every Nth frame is drawn (screenshot frames always are): drawing
    // on the software rasteriser costs far more than the game's own work, and long
    // monkey and soak runs test the game, not the rasteriser.
    int drawEvery = 1;
    std::string hostLogPath;        // "" writes none

    std::optional<std::uint64_t> seed;  // fixes every random generator of the game

    std::optional<std::uint64_t> monkeySeed;
    int monkeyEvents = 0;
    bool autoplay = false;  // play every built level by script
    std::string touchScriptPath;  // "" plays none
    bool trace = false;           // a line on standard output per scene change, step and ending

    // Over the stored player options, for this run only.
    bool noDrag = false;      // a tap picks a tool up, a tap on its panel puts it back
    bool leftHanded = false;  // the tool panels on the other side
    bool muteVoices = false;  // no spoken praise and no tool names
};

struct ParsedOptions {
    HostOptions options;
    bool help = false;
    bool version = false;
    std::string error;  // empty when the command line is good
};

// The arguments after the program's name.
ParsedOptions parseOptions(std::span<const std::string_view> arguments);
ParsedOptions parseOptions(int argc, const char* const* argv);

std::string helpText(std::string_view program);
// The name the program is installed and packaged under.
inline constexpr std::string_view kProgramName = "gloamveil";
// "gloamveil VERSION" and a newline, as --version prints it.
std::string versionText();

}  // namespace host
