#pragma once
// What both window implementations (the desktop's and the page's) build their events from.
#include "base/geometry.h"
#include "platform/window.h"

namespace engine::window_events {

inline PlatformEvent touchEvent(PlatformEvent::Type type, int touchId, Vec2 position) {
    PlatformEvent e;
    e.type = type;
    e.touchId = touchId;
    e.position = position;
    return e;
}

inline PlatformEvent plainEvent(PlatformEvent::Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

}  // namespace engine::window_events
