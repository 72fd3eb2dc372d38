// The browser program: the game in a page, on the same engine and players as the
// desktop program. The page's address query chooses the players (see web_run.h).

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/entry_points.h"
#include "app/game_application.h"
#include "app/game_state.h"
#include "autoplay_source.h"
#include "common/trace.h"
#include "minigames/minigame_common.h"
#include "monkey.h"
#include "monkey_game.h"
#include "web_run.h"

namespace {

// lengthBytesUTF8 leaves out the closing zero, hence the + 1. The buffer comes from malloc and
// belongs to the caller, so main frees it once the query is parsed.
EM_JS(char*, gv_page_query, (), {
    var query = location.search || "";
    var size = lengthBytesUTF8(query) + 1;
    var out = _malloc(size);
    stringToUTF8(query, out, size);
    return out;
});

// The flush sends each line out at once instead of leaving it in stdio's buffer.
void writeTraceLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

GameApplication& application() {
    static GameApplication app;  // the page keeps it after main() returns
    return app;
}

}  // namespace

int main() {
    char* query = gv_page_query();
    const host::ParsedWebOptions parsed = host::parseWebQuery(query);
    std::free(query);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "the page's address: %s\n", parsed.error.c_str());
        std::printf("exit status %d\n", host::kExitUsage);
        return host::kExitUsage;
    }
    const host::WebOptions& options = parsed.options;
    static host::GameHooks hooks{
        {AppActivityClassName, kConnectivityClassName},
        [] { Java_org_gloamveil_app_AppActivity_rewardVideoWatched(nullptr, nullptr); },
        {},
    };
    if (options.host.seed) minigame::setFixedSeed(*options.host.seed);
    if (options.host.trace) {
        trace::setSink(writeTraceLine);
        // Has to be set before startWebRun, which copies the hooks into the run.
        hooks.sceneChanged = [] { trace::sceneChanged(host::Monkey::layerName().screen, whichLevel); };
    }
    GameApplication& app = application();
    std::unique_ptr<host::InputSource> input;
    if (options.host.monkeySeed)
        input = std::make_unique<host::Monkey>(*options.host.monkeySeed, options.host.monkeyEvents,
                                               host::gameMonkeyHooks(app));
    // Comes after the monkey, so when both options are given the autoplay source replaces it.
    if (options.host.autoplay) input = std::make_unique<host::AutoplaySource>();
    // whichLevel counts only while the loading screen is the layer showing; 0 tells the run that
    // there is no pack to hold the game for.
    const host::LevelLoading levelLoading = [] {
        return host::Monkey::layerName().screen == "LoadingScreen" ? whichLevel : 0;
    };
    // Returns as soon as the loop is registered, so main ends while the browser goes on calling
    // the frames; this is why the application is a static object.
    host::startWebRun(options, app, hooks, levelLoading, std::move(input));
    return 0;
}
