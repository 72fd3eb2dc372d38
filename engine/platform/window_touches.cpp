#include "platform/window.h"

#include "platform/window_events.h"

// The fingers' bookkeeping, the same in every window implementation.
namespace engine {

using window_events::plainEvent;
using window_events::touchEvent;

int Window::findFinger(std::int64_t systemId) const {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i].down && fingers_[i].systemId == systemId) return i;
    return -1;
}

// A window can say the same twice (minimising sends both "minimised" and "hidden", and a
// window is "shown" when it first opens): only real changes reach the game.
void Window::setBackground(bool background, std::vector<PlatformEvent>& out) {
    if (background == background_) return;
    background_ = background;
    if (background) cancelTouches(out);
    out.push_back(plainEvent(background ? PlatformEvent::Type::EnterBackground
                                        : PlatformEvent::Type::EnterForeground));
}

void Window::cancelTouches(std::vector<PlatformEvent>& out) {
    if (mouseDown_) {
        mouseDown_ = false;
        out.push_back(touchEvent(PlatformEvent::Type::TouchCancelled, 0, mousePosition_));
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingers_[i].down) continue;
        fingers_[i].down = false;
        out.push_back(touchEvent(PlatformEvent::Type::TouchCancelled, i + 1, fingers_[i].position));
    }
}

}  // namespace engine
