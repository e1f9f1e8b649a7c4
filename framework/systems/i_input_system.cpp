#include "framework/systems/i_input_system.h"

#include <algorithm>
#include <string>

#include "framework/entities/i_object.h"
#include "framework/entities/layer.h"
#include "framework/library/component_extension.h"
#include "framework/stub.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/physics_2d.h"

namespace Core::Systems {

using Enitites::IObject;

namespace {

/// The slot a pointer has of its own: the mouse's first, then fingers 0 to 9; -1 for none.
int OwnSlot(int32_t pointerId) {
    if (pointerId < 0) return 0;
    if (pointerId < IInputSystem::POINTER_SLOTS - 1) return pointerId + 1;
    return -1;
}

bool OnLayers(const engine::BoxCollider& collider, uint32_t mask) {
    const int layer = collider.GetNode()->Layer();
    return layer >= 0 && layer < engine::Engine::LAYER_COUNT && (mask & (1u << static_cast<uint32_t>(layer))) != 0;
}

}  // namespace

IInputSystem::IInputSystem(InteractiveSystem& room)
    : iSystem(room), listeners(room.touchColliders), camera(room.Camera()) {}

engine::Vector2 IInputSystem::WorldPoint(const engine::PointerEventData& eventData) const {
    engine::Camera* cam = camera.Get();
    if (!cam) return eventData.position;
    if (eventData.camera == cam) return eventData.worldPosition;
    return cam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0.0f}).XY();
}

// --- slots ------------------------------------------------------------------------------

int IInputSystem::FindSlot(int32_t pointerId) const {
    for (int slot = 0; slot < POINTER_SLOTS; ++slot)
        if (pointerRecords[slot] && pointerRecords[slot]->eventData.pointerId == pointerId) return slot;
    return -1;
}

int IInputSystem::TakeSlot(int32_t pointerId) const {
    if (int own = FindSlot(pointerId); own >= 0) return own;
    // A slot is free unless another pointer, still down, holds a listener through it or is
    // being offered.
    auto isFree = [this](int slot) {
        const std::optional<PointerRecord>& record = pointerRecords[slot];
        return !record || (!record->offering && (record->status == TouchStatus::Up || !record->iObject));
    };
    if (int home = OwnSlot(pointerId); home >= 0 && isFree(home)) return home;
    for (int slot = 0; slot < POINTER_SLOTS; ++slot)
        if (!pointerRecords[slot]) return slot;
    for (int slot = 0; slot < POINTER_SLOTS; ++slot)
        if (isFree(slot)) return slot;
    return -1;
}

// --- listeners --------------------------------------------------------------------------

void IInputSystem::QueryListeners(engine::Vector2 worldPos, const engine::ColliderSpan* hits,
                                  std::vector<int32_t>& ids) {
    engine::Engine& engine = iSystem.GetEngine();
    uint32_t mask = engine.LayerMask({Enitites::Layer::TOUCHABLE_9});
    ids.clear();
    // The boxes that contain the point, nearest the camera first as the point query reports
    // them; that order decides which of several stacked props a finger picks. A down brings
    // the event system's query of every layer, in that order already.
    if (hits) {
        for (engine::BoxCollider* collider : *hits)
            if (OnLayers(*collider, mask)) ids.push_back(collider->GetInstanceID());
        return;
    }
    engine.Physics().OverlapPointAll(worldPos, mask, queryColliders);
    for (engine::BoxCollider* collider : queryColliders) ids.push_back(collider->GetInstanceID());
}

void IInputSystem::QueryNeighbours(engine::Vector2 worldPos, std::vector<int32_t>& ids) {
    ids.clear();
    neighbours.clear();
    const uint32_t mask = iSystem.GetEngine().LayerMask({Enitites::Layer::TOUCHABLE_9});
    const float reach = REACH * REACH;
    for (const auto& [id, ref] : listeners) {
        IObject* object = ref.Get();
        if (!object || object->IsStatic()) continue;
        engine::BoxCollider* box = object->TouchCollider();
        if (!box || box->GetInstanceID() != id || !box->IsActiveAndEnabled() || !OnLayers(*box, mask)) continue;
        const engine::Rect bounds = box->Bounds();
        const float dx = std::max({bounds.min.x - worldPos.x, 0.0f, worldPos.x - bounds.max.x});
        const float dy = std::max({bounds.min.y - worldPos.y, 0.0f, worldPos.y - bounds.max.y});
        const float distance = dx * dx + dy * dy;
        if (distance <= reach) neighbours.push_back({distance, box->Depth(), id});
    }
    std::sort(neighbours.begin(), neighbours.end(), [](const Neighbour& a, const Neighbour& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.id < b.id;
    });
    for (const Neighbour& neighbour : neighbours) ids.push_back(neighbour.id);
}

