#include "framework/systems/i_input_system.h"

#include <algorithm>

#include "framework/entities/i_object.h"
#include "framework/entities/layer.h"
#include "framework/library/component_extension.h"
#include "framework/stub.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/physics_2d.h"

namespace Core::Systems {

using Enitites::IObject;

IInputSystem::IInputSystem(InteractiveSystem& room)
    : iSystem(room), listeners(room.touchColliders), camera(room.Camera()) {}

int IInputSystem::Slot(int32_t pointerId) { return std::clamp<int32_t>(pointerId, 0, POINTER_SLOTS - 1); }

engine::Vector2 IInputSystem::WorldPoint(engine::Vector2 screenPosition) const {
    engine::Camera* cam = camera.Get();
    if (!cam) return screenPosition;
    return cam->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f}).XY();
}

// --- listeners --------------------------------------------------------------------------

void IInputSystem::QueryListeners(engine::Vector2 worldPos) {
    engine::Engine& engine = iSystem.GetEngine();
    uint32_t mask = engine.LayerMask({Enitites::Layer::TOUCHABLE_9});
    // The boxes that contain the point, nearest the camera first as the point query reports
    // them; that order decides which of several stacked props a finger picks.
    engine.Physics().OverlapPointAll(worldPos, mask, queryColliders);
    hitIds.clear();
    for (engine::BoxCollider* collider : queryColliders) hitIds.push_back(collider->GetInstanceID());
}

IObject* IInputSystem::OfferToListeners(Offer kind, engine::Vector2 worldPos, int32_t pointerId) {
    QueryListeners(worldPos);
    // The ids are copied because a listener may start another query (a tap, a drop).
    std::vector<int32_t> ids(hitIds);
    for (int32_t id : ids) {
        auto it = listeners.find(id);
        if (it == listeners.end()) continue;
        engine::Ref<IObject> listener = it->second;
        if (!listener) continue;
        if (IObject* taker = Call(kind, *listener.Get(), worldPos, pointerId)) return taker;
    }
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
    currentEventData = eventData;
    engine::Vector2 worldPos = WorldPoint(eventData.position);
    IObject* listener = OfferToListeners(Offer::Down, worldPos, eventData.pointerId);
    CachePointerEventData(eventData, TouchStatus::Down, worldPos, listener);
    currentEventData.reset();
    return listener;
}

IObject* IInputSystem::OnDrag(const engine::PointerEventData& eventData) {
    return HandleMoveOrUp(Offer::Drag, eventData);
}

IObject* IInputSystem::OnPointerUp(const engine::PointerEventData& eventData) {
    return HandleMoveOrUp(Offer::Up, eventData);
}

IObject* IInputSystem::HandleMoveOrUp(Offer kind, const engine::PointerEventData& eventData) {
    currentEventData = eventData;
    engine::Vector2 worldPos = WorldPoint(eventData.position);
    IObject* listener = nullptr;
    if (engine::Ref<IObject> holder = GetPointerEventListener(eventData.pointerId))
        listener = Call(kind, *holder.Get(), worldPos, eventData.pointerId);
    if (!listener) listener = OfferToListeners(kind, worldPos, eventData.pointerId);
    if (kind == Offer::Drag)
        CachePointerEventData(eventData, TouchStatus::Dragged, worldPos, listener);
    else
        CachePointerEventData(eventData, TouchStatus::Up, worldPos, nullptr);
    currentEventData.reset();
    return listener;
}

void IInputSystem::CachePointerEventData(const engine::PointerEventData& data, TouchStatus status,
                                         engine::Vector2 worldPos, IObject* listener) {
    std::optional<PointerEvent>& slot = pointerEvents[Slot(data.pointerId)];
    const engine::FrameTime& time = iSystem.GetEngine().Time();
    if (status == TouchStatus::Down || !slot) slot.emplace();
    PointerEvent& record = *slot;
    record.eventData = data;
    record.iObject = listener;
    record.status = status;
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
        return;
    }
    float heldSeconds = static_cast<float>(time.frameCount - record.startFrame) * time.deltaTime;
    if (heldSeconds < TAP_MAX_SECONDS && record.dragDistance < TAP_MAX_SQUARED_PIXELS) OnTap(record);
}

void IInputSystem::OnTap(const PointerEvent& record) {
    IObject* user = OfferToListeners(Offer::Tap, record.startWorldPos, record.eventData.pointerId);
    if (!user) return;
    Stub::LogEvent(Stub::EVENT_TAPPED, {Stub::KEY_NAME, user->GetNode()->Name(), Stub::KEY_HIERARCHY,
                                        Library::Extensions::ComponentExtension::GetAnalyticsName(user)});
}

// --- auto-scroll, lookups, pause ----------------------------------------------------------

void IInputSystem::AutoScroll() {
    if (!currentEventData) return;
    engine::Camera* cam = camera.Get();
    IOScrollingObject* view = iSystem.ScrollingListner();
    if (!cam || !view) return;
    engine::Vector2 position = currentEventData->position;
    engine::Vector3 viewport = cam->ScreenToViewportPoint({position.x, position.y, 0.0f});
    view->AutoScroll({viewport.x - 0.5f, viewport.y - 0.5f}, currentEventData->pointerId);
}

const engine::PointerEventData* IInputSystem::GetPointerEventData(int32_t pointerId) const {
    const std::optional<PointerEvent>& slot = pointerEvents[Slot(pointerId)];
    if (!slot || slot->eventData.pointerId != pointerId) return nullptr;
    return &slot->eventData;
}

IObject* IInputSystem::GetPointerEventListener(int32_t pointerId) const {
    const std::optional<PointerEvent>& slot = pointerEvents[Slot(pointerId)];
    return slot ? slot->iObject.Get() : nullptr;
}

const PointerEvent* IInputSystem::GetPointerEvent(int32_t pointerId) const {
    const std::optional<PointerEvent>& slot = pointerEvents[Slot(pointerId)];
    return slot ? &*slot : nullptr;
}

void IInputSystem::OnApplicationPause() {
    for (int slot = 0; slot < POINTER_SLOTS; ++slot) {
        if (!pointerEvents[slot] || !pointerEvents[slot]->iObject) continue;
        // A copy: the pointer-up rewrites the record it came from.
        engine::PointerEventData data = pointerEvents[slot]->eventData;
        OnPointerUp(data);
    }
}

}  // namespace Core::Systems
