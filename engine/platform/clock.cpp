/*
 * Reads the steady, system and per-thread processor clocks and returns each as plain seconds.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

double Clock::nowSeconds() {
    using std::chrono::steady_clock;
    // Counting from the first call keeps the double's precision in the microseconds.
    static const steady_clock::time_point start = steady_clock::now();
    return std::chrono::duration<double>(steady_clock::now() - start).count();
}

std::int64_t Clock::systemSeconds() {
    using namespace std::chrono;
    // The cast drops the fraction, leaving whole seconds.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

double Clock::threadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
#endif
    // Reached where the thread clock is not compiled in or its call fails; differences between
    // readings are then elapsed time.
    return nowSeconds();
}

}  // namespace engine
