#pragma once
// Figures the gfx module keeps about its own work, for tests and benchmarks.

#include <cstdint>

namespace engine {

struct RenderCounters {
    // Since the last Renderer::beginFrame.
    int drawCalls = 0;
    int textureBinds = 0;
    std::int64_t uploadedBytes = 0;  // texture pixels sent to GL
    std::int64_t quadPixels = 0;     // target pixels the quads cover, overdraw included
    // Alive now: the bytes of every texture the module holds (atlas pages, images of
    // their own, render targets' colour buffers).
    std::int64_t textureBytes = 0;
    // Since the process started, on the threads that make textures: processor seconds spent
    // making them from pixels (premultiplying, bordering, sending to GL), and decoding PNGs
    // there (images no prefetch decoded ahead).
    double uploadSeconds = 0;
    double decodeSeconds = 0;

    void resetFrame() { drawCalls = textureBinds = 0; uploadedBytes = quadPixels = 0; }
};

RenderCounters& renderCounters();

}  // namespace engine
