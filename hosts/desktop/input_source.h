#pragma once
// Synthetic input for the frame loop: scripted play and the monkey plug in here.
//
// Each frame, before the director steps, the loop asks the source for that frame's
// events and feeds them through the same dispatch a window's touches and back key take.
// When the source says it is finished the run ends with the source's exit status.

#include <vector>

#include "base/geometry.h"

namespace host {

struct SyntheticEvent {
    // EnterBackground and EnterForeground are the application's, as the host sends them
    // when the window is minimised and restored.
    // PointerMoved: a pointer moving with no touch down (a mouse with no button held).
    enum class Type { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, PointerMoved, BackKey, EnterBackground,
                      EnterForeground };
    Type type = Type::BackKey;
    int touchId = 0;
    engine::Vec2 location;  // design space

    bool operator==(const SyntheticEvent&) const = default;
};

// What the loop tells the source about the frame just finished.
struct FrameReport {
    double virtualSeconds = 0;  // the director's time after the frame
    double realSeconds = 0;     // how long the frame took on the wall clock
    int errorsLogged = 0;       // error lines logged during the frame
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends this frame's events to out (which arrives empty).
    virtual void nextFrame(std::vector<SyntheticEvent>& out) = 0;
    virtual void frameDone(const FrameReport&) {}
    virtual bool finished() const = 0;
    // What the program exits with once the source has finished: 0 for success.
    virtual int exitStatus() const { return 0; }
};

}  // namespace host
