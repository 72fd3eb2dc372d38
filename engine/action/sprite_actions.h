#pragma once
// Actions on image sprites and bar progress nodes. Run on any other node they do nothing.
#include <string>
#include <vector>
#include "action/action.h"

namespace engine {

ActionPtr flipX(bool flipped);
ActionPtr flipY(bool flipped);
// Shows the images in turn, `secondsPerFrame` each; the last frame stays unless
// `restoreOriginal` puts back the image the sprite had when the animation started.
IntervalPtr animate(std::vector<std::string> frames, double secondsPerFrame, bool restoreOriginal = false);
// A bar progress node's percentage, from its current value or from a given one.
IntervalPtr progressTo(double seconds, float percent);
IntervalPtr progressFromTo(double seconds, float fromPercent, float toPercent);

}  // namespace engine