IObject* IInputSystem::OfferTo(Offer kind, const std::vector<int32_t>& ids, engine::Vector2 worldPos,
                               int32_t pointerId, bool* draggableUnder) {
    IObject* taker = nullptr;
    // The buffer stays this offer's while it is walked: a listener may start another (a tap,
    // a drop), which takes the next one.
    ++offerDepth;
    for (int32_t id : ids) {
        auto it = listeners.find(id);
        if (it == listeners.end()) continue;
        engine::Ref<IObject> listener = it->second;
        if (!listener) continue;
        if (draggableUnder && !listener->IsStatic()) *draggableUnder = true;
        if ((taker = Call(kind, *listener.Get(), worldPos, pointerId))) break;
    }
    --offerDepth;
    return taker;
}

IObject* IInputSystem::OfferToListeners(Offer kind, engine::Vector2 worldPos, int32_t pointerId,
                                        const engine::ColliderSpan* hits) {
    if (offerDepth == hitIds.size()) hitIds.emplace_back();
    std::vector<int32_t>& ids = hitIds[offerDepth];
    QueryListeners(worldPos, hits, ids);
    bool draggableUnder = false;
    IObject* taker = OfferTo(kind, ids, worldPos, pointerId, &draggableUnder);
    // Small props are hard for small fingers: a down (and its tap) that lands on no draggable
    // goes to the nearest one within reach. Only then is the neighbourhood looked at, so a
    // down on a prop costs what it always did; a box under the finger always comes first.
    if (!taker && !draggableUnder && (kind == Offer::Down || kind == Offer::Tap)) {
        QueryNeighbours(worldPos, ids);
        taker = OfferTo(kind, ids, worldPos, pointerId);
    }
    if (taker) return taker;
    if (IOScrollingObject* view = iSystem.ScrollingListner()) return Call(kind, *view, worldPos, pointerId);
    return nullptr;
}

IObject* IInputSystem::Call(Offer kind, IObject& listener, engine::Vector2 worldPos, int32_t pointerId) {
    switch (kind) {
        case Offer::Down:
            return listener.OnPointerDown(worldPos, pointerId);
        case Offer::Drag:
            return listener.OnPointerDrag(worldPos, pointerId);
        case Offer::Up:
            return listener.OnPointerUp(worldPos, pointerId);
        case Offer::Tap:
            return listener.OnTap(worldPos, pointerId) ? &listener : nullptr;
    }
    return nullptr;
}

// --- events -----------------------------------------------------------------------------

IObject* IInputSystem::OnPointerDown(const engine::PointerEventData& eventData) {
    const int32_t pointerId = eventData.pointerId;
    const int slot = TakeSlot(pointerId);
    if (slot < 0) {
        iSystem.GetEngine().GetLog().Warning("Pointer " + std::to_string(pointerId) +
                                             " refused: every pointer slot holds another pointer's press");
        return nullptr;
    }
    engine::Vector2 worldPos = WorldPoint(eventData);
    WriteRecord(pointerRecords[slot].emplace(), eventData, TouchStatus::Down, worldPos);
    // The event's hits are those under its own world point, so they serve only when it came
    // through the room's camera.
    const engine::ColliderSpan* hits = eventData.camera && eventData.camera == camera.Get() ? &eventData.hits : nullptr;
    IObject* listener = OfferToListeners(Offer::Down, worldPos, pointerId, hits);
    if (std::optional<PointerRecord>& record = pointerRecords[slot]; record && record->eventData.pointerId == pointerId) {
        record->iObject = listener;
        record->offering = false;
    }
    return listener;
}

IObject* IInputSystem::OnDrag(const engine::PointerEventData& eventData) {
    return HandleMoveOrUp(Offer::Drag, eventData);
}

IObject* IInputSystem::OnPointerUp(const engine::PointerEventData& eventData) {
    return HandleMoveOrUp(Offer::Up, eventData);
}

IObject* IInputSystem::HandleMoveOrUp(Offer kind, const engine::PointerEventData& eventData) {
    const int32_t pointerId = eventData.pointerId;
    int slot = FindSlot(pointerId);
    engine::Vector2 worldPos = WorldPoint(eventData);
    if (slot < 0 || pointerRecords[slot]->status == TouchStatus::Up) {
        // A pointer this room did not see go down (its down was refused, came before the room
        // woke up, or went to another room), or one that lifted already: it holds nothing, is
        // offered to what lies under it when a slot is free for it, and never taps.
        if (slot < 0) slot = TakeSlot(pointerId);
        if (slot < 0) return nullptr;
        PointerRecord& fresh = pointerRecords[slot].emplace();
        fresh.sawDown = false;
        fresh.startScreenPos = eventData.position;
        fresh.startWorldPos = worldPos;
        fresh.startFrame = iSystem.GetEngine().Time().frameCount;
    }
    const engine::Ref<IObject> holder = pointerRecords[slot]->iObject;
    WriteRecord(*pointerRecords[slot], eventData, kind == Offer::Drag ? TouchStatus::Dragged : TouchStatus::Up,
                worldPos);
    IObject* listener = nullptr;
    if (holder) listener = Call(kind, *holder.Get(), worldPos, pointerId);
    if (!listener) listener = OfferToListeners(kind, worldPos, pointerId);

    std::optional<PointerRecord>& record = pointerRecords[slot];
    if (!record || record->eventData.pointerId != pointerId) return listener;
    record->offering = false;
    if (kind == Offer::Drag) {
        record->iObject = listener;
        return listener;
    }
    record->iObject.Reset();
    const engine::FrameTime& time = iSystem.GetEngine().Time();
    float heldSeconds = static_cast<float>(time.frameCount - record->startFrame) * time.deltaTime;
    if (record->sawDown && heldSeconds < TAP_MAX_SECONDS && record->dragDistance < TAP_MAX_SQUARED_PIXELS)
        OnTap(*record);
    return listener;
}

