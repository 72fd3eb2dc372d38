#pragma once
// Tests of images made ahead wait in real time for the engine's decoding worker: virtual
// time runs far faster than the worker, whose files must be decoded by the moment a test
// checks, however loaded the machine. The frames the test plays after it make them into
// textures.
#include <chrono>
#include <functional>
#include <thread>

#include "gfx/texture_cache.h"

namespace gvtest {

// eachWait runs before each 10 ms wait: a test that plays frames, or makes textures as
// a screen's frames would, lets the worker go on past its limit of pixels waiting.
inline void waitForTheDecodingWorker(const std::function<void()>& eachWait = {}) {
    for (int wait = 0; wait < 3000 && engine::TextureCache::shared().prefetchPending() > 0; ++wait) {
        if (eachWait) eachWait();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace gvtest
