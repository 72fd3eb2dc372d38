#pragma once
// Real time: a monotonic clock for the frame loop, and the wall clock for seeds.

#include <cstdint>

namespace engine {

class Clock {
public:
    // Seconds since the first call in this process; never goes back.
    static double nowSeconds();
    // Seconds since 1970-01-01 UTC.
    static std::int64_t systemSeconds();
    // Processor seconds the calling thread has used: unlike real time, barely changed by
    // other programs loading the machine (the real time where threads cannot be told apart).
    static double threadCpuSeconds();
};

}  // namespace engine
