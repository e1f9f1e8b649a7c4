#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/input/pointer_event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

namespace Core::Enitites {
class IObject;
}

namespace Core::Systems {

class InteractiveSystem;

/// The kind of a pointer's last event.
enum class TouchStatus : int32_t { Down = 0, Dragged = 1, Up = 2 };

/// What the input system remembers of one pointer, from its pointer-down until the next
/// pointer-down in the same slot.
struct PointerEvent {
    /// The pointer's last event.
    engine::PointerEventData eventData;
    /// The listener that holds the pointer; none after the pointer-up.
    engine::Ref<Enitites::IObject> iObject;
    TouchStatus status = TouchStatus::Down;
    engine::Vector2 startScreenPos;
    engine::Vector2 currentScreenPos;
    engine::Vector2 startWorldPos;
    engine::Vector2 currentWorldPos;
    /// Sum of the squared movement of every drag and of the pointer-up, in square pixels.
    float dragDistance = 0.0f;
    int32_t startFrame = 0;
    int32_t lastDragFrame = 0;
};

/// The room's input system. It turns the pointer events the engine delivers to the room
/// into calls on the room's draggable objects: it finds the touch colliders under a pointer,
/// offers each event to their objects in turn until one takes it, always ending with the
/// room's scrolling view, keeps one record per pointer slot, recognizes taps, lets a held
/// object scroll the view near a screen edge, and lets go of every held object on pause.
class IInputSystem {
public:
    /// Pointer ids are clamped into this many slots: ids above 9 share the last one, the
    /// mouse's negative ids the first.
    static constexpr int POINTER_SLOTS = 10;
    /// A pointer that comes up sooner than this after its down, and has barely moved, taps.
    static constexpr float TAP_MAX_SECONDS = 0.25f;
    /// The summed squared movement, in square pixels, below which a pointer has not moved.
    static constexpr float TAP_MAX_SQUARED_PIXELS = 10.0f;

    /// Made by the room when it is created; takes the room's camera and its listener table.
    explicit IInputSystem(InteractiveSystem& room);

    /// Offers the pointer-down to the listeners under it; returns the one that took it.
    Enitites::IObject* OnPointerDown(const engine::PointerEventData& eventData);
    /// Gives the drag to the pointer's listener, or, when it has none or lets the pointer
    /// go, to the listeners under it; returns the pointer's new listener.
    Enitites::IObject* OnDrag(const engine::PointerEventData& eventData);
    /// As OnDrag, for the pointer-up; afterwards the pointer holds nothing, and a quick,
    /// still pointer taps at its down position.
    Enitites::IObject* OnPointerUp(const engine::PointerEventData& eventData);
    /// While an event is being handled: lets the scrolling view scroll towards the screen
    /// edge that event's pointer is near.
    void AutoScroll();
    /// The slot's last event when it is this pointer's; none otherwise.
    const engine::PointerEventData* GetPointerEventData(int32_t pointerId) const;
    /// The object holding the pointer's slot; none for an empty slot.
    Enitites::IObject* GetPointerEventListener(int32_t pointerId) const;
    /// The app is pausing: every held object is let go where it is, in slot order.
    void OnApplicationPause();

    /// The record of the pointer's slot; none while the slot is empty.
    const PointerEvent* GetPointerEvent(int32_t pointerId) const;
    /// The slot of a pointer id.
    static int Slot(int32_t pointerId);

    InteractiveSystem& ISystem() const { return iSystem; }

private:
    enum class Offer : uint8_t { Down, Drag, Up, Tap };

    /// The world point under a screen position, through the room camera.
    engine::Vector2 WorldPoint(engine::Vector2 screenPosition) const;
    /// Offers one pointer operation to the listeners under `worldPos` in order: the objects
    /// of the touch colliders that contain the point, then the scrolling view. Returns the
    /// first that took it (for a tap, the first that used it).
    Enitites::IObject* OfferToListeners(Offer kind, engine::Vector2 worldPos, int32_t pointerId);
    /// Fills `hitIds` with the instance ids of the touch colliders that contain the point.
    void QueryListeners(engine::Vector2 worldPos);
    /// Calls one pointer operation on one listener.
    static Enitites::IObject* Call(Offer kind, Enitites::IObject& listener, engine::Vector2 worldPos,
                                   int32_t pointerId);
    Enitites::IObject* HandleMoveOrUp(Offer kind, const engine::PointerEventData& eventData);
    void CachePointerEventData(const engine::PointerEventData& data, TouchStatus status, engine::Vector2 worldPos,
                               Enitites::IObject* listener);
    void OnTap(const PointerEvent& record);

    InteractiveSystem& iSystem;
    /// The room's touch collider table, shared with the room.
    const std::map<int32_t, engine::Ref<Enitites::IObject>>& listeners;
    std::array<std::optional<PointerEvent>, POINTER_SLOTS> pointerEvents;
    std::optional<engine::PointerEventData> currentEventData;
    engine::Ref<engine::Camera> camera;
    // Scratch for the point query, reused so that a query allocates nothing once grown.
    std::vector<engine::BoxCollider*> queryColliders;
    std::vector<int32_t> hitIds;
};

}  // namespace Core::Systems
