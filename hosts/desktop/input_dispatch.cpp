/*
 * Passes input events on to the game's shared dispatcher and tells the caller whether it still has
 * to act. One overload takes window events and converts their positions to design points first;
 * the other takes synthetic events, whose locations are already in design points. From there both
 * make the same dispatcher calls for touches, the pointer and the back key, so scripted input
 * reaches the game the way real input does.
 */
#include "input_dispatch.h"

#include "input/events.h"
#include "sched/director.h"

namespace host {

bool dispatchInput(const engine::PlatformEvent& event) {
    using Type = engine::PlatformEvent::Type;
    engine::Director& director = engine::Director::shared();
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::shared();
    // Computed for event kinds without a position too; only the touch and pointer cases use it.
    const engine::Vec2 at = director.windowToDesign(event.position);
    switch (event.type) {
        case Type::TouchBegan: dispatcher.touchBegan(event.touchId, at); return true;
        case Type::TouchMoved: dispatcher.touchMoved(event.touchId, at); return true;
        case Type::TouchEnded: dispatcher.touchEnded(event.touchId, at); return true;
        case Type::TouchCancelled: dispatcher.touchCancelled(event.touchId, at); return true;
        case Type::PointerMoved: dispatcher.pointerMoved(at); return true;
        case Type::BackKey: dispatcher.backKey(); return true;
        case Type::Resized: director.setFrameSize({float(event.width), float(event.height)}); return true;
        case Type::EnterBackground:
        case Type::EnterForeground:
        case Type::Quit: return false;
    }
    // Reached only by a value outside the enumeration, since the cases above all return.
    return false;
}

bool dispatchInput(const SyntheticEvent& event) {
    using Type = SyntheticEvent::Type;
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::shared();
    switch (event.type) {
        case Type::TouchBegan: dispatcher.touchBegan(event.touchId, event.location); return true;
        case Type::TouchMoved: dispatcher.touchMoved(event.touchId, event.location); return true;
        case Type::TouchEnded: dispatcher.touchEnded(event.touchId, event.location); return true;
        case Type::TouchCancelled: dispatcher.touchCancelled(event.touchId, event.location); return true;
        case Type::PointerMoved: dispatcher.pointerMoved(event.location); return true;
        case Type::BackKey: dispatcher.backKey(); return true;
        case Type::EnterBackground:
        case Type::EnterForeground: return false;
    }
    return false;
}

}  // namespace host
