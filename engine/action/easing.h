#pragma once
// Easing curves on normalised time t in [0, 1]; each maps 0 to 0 and 1 to 1.

namespace engine::easing {

inline constexpr double kBackOvershoot = 1.70158;

double backIn(double t);
double backOut(double t);
double backInOut(double t);
// Period in the same normalised time; 0.3 is the classic springy value.
double elasticInOut(double t, double period);

}  // namespace engine::easing
