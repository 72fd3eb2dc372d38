#pragma once
// One run of the game on the desktop: the window (or the offscreen one), sound, the
// host's answers, and the frame loop.
//
// In a window the loop follows the real clock (vsync paces it) and steps the director in
// whole frame intervals while it animates; headless it steps one interval per frame on a
// virtual clock, as fast as frames can be made, with no sound device.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop_host.h"
#include "input_source.h"
#include "options.h"

namespace engine {
class Application;
}

namespace host {

// What the host needs to know of the game it runs.
struct GameHooks {
    HostClasses classes;
    std::function<void()> rewardWatched;
    // Called once the running scene has changed (the launch's first scene too); may be empty.
    std::function<void()> sceneChanged;
};

// Exit statuses of the program.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Whether saved pictures are copied into a pictures folder: an unattended run (the
// monkey, the autoplay) copies them only into the --pictures-dir it was given, never into
// the user's own pictures.
bool copiesPictures(const HostOptions& options);

// Runs until the window closes, the game ends, the time is up or the input source has
// finished; the program's exit status.
int runDesktop(const HostOptions& options, engine::Application& app, const GameHooks& hooks,
               std::unique_ptr<InputSource> input);

}  // namespace host
