#pragma once
// The part of a host's event handling that is the same in every host: touches, the
// pointer and the back key go to the game's dispatcher (window positions in design
// points), a resize to the director. What each host does for the rest (going to the
// background and back, quitting) is its own.
#include "input_source.h"
#include "platform/window.h"

namespace host {

// False for an event that is not input: the host handles it.
bool dispatchInput(const engine::PlatformEvent& event);
bool dispatchInput(const SyntheticEvent& event);

}  // namespace host
