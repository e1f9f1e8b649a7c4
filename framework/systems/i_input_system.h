#pragma once

#include <cstdint>

#include "platform/engine/pointer_event.h"

namespace Core::Systems {

class InteractiveSystem;

/// The room's input system: receives the pointer events the engine delivers to the room.
/// It counts what reaches it; turning events into pick-ups, drags, drops and taps on the
/// room's objects is built on top of these entry points.
class IInputSystem {
public:
    explicit IInputSystem(InteractiveSystem& room);

    void OnPointerDown(const engine::PointerEventData& data);
    void OnDrag(const engine::PointerEventData& data);
    void OnPointerUp(const engine::PointerEventData& data);
    /// The app is pausing: let go of every pointer.
    void OnApplicationPause();

    InteractiveSystem& ISystem() const { return iSystem; }
    /// Events received so far, by kind, for diagnostics and tests.
    int DownCount() const { return downs; }
    int DragCount() const { return drags; }
    int UpCount() const { return ups; }
    int PauseCount() const { return pauses; }

private:
    InteractiveSystem& iSystem;
    int downs = 0;
    int drags = 0;
    int ups = 0;
    int pauses = 0;
};

}  // namespace Core::Systems
