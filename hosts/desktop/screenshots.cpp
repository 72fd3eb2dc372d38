/*
 * Picks the frames to save by comparing a running count of scene changes with the last one seen,
 * and numbers scene and final shots from one shared counter.
 */
#include "screenshots.h"

#include "base/log.h"

namespace host {

std::optional<std::string> ScreenshotSchedule::afterFrame(std::uint64_t sceneChanges, bool inTransition,
                                                          double seconds) {
    if (sceneChanges != seenChanges_) {
        seenChanges_ = sceneChanges;
        waiting_ = true;
    }
    // Several changes before the transition ends still give one shot.
    if (!waiting_ || inTransition) return std::nullopt;
    waiting_ = false;
    return nextName("scene", seconds);
}

std::string ScreenshotSchedule::finalName(double seconds) { return nextName("end", seconds); }

std::string ScreenshotSchedule::nextName(const char* kind, double seconds) {
    return engine::log::format("%03d-%s-%.2fs.png", taken_++, kind, seconds);
}

}  // namespace host
