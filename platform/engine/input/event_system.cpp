/*
 * Turns pointer downs, moves and ups into calls on handler components. A down searches for a
 * target and stores a Press; moves and ups find that record by pointer id and do not search again,
 * so a drag stays with the node that took the down. Nodes and cameras are kept as Ref because they
 * may vanish between events. Handlers can call back into this class, so each path brings presses_
 * up to date before it delivers.
 */
#include "platform/engine/input/event_system.h"

#include <algorithm>
#include <string>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/physics_2d.h"

namespace engine {

namespace {

// A component whose destruction has been requested counts as gone, even while it still sits on its
// node. PointerHandler is an interface beside Component, so the cast is also the test for whether
// the component handles pointers at all.
PointerHandler* EnabledHandler(Component* component) {
    if (!component->IsActiveAndEnabled() || component->IsDestroyRequested()) return nullptr;
    return dynamic_cast<PointerHandler*>(component);
}

}  // namespace

EventSystem::EventSystem(EngineCore& engine) : engine_(engine) {}

EventSystem::~EventSystem() = default;

// --- cameras --------------------------------------------------------------------------------

void EventSystem::GetCameras(std::vector<Camera*>& out) const {
    Camera::AllActive(engine_, out);
}

// --- raycasters -----------------------------------------------------------------------------

void EventSystem::AddRaycaster(PointerRaycaster* raycaster, int priority) {
    if (!raycaster) {
        engine_.GetLog().Warning("AddRaycaster of a null raycaster");
        return;
    }
    // The number breaks ties between equal priorities. With A at 0 and B at 1, adding A again
    // draws 2, but the old 0 is put back below, so A still comes before B if their priorities
    // match.
    Raycaster entry{raycaster, priority, nextRaycasterOrder_++};
    auto it = std::find_if(raycasters_.begin(), raycasters_.end(),
                           [raycaster](const Raycaster& r) { return r.raycaster == raycaster; });
    if (it != raycasters_.end()) {
        entry.order = it->order;
        raycasters_.erase(it);
    }
    // Kept sorted: highest priority first, then the order of adding.
    auto at = std::upper_bound(raycasters_.begin(), raycasters_.end(), entry, [](const Raycaster& a, const Raycaster& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.order < b.order;
    });
    raycasters_.insert(at, entry);
}

void EventSystem::RemoveRaycaster(PointerRaycaster* raycaster) {
    auto it = std::find_if(raycasters_.begin(), raycasters_.end(),
                           [raycaster](const Raycaster& r) { return r.raycaster == raycaster; });
    if (it != raycasters_.end()) raycasters_.erase(it);
}

// --- presses --------------------------------------------------------------------------------

EventSystem::Press* EventSystem::FindPress(int pointerId) {
    for (Press& press : presses_)
        if (press.pointerId == pointerId) return &press;
    return nullptr;
}

bool EventSystem::IsPressed(int pointerId) const {
    for (const Press& press : presses_)
        if (press.pointerId == pointerId) return true;
    return false;
}

Node* EventSystem::PressTarget(int pointerId) const {
    for (const Press& press : presses_)
        if (press.pointerId == pointerId) return press.target.Get();
    return nullptr;
}

// --- routing --------------------------------------------------------------------------------

void EventSystem::Dispatch(const PointerEvent& event) {
    switch (event.type) {
        case PointerEvent::Type::Down: Down(event); break;
        case PointerEvent::Type::Move: {
            Press* press = FindPress(event.pointerId);
            if (!press) return;
            PointerEventData data;
            data.pointerId = event.pointerId;
            data.position = event.screenPosition;
            // Movement since this pointer's previous event, not since the press: from (100, 50) to
            // (104, 47) gives (4, -3). lastPosition must therefore be updated after this line and
            // before the handlers run.
            data.delta = event.screenPosition - press->lastPosition;
            data.pressPosition = press->pressPosition;
            data.pressNode = press->target.Id();
            SetWorld(data, *press, event.screenPosition);
            press->lastPosition = event.screenPosition;
            // The handler may press or lift other pointers, which moves records in presses_.
            const Ref<Node> target = press->target;
            Deliver(target.Get(), Kind::Drag, data);
            break;
        }
        case PointerEvent::Type::Up:
            if (Press* press = FindPress(event.pointerId)) Up(*press, event.screenPosition);
            break;
    }
}

void EventSystem::Down(const PointerEvent& event) {
    if (Press* earlier = FindPress(event.pointerId)) {
        // A backend that lost an up (focus change mid-touch): end the old press first so that
        // its target is not left holding the pointer.
        engine_.GetLog().Debug("Pointer " + std::to_string(event.pointerId) + " went down again without an up");
        Up(*earlier, event.screenPosition);
    }
    // The depth is the index of the buffer to use. An outer down works in buffer 0; if its handler
    // presses another pointer, that down runs at depth 1 and fills buffer 1, leaving the outer
    // hits intact. Buffers are kept for reuse when the depth falls again.
    if (downDepth_ == hitBuffers_.size()) hitBuffers_.emplace_back();
    std::vector<BoxCollider*>& hits = hitBuffers_[downDepth_];
    const Target target = FindTarget(event.screenPosition, hits);
    // Stored even when nothing was hit, so IsPressed and PressCount count the pointer and a later
    // up has a record to remove. Its events then reach nobody.
    presses_.push_back({event.pointerId, Ref<Node>(target.node), event.screenPosition, event.screenPosition,
                        Ref<Camera>(target.camera)});
    if (!target.node) return;
    PointerEventData data;
    data.pointerId = event.pointerId;
    data.position = event.screenPosition;
    data.pressPosition = event.screenPosition;
    data.pressNode = target.node->GetInstanceID();
    data.camera = target.camera;
    data.worldPosition = target.worldPosition;
    // The span points into the buffer without copying it, so it holds only while this down is
    // being delivered. A handler that needs the colliders later must copy them.
    if (target.camera) data.hits = ColliderSpan(hits.data(), hits.size());
    // The buffer stays this down's until its handlers return.
    ++downDepth_;
    Deliver(target.node, Kind::Down, data);
    --downDepth_;
}

void EventSystem::Up(Press& press, Vector2 position) {
    // Everything needed is read from the press first, because the reference points into presses_
    // and is no longer valid after the erase.
    PointerEventData data;
    data.pointerId = press.pointerId;
    data.position = position;
    data.delta = position - press.lastPosition;
    data.pressPosition = press.pressPosition;
    data.pressNode = press.target.Id();
    SetWorld(data, press, position);
    const Ref<Node> target = press.target;
    // Forgotten before the handlers run, so that a handler asking IsPressed sees it lifted.
    const size_t index = static_cast<size_t>(&press - presses_.data());
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
    Deliver(target.Get(), Kind::Up, data);
}

// Uses the camera as it stands now, so the world point follows a camera that moved since the down.
// For a raycaster's press, a destroyed camera or an unusable view, both fields keep their
// defaults.
void EventSystem::SetWorld(PointerEventData& data, const Press& press, Vector2 position) {
    const Camera* camera = press.camera.Get();
    if (!camera || !camera->ViewUsable()) return;
    data.camera = camera;
    data.worldPosition = camera->ScreenToWorldPoint(Vector3(position, 0.0f)).XY();
}

EventSystem::Target EventSystem::FindTarget(Vector2 screenPosition, std::vector<BoxCollider*>& hits) {
    hits.clear();
    for (size_t i = 0; i < raycasters_.size(); ++i)
        if (Node* hit = raycasters_[i].raycaster->RaycastPointer(screenPosition)) {
            Target target;
            // May be null when neither the hit node nor an ancestor has a handler. The search
            // still ends here, which keeps a click on a plain panel from reaching the scene behind
            // it.
            target.node = HandlerNode(hit);
            return target;
        }

    GetCameras(cameraScratch_);
    Physics2D& physics = engine_.System<Physics2D>();
    // The list runs by increasing depth, so it is walked from the back: with three cameras the
    // indices are 2, 1, 0. Testing before the decrement keeps the unsigned index from wrapping,
    // also for an empty list.
    for (size_t c = cameraScratch_.size(); c-- > 0;) {
        Camera& camera = *cameraScratch_[c];
        if (!camera.PixelRect().Contains(screenPosition) || !camera.ViewUsable()) continue;
        const Vector3 world = camera.ScreenToWorldPoint(Vector3(screenPosition, 0.0f));
        const float eyeZ = camera.GetNode()->Position().z;
        physics.OverlapPointAll(world.XY(), Physics2D::ALL_LAYERS, hits);
        for (BoxCollider* collider : hits) {
            // Depth counts from the camera, not from the world origin: an eye at z -10 and a
            // collider at depth 0 give 10, which is what the clip planes are compared with.
            if (!camera.SeesDepth(collider->Depth() - eyeZ)) continue;
            // The hits are left as the query gave them, including colliders passed over here for
            // their depth or for want of a handler.
            if (Node* node = HandlerNode(collider->GetNode())) return {node, &camera, world.XY()};
        }
    }
    // No camera decided, so colliders left by the last query must not look like a result.
    hits.clear();
    return {};
}

// Nodes whose handlers are all disabled are passed over like nodes without any, so the press
// climbs to the nearest ancestor that can respond.
Node* EventSystem::HandlerNode(Node* node) {
    for (Node* n = node; n; n = n->Parent()) {
        const size_t count = n->ComponentCount();
        for (size_t i = 0; i < count; ++i)
            if (EnabledHandler(n->ComponentAt(i))) return n;
    }
    return nullptr;
}

void EventSystem::Deliver(Node* node, Kind kind, const PointerEventData& data) {
    if (!node) return;
    const Ref<Node> alive(node);
    // Index loop and a liveness check per call: a handler may add components, switch the
    // node off or destroy it at once.
    for (size_t i = 0; alive && i < node->ComponentCount(); ++i) {
        // Tested right before each call, so a handler that disables a later one on the same node
        // keeps it from being told.
        PointerHandler* handler = EnabledHandler(node->ComponentAt(i));
        if (!handler) continue;
        switch (kind) {
            case Kind::Down: handler->OnPointerDown(data); break;
            case Kind::Drag: handler->OnDrag(data); break;
            case Kind::Up: handler->OnPointerUp(data); break;
        }
    }
}

}  // namespace engine
