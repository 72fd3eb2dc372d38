#include "platform/message_box.h"

#include "base/log.h"

#include <SDL.h>

#include <array>
#include <string_view>

namespace engine {
namespace {

// Video drivers that show nothing to anybody.
constexpr std::array<std::string_view, 2> kHeadlessDrivers = {"offscreen", "dummy"};

// The window to put the box over, or null when there is nobody to see it.
SDL_Window* visibleWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return nullptr;
    for (const std::string_view headless : kHeadlessDrivers) {
        if (headless == driver) return nullptr;
    }
    return SDL_GL_GetCurrentWindow();
}

bool gShown = true;

}  // namespace

void setMessageBoxesShown(bool shown) { gShown = shown; }

void showMessageBox(const std::string& title, const std::string& text) {
    if (SDL_Window* window = gShown ? visibleWindow() : nullptr) {
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window) == 0) {
            return;
        }
        log::warn("cannot show a message box: %s", SDL_GetError());
    }
    log::info("message box: %s: %s", title.c_str(), text.c_str());
}

}  // namespace engine
