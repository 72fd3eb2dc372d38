#include "platform/clock.h"

#include <chrono>

namespace engine {

double Clock::nowSeconds() {
    using std::chrono::steady_clock;
    // Counting from the first call keeps the double's precision in the microseconds.
    static const steady_clock::time_point start = steady_clock::now();
    return std::chrono::duration<double>(steady_clock::now() - start).count();
}

std::int64_t Clock::systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
