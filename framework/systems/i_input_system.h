#pragma once

#include <array>
#include <cstdint>
#include <deque>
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

/// What the input system remembers of one pointer, from its pointer-down until another
/// pointer-down takes the same slot.
struct PointerRecord {
    /// The pointer's last event, written before that event is offered to any listener.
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
    /// True while `eventData` is being offered to the listeners: the window in which a
    /// listener may auto-scroll for it.
    bool offering = false;
    /// False for a record begun by a drag or an up of a pointer whose down this room never
    /// saw (it went down in another room, or before this room woke up): such a pointer
    /// never taps, since it has no down to tap at.
    bool sawDown = true;
};

/// The room's input system. It turns the pointer events the engine delivers to the room
/// into calls on the room's draggable objects: it finds the touch colliders under a pointer,
/// offers each event to their objects in turn until one takes it, always ending with the
/// room's scrolling view, keeps one record per pointer, recognizes taps, lets a held object
/// scroll the view near a screen edge, and lets go of every held object on pause.
///
/// Events go one way: the record of the event is written first, then the event is offered;
/// a listener that wants to auto-scroll names its pointer and the record answers.
class IInputSystem {
public:
    /// One slot for the mouse (every negative id) and one for each finger 0 to 9. A pointer
    /// whose own slot is taken by another pointer's live press, or that has none (ids above
    /// 9), takes a free slot; when every slot holds a live press the pointer is refused: its
    /// events reach no listener, and no other pointer's hold is touched.
    static constexpr int POINTER_SLOTS = 11;
    /// How far, in world units, a finger that lands on no draggable reaches for the nearest
    /// one: about 3 mm on a phone, 5 mm on a tablet.
    static constexpr float REACH = 0.4f;
    /// A pointer that comes up sooner than this after its down, and has barely moved, taps.
    static constexpr float TAP_MAX_SECONDS = 0.25f;
    /// The summed squared movement, in square pixels, below which a pointer has not moved.
    static constexpr float TAP_MAX_SQUARED_PIXELS = 10.0f;

    /// Made by the room when it is created; takes the room's camera and its listener table.
    explicit IInputSystem(InteractiveSystem& room);

    /// Offers the pointer-down to the listeners under it; returns the one that took it, or
    /// null for a pointer refused for want of a slot. The event's hits, when it carries them
    /// for the room's camera, are the listeners' colliders; otherwise they are queried.
    Enitites::IObject* OnPointerDown(const engine::PointerEventData& eventData);
    /// Gives the drag to the pointer's listener, or, when it has none or lets the pointer
    /// go, to the listeners under it; returns the pointer's new listener.
    Enitites::IObject* OnDrag(const engine::PointerEventData& eventData);
    /// As OnDrag, for the pointer-up; afterwards the pointer holds nothing, and a quick,
    /// still pointer taps at its down position.
    Enitites::IObject* OnPointerUp(const engine::PointerEventData& eventData);
    /// While the pointer's event is being offered: lets the scrolling view scroll towards the
    /// screen edge that event is near. Does nothing at other times, so a drag the view
    /// forwards from its own frame update does not scroll twice.
    void AutoScroll(int32_t pointerId);
    /// The pointer's last event; none when no slot holds a record of this pointer.
    const engine::PointerEventData* GetPointerEventData(int32_t pointerId) const;
    /// The object holding the pointer; none when it holds nothing.
    Enitites::IObject* GetPointerEventListener(int32_t pointerId) const;
    /// The app is pausing: every held object is let go where it is, in slot order.
    void OnApplicationPause();
    /// The room is going inactive: every object a pointer holds is let go as if its finger
    /// had lifted (without a tap, since the finger is still down), the view's drag and
    /// auto-scroll of each pointer end, and every record is freed, so that nothing in the
    /// room stays held while it sleeps and any pointer can pick its objects up once it wakes.
    void LetGoOfEveryPointer();

    /// The pointer's record; none while no slot holds one of this pointer.
    const PointerRecord* GetPointerRecord(int32_t pointerId) const;

    InteractiveSystem& ISystem() const { return iSystem; }

private:
    enum class Offer : uint8_t { Down, Drag, Up, Tap };

    /// The world point under the event's pointer: the one the event carries when it came
    /// through the room's camera, else through the room camera.
    engine::Vector2 WorldPoint(const engine::PointerEventData& eventData) const;
    /// Offers one pointer operation to the listeners under `worldPos` in order: the objects
    /// of the touch colliders that contain the point, then the scrolling view. Returns the
    /// first that took it (for a tap, the first that used it). `hits`, when given, are the
    /// colliders under the point, nearest first; otherwise they are queried.
    Enitites::IObject* OfferToListeners(Offer kind, engine::Vector2 worldPos, int32_t pointerId,
                                        const engine::ColliderSpan* hits = nullptr);
    /// Fills `ids` with the instance ids of the touch colliders that contain the point.
    void QueryListeners(engine::Vector2 worldPos, const engine::ColliderSpan* hits, std::vector<int32_t>& ids);
    /// Fills `ids` with the touch colliders of the draggable (not static) objects whose boxes
    /// lie within REACH of the point, nearest box first; equal distances in the order of the
    /// point query (nearer the camera first, then by instance id).
    void QueryNeighbours(engine::Vector2 worldPos, std::vector<int32_t>& ids);
    /// Offers the operation to the objects of `ids` in order; the first that takes it.
    /// `draggableUnder`, when given, is set when one of them is a draggable object.
    Enitites::IObject* OfferTo(Offer kind, const std::vector<int32_t>& ids, engine::Vector2 worldPos,
                               int32_t pointerId, bool* draggableUnder = nullptr);
    /// Calls one pointer operation on one listener.
    static Enitites::IObject* Call(Offer kind, Enitites::IObject& listener, engine::Vector2 worldPos,
                                   int32_t pointerId);
    Enitites::IObject* HandleMoveOrUp(Offer kind, const engine::PointerEventData& eventData);
    /// The slot of the pointer's record, or -1.
    int FindSlot(int32_t pointerId) const;
    /// The slot a new press of the pointer takes: its own record's, else its own slot when
    /// free, else any free slot; -1 when every slot holds another pointer's live press.
    int TakeSlot(int32_t pointerId) const;
    /// Writes the event into the record before it is offered.
    void WriteRecord(PointerRecord& record, const engine::PointerEventData& data, TouchStatus status,
                     engine::Vector2 worldPos);
    void OnTap(const PointerRecord& record);

    InteractiveSystem& iSystem;
    /// The room's touch collider table, shared with the room.
    const std::map<int32_t, engine::Ref<Enitites::IObject>>& listeners;
    std::array<std::optional<PointerRecord>, POINTER_SLOTS> pointerRecords;
    engine::Ref<engine::Camera> camera;
    // Scratch for the point query, reused so that a query allocates nothing once grown.
    std::vector<engine::BoxCollider*> queryColliders;
    // The listener ids of each offer under way: a listener may start another offer (a tap,
    // a drop) while its own is being walked. A deque keeps the buffers in place as it grows.
    std::deque<std::vector<int32_t>> hitIds;
    size_t offerDepth = 0;
    // Scratch for ordering the neighbours of a point, used only while they are sorted.
    struct Neighbour {
        float distance;
        float depth;
        int32_t id;
    };
    std::vector<Neighbour> neighbours;
};

}  // namespace Core::Systems