void IInputSystem::WriteRecord(PointerRecord& record, const engine::PointerEventData& data, TouchStatus status,
                               engine::Vector2 worldPos) {
    const engine::FrameTime& time = iSystem.GetEngine().Time();
    record.eventData = data;
    // The hits are the event system's, valid only for the call.
    record.eventData.hits = {};
    record.eventData.camera = nullptr;
    record.status = status;
    record.offering = true;
    if (status == TouchStatus::Down) {
        record.startWorldPos = worldPos;
        record.startScreenPos = data.position;
        record.startFrame = time.frameCount;
        return;
    }
    record.dragDistance += data.delta.x * data.delta.x + data.delta.y * data.delta.y;
    if (status == TouchStatus::Dragged) {
        record.currentWorldPos = worldPos;
        record.currentScreenPos = data.position;
        record.lastDragFrame = time.frameCount;
    }
}

void IInputSystem::OnTap(const PointerRecord& record) {
    IObject* user = OfferToListeners(Offer::Tap, record.startWorldPos, record.eventData.pointerId);
    if (!user) return;
    Stub::LogEvent(Stub::EVENT_TAPPED, {Stub::KEY_NAME, user->GetNode()->Name(), Stub::KEY_HIERARCHY,
                                        Library::Extensions::ComponentExtension::GetAnalyticsName(user)});
}

// --- auto-scroll, lookups, pause ----------------------------------------------------------

void IInputSystem::AutoScroll(int32_t pointerId) {
    const PointerRecord* record = GetPointerRecord(pointerId);
    if (!record || !record->offering) return;
    engine::Camera* cam = camera.Get();
    IOScrollingObject* view = iSystem.ScrollingListner();
    if (!cam || !view) return;
    engine::Vector2 position = record->eventData.position;
    engine::Vector3 viewport = cam->ScreenToViewportPoint({position.x, position.y, 0.0f});
    view->AutoScroll({viewport.x - 0.5f, viewport.y - 0.5f}, pointerId);
}

const engine::PointerEventData* IInputSystem::GetPointerEventData(int32_t pointerId) const {
    const PointerRecord* record = GetPointerRecord(pointerId);
    return record ? &record->eventData : nullptr;
}

IObject* IInputSystem::GetPointerEventListener(int32_t pointerId) const {
    const PointerRecord* record = GetPointerRecord(pointerId);
    return record ? record->iObject.Get() : nullptr;
}

const PointerRecord* IInputSystem::GetPointerRecord(int32_t pointerId) const {
    const int slot = FindSlot(pointerId);
    return slot < 0 ? nullptr : &*pointerRecords[slot];
}

void IInputSystem::LetGoOfEveryPointer() {
    IOScrollingObject* view = iSystem.ScrollingListner();
    for (int slot = 0; slot < POINTER_SLOTS; ++slot) {
        std::optional<PointerRecord>& record = pointerRecords[slot];
        if (!record) continue;
        const engine::Ref<IObject> holder = record->iObject;
        const int32_t pointerId = record->eventData.pointerId;
        const engine::Vector2 point = record->status == TouchStatus::Down ? record->startWorldPos : record->currentWorldPos;
        // Freed before the holder lets go, so that whatever its release sets off finds the
        // pointer gone from this room.
        record.reset();
        if (view) view->CancelPointer(pointerId);
        IObject* held = holder.Get();
        if (held && held != view) held->OnPointerUp(point, pointerId);
    }
}

void IInputSystem::OnApplicationPause() {
    for (int slot = 0; slot < POINTER_SLOTS; ++slot) {
        if (!pointerRecords[slot] || !pointerRecords[slot]->iObject) continue;
        // A copy: the pointer-up rewrites the record it came from.
        engine::PointerEventData data = pointerRecords[slot]->eventData;
        OnPointerUp(data);
    }
}

}  // namespace Core::Systems
