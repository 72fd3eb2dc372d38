#pragma once
// What the monkey knows of this game: which screen runs, how far it has come, whether
// its exit prompt is open, and how to start the game again after the home screen's Yes.
#include "monkey.h"

namespace engine {
class Application;
}

namespace host {

// The probe of the running screen; the game application is relaunched through `app`.
MonkeyHooks gameMonkeyHooks(engine::Application& app);

}  // namespace host
