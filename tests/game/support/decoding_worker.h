#pragma once
// Tests of images made ahead wait in real time for the engine's decoding worker: virtual
// time runs far faster than the worker, whose files must be decoded by the moment a test
// checks, however loaded the machine. The frames the test plays after it make them into
// textures.
#include <chrono>
#include <thread>

#include "gfx/texture_cache.h"

namespace gvtest {

inline void waitForTheDecodingWorker() {
    for (int wait = 0; wait < 3000 && engine::TextureCache::shared().prefetchPending() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace gvtest
