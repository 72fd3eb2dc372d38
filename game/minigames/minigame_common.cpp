#include "minigames/minigame_common.h"

#include <chrono>

#include "app/bridge.h"
#include "app/game_state.h"

namespace minigame {

namespace {
std::optional<std::uint64_t> gFixedSeed;
}

void setFixedSeed(std::optional<std::uint64_t> seed) { gFixedSeed = seed; }
std::optional<std::uint64_t> fixedSeed() { return gFixedSeed; }

std::uint64_t generatorSeed(std::uint64_t stream) {
    if (gFixedSeed) return *gFixedSeed + stream * 0x9e3779b97f4a7c15ull;
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::uint32_t minimalStandardSeed(std::uint64_t raw) {
    constexpr std::uint32_t kModulus = 2147483647u;
    const std::uint32_t seed = static_cast<std::uint32_t>(raw & 0xffffffffu) % kModulus;
    return seed == 0 ? 1 : seed;
}

void leaveGame(const engine::Node* from, SceneFactory next, engine::Transition transition) {
    if (!isOnRunningScene(from)) return;
    if (isPopupOpen) {
        isPopupOpen = false;
        BridgeClass::Show_Top_Banner_Ad();
        BridgeClass::Hide_Box_Ad();
    }
    leaveScreen(from, next, transition);
}

}  // namespace minigame
