// The desktop program: stands in for the phone application that embeds the game.

#include <cstdio>
#include <memory>
#include <string_view>

#include "app/entry_points.h"
#include "app/game_application.h"
#include "app/game_state.h"
#include "autoplay_source.h"
#include "desktop_run.h"
#include "minigames/minigame_common.h"
#include "monkey.h"
#include "monkey_game.h"
#include "options.h"

int main(int argc, char** argv) {
    const std::string_view invoked = argc > 0 ? argv[0] : "gloamveil";
    const std::string_view program = invoked.substr(invoked.rfind('/') + 1);
    const host::ParsedOptions parsed = host::parseOptions(argc, argv);
    if (parsed.help) {
        std::fputs(host::helpText(program).c_str(), stdout);
        return host::kExitOk;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%.*s: %s\nTry --help.\n", int(program.size()), program.data(), parsed.error.c_str());
        return host::kExitUsage;
    }
    const host::HostOptions& options = parsed.options;

    const host::GameHooks hooks{
        {AppActivityClassName, kConnectivityClassName},
        [] { Java_org_gloamveil_app_AppActivity_rewardVideoWatched(nullptr, nullptr); },
    };
    if (options.seed) minigame::setFixedSeed(*options.seed);
    GameApplication app;
    std::unique_ptr<host::InputSource> input;
    if (options.monkeySeed)
        input = std::make_unique<host::Monkey>(*options.monkeySeed, options.monkeyEvents, host::gameMonkeyHooks(app));
    if (options.autoplay) input = std::make_unique<host::AutoplaySource>();
    return host::runDesktop(options, app, hooks, std::move(input));
}
