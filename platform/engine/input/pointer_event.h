#pragma once

#include "platform/engine/core/math.h"
#include "platform/engine/core/object.h"

namespace engine {

/// One raw pointer event as a backend reports it. Screen positions are in pixels with
/// the origin at the bottom left and y up. The mouse uses negative ids; fingers 0 to 9.
struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up };
    Type type = Type::Down;
    int pointerId = 0;
    Vector2 screenPosition;
};

/// What a pointer handler is told: the pointer, where it is, how far it moved since
/// its last event, and where it went down.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    /// Instance id of the node whose handler took the pointer-down; 0 when none.
    InstanceId pressNode = 0;
};

/// Implemented by components that take pointer events. The engine delivers a pointer's
/// down to the handler under it (user interface first, then the nearest collider whose
/// node or an ancestor has a handler); that handler then gets the pointer's drags and up.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
};

}  // namespace engine
