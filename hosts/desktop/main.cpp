// The desktop program: stands in for the phone application that embeds the game.

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "app/entry_points.h"
#include "app/game_application.h"
#include "app/game_state.h"
#include "app/player_options.h"
#include "autoplay_source.h"
#include "common/trace.h"
#include "desktop_run.h"
#include "minigames/minigame_common.h"
#include "monkey.h"
#include "monkey_game.h"
#include "options.h"
#include "touch_script.h"

namespace {

// The script's events, or an error text naming the file and the line.
host::ParsedTouchScript loadTouchScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, "cannot read the touch script " + path};
    std::ostringstream text;
    text << file.rdbuf();
    host::ParsedTouchScript script = host::parseTouchScript(text.str());
    if (!script.error.empty()) script.error = "touch script " + path + ", " + script.error;
    return script;
}

// glibc's own default, which it then stops moving.
constexpr int kOwnMappingFromBytes = 128 * 1024;

void writeTraceLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Decoded images, uploads and the software GL's textures are blocks of megabytes that
    // come and go with every screen. glibc would raise its mmap threshold after the first
    // such block is freed and serve the later ones from the heap, where freed space stays
    // resident between live blocks; a fixed threshold keeps each one its own mapping,
    // handed back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
    const std::string_view invoked = argc > 0 ? argv[0] : "gloamveil";
    const std::string_view program = invoked.substr(invoked.rfind('/') + 1);
    const host::ParsedOptions parsed = host::parseOptions(argc, argv);
    if (parsed.help) {
        std::fputs(host::helpText(program).c_str(), stdout);
        return host::kExitOk;
    }
    if (parsed.version) {
        std::fputs(host::versionText().c_str(), stdout);
        return host::kExitOk;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%.*s: %s\nTry --help.\n", int(program.size()), program.data(), parsed.error.c_str());
        return host::kExitUsage;
    }
    const host::HostOptions& options = parsed.options;

    host::GameHooks hooks{
        {AppActivityClassName, kConnectivityClassName},
        [] { Java_org_gloamveil_app_AppActivity_rewardVideoWatched(nullptr, nullptr); },
        {},
    };
    if (options.seed) minigame::setFixedSeed(*options.seed);
    if (options.trace) {
        trace::setSink(writeTraceLine);
        hooks.sceneChanged = [] { trace::sceneChanged(host::Monkey::layerName().screen, whichLevel); };
    }
    playerOptionOverrides = {options.noDrag, options.leftHanded, options.muteVoices};
    applyPlayerOptionOverrides();
    GameApplication app;
    std::unique_ptr<host::InputSource> input;
    if (!options.touchScriptPath.empty()) {
        host::ParsedTouchScript script = loadTouchScript(options.touchScriptPath);
        if (!script.error.empty()) {
            std::fprintf(stderr, "%.*s: %s\n", int(program.size()), program.data(), script.error.c_str());
            return host::kExitUsage;
        }
        input = std::make_unique<host::TouchScriptSource>(std::move(script.events), !options.seconds);
    }
    if (options.monkeySeed)
        input = std::make_unique<host::Monkey>(*options.monkeySeed, options.monkeyEvents, host::gameMonkeyHooks(app));
    if (options.autoplay) input = std::make_unique<host::AutoplaySource>();
    return host::runDesktop(options, app, hooks, std::move(input));
}
