/*
 * Adapts the scripted player to the loop's InputSource: the events it plans for a frame are
 * translated and appended to the loop's list, and the end of the run and its exit status come
 * straight from the player.
 */
#pragma once
// --autoplay: the game's own scripted player as the loop's input.
#include <memory>
#include <vector>

#include "autoplay/autoplay.h"
#include "input_source.h"

namespace host {

class AutoplaySource final : public InputSource {
public:
    void nextFrame(std::vector<SyntheticEvent>& out) override {
        // Emptied each frame so that old events are not sent twice; out is only appended to,
        // because the loop clears it.
        planned_.clear();
        play_.nextFrame(planned_);
        for (const autoplay::Event& event : planned_) out.push_back({typeOf(event.type), 0, event.location});
    }
    bool finished() const override { return play_.finished(); }
    int exitStatus() const override { return play_.exitStatus(); }

private:
    static SyntheticEvent::Type typeOf(autoplay::Event::Type type) {
        switch (type) {
            case autoplay::Event::Type::TouchBegan: return SyntheticEvent::Type::TouchBegan;
            case autoplay::Event::Type::TouchMoved: return SyntheticEvent::Type::TouchMoved;
            case autoplay::Event::Type::TouchEnded: return SyntheticEvent::Type::TouchEnded;
            case autoplay::Event::Type::PointerMoved: return SyntheticEvent::Type::PointerMoved;
            case autoplay::Event::Type::BackKey: return SyntheticEvent::Type::BackKey;
        }
        // Reached only by a value outside the enumerators above; the switch has no default, so a
        // compiler can warn when a new one is not handled.
        return SyntheticEvent::Type::BackKey;
    }

    autoplay::Autoplay play_;
    std::vector<autoplay::Event> planned_;
};

}  // namespace host
