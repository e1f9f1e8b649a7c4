#pragma once

#include <cstddef>

#include "platform/engine/core/math.h"
#include "platform/engine/core/object.h"

namespace engine {

class BoxCollider;
class Camera;

/// One raw pointer event as a backend reports it. Screen positions are in pixels with
/// the origin at the bottom left and y up. The mouse uses negative ids; fingers 0 to 9.
struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up };
    Type type = Type::Down;
    int pointerId = 0;
    Vector2 screenPosition;
};

/// A read-only run of colliders owned by the event system, valid for the length of one
/// handler call.
class ColliderSpan {
public:
    ColliderSpan() = default;
    ColliderSpan(BoxCollider* const* data, size_t size) : data_(data), size_(size) {}
    BoxCollider* const* begin() const { return data_; }
    BoxCollider* const* end() const { return data_ + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    BoxCollider* operator[](size_t i) const { return data_[i]; }

private:
    BoxCollider* const* data_ = nullptr;
    size_t size_ = 0;
};

/// What a pointer handler is told: the pointer, where it is, how far it moved since
/// its last event, and where it went down. A press the scene took also carries the camera
/// that found it and the world point under the pointer, so that a handler need not convert
/// again; a down carries the colliders under that point as well.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    /// Instance id of the node whose handler took the pointer-down; 0 when none.
    InstanceId pressNode = 0;
    /// The camera through which the scene took the press; null when a raycaster took it or
    /// the camera has gone since. Valid for the call.
    const Camera* camera = nullptr;
    /// `position` on `camera`'s own plane, in world units; meaningful only with a camera.
    Vector2 worldPosition;
    /// Down only: every enabled collider containing `worldPosition`, all layers and whatever
    /// the camera's clip planes, by increasing z (ties by instance id), as
    /// Physics2D::OverlapPointAll reports them. The event system's own query, handed on so
    /// that no handler runs it again; valid for the call. Empty for drags and ups.
    ColliderSpan hits;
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
