#pragma once
// One run of the game in the browser page: the canvas's window, Web Audio, the host's
// answers as the desktop gives them (a saved picture becomes a download), the storage of
// the writable folder, and the frame loop on the browser's animation frames.
//
// Each animation frame steps the director by the real time owed in whole 1/60 s frames
// (as the desktop window does); with a speed of N it steps exactly N frames of the virtual
// clock instead, drawing only the last, so that scripted runs go faster than real time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop_run.h"
#include "input_source.h"
#include "options.h"

namespace host {

struct WebOptions {
    HostOptions host;
    int speed = 0;  // 0: real time; N: N virtual frames per animation frame
};

// The page's address query ("?autoplay&monkey=3&events=500&speed=8") as options: each
// "name" or "name=value" is the desktop program's "--name [value]"; "speed" is the page's
// own, and "no-offline" (no service worker) the page script's. error is empty when every
// part is understood.
struct ParsedWebOptions {
    WebOptions options;
    std::string error;
};
ParsedWebOptions parseWebQuery(std::string_view query);

// The level whose loading screen is running, or 0: its pack must be there before the
// loading screen may end.
using LevelLoading = std::function<int()>;

// Starts the loop; it runs until the game ends or the input source has finished, then
// writes "exit status N" to the page's log.
//
// The shell's pack is loaded with the program; each level's pack ("levelN") is asked for
// when its loading screen starts, and the others one at a time after it, so that every
// level has its pictures by the time it is played (and offline, from the page's cache).
// While a loading screen's pack is still on its way the game is drawn but not stepped.
void startWebRun(const WebOptions& options, engine::Application& app, const GameHooks& hooks,
                 LevelLoading levelLoading, std::unique_ptr<InputSource> input);

}  // namespace host
