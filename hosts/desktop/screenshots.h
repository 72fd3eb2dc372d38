#pragma once
// Screenshots of a run: one when each new scene is fully in (its transition over), and
// one at the end. Files are numbered in the order taken and carry the virtual time:
//   000-scene-0.02s.png, 001-scene-63.95s.png, ..., 002-end-70.00s.png

#include <cstdint>
#include <optional>
#include <string>

namespace host {

class ScreenshotSchedule {
public:
    // Called after each drawn frame: the file name to save this frame under, if any.
    std::optional<std::string> afterFrame(std::uint64_t sceneChanges, bool inTransition, double seconds);
    std::string finalName(double seconds);

private:
    std::string nextName(const char* kind, double seconds);

    std::uint64_t seenChanges_ = 0;
    bool waiting_ = false;  // a scene has changed and its shot is not taken yet
    int taken_ = 0;
};

}  // namespace host
