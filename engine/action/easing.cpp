/*
 * Computes easing curves as pure functions of time; the back curves are cubics that dip below 0 or
 * rise above 1 on the way.
 */
#include "action/easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

double backIn(double t) {
    const double s = kBackOvershoot;
    return t * t * ((s + 1) * t - s);
}

double backOut(double t) {
    const double s = kBackOvershoot;
    // Equals 1 - backIn(1 - t).
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

double backInOut(double t) {
    const double s = kBackOvershoot * 1.525;
    t *= 2;
    if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5 * (t * t * ((s + 1) * t + s)) + 1;
}

double elasticInOut(double t, double period) {
    // Returned exactly, since the formula below only comes near 0 and 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    if (period <= 0) period = 0.3 * 1.5;
    const double s = period / 4;
    const double w = 2 * std::numbers::pi / period;
    t = t * 2 - 1;
    if (t < 0) return -0.5 * std::pow(2, 10 * t) * std::sin((t - s) * w);
    return 0.5 * std::pow(2, -10 * t) * std::sin((t - s) * w) + 1;
}

}  // namespace engine::easing
