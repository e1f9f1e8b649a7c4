/*
 * Scrolls a room's camera along x and shifts the parallax layers with it. Pointer calls and
 * auto-scroll only move a target position; IUpdate then brings the camera to it, at once during a
 * drag and by easing otherwise, keeps it within the limits and places the layers. Init must run
 * first, since it measures the limits and gathers the layers. One pointer at a time drags the
 * view, while a second id tracks the pointer whose held object scrolls it near a screen edge.
 */
#include "framework/systems/i_o_scrolling_object.h"

#include <algorithm>

#include "framework/systems/i_input_system.h"
#include "framework/systems/i_palette_toggle.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"

namespace Core::Systems {

namespace {
// Zero counts as positive, so the result is never 0.
float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
}  // namespace

IOScrollingObject::IOScrollingObject(engine::Node& node) : Enitites::IObject(node) {}

IInputSystem* IOScrollingObject::Input() const {
    InteractiveSystem* room = GetISystem();
    return room ? room->InputSystem() : nullptr;
}

void IOScrollingObject::Init() {
    isStatic = true;
    InteractiveSystem* room = GetISystem();
    if (!room) return;
    engine::Vector2 camera = room->CameraPosition();
    // Starting the target at the camera's own position keeps the first IUpdate from easing it
    // elsewhere.
    targetPosition = {camera.x, camera.y, 0.0f};

    engine::BoxCollider* own = MainCollider();
    if (auto* roomBox = room->GetNode()->GetComponent<engine::BoxCollider>(); own && roomBox) {
        own->SetOffset(roomBox->Offset());
        own->SetSize(roomBox->Size());
    }
    engine::Camera* view = room->Camera();
    SetLimits(view ? view->ViewSize().x : room->cameraSize.x);

    parallaxTransforms.clear();
    originalPositions.clear();
    engine::Engine& engine = GetEngine();
    std::vector<engine::Node*> stack;
    for (size_t s = 0; s < engine.SceneCount(); ++s) {
        engine::Scene& scene = engine.SceneAt(s);
        for (size_t r = scene.RootCount(); r-- > 0;) stack.push_back(scene.Root(r));
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            // An inactive node is skipped with its whole subtree, so a layer that is inactive now
            // gets no parallax until Init runs again.
            if (!node->ActiveInHierarchy()) continue;
            if (node->CompareTag(PARALLAX_TAG)) {
                // The two lists are matched by index in ParallaxUpdate, so they must grow
                // together.
                parallaxTransforms.emplace_back(node);
                originalPositions.push_back(node->Position());
            }
            // Pushed last to first, so nodes come off the stack in hierarchy order. A tagged
            // parent is thus listed before its tagged children, whose own positions are set after
            // the parent has moved them.
            for (size_t i = node->ChildCount(); i-- > 0;) stack.push_back(node->Child(i));
        }
    }
}

// --- frame ------------------------------------------------------------------------------

void IOScrollingObject::SetLimits(float viewWidth) {
    limitsViewWidth = viewWidth;
    // The limits are camera positions, which are local to the room's node; the box's
    // bounds are world ones, so a room placed away from the origin is measured from it.
    const float halfView = viewWidth * 0.5f;
    const float roomX = GetISystem() ? GetISystem()->GetNode()->Position().x : 0.0f;
    // With a box from -10 to 10 around the room and a view 8 wide, the camera may go from -6 to 6.
    // With a view 24 wide the limits cross, 2 and -2, and both become 0.
    leftLimit = Left() - roomX + halfView;
    rightLimit = Right() - roomX - halfView;
    if (leftLimit > rightLimit) {
        // A room narrower than the view cannot scroll: the camera stays on its centre.
        float centre = (leftLimit + rightLimit) * 0.5f;
        leftLimit = rightLimit = centre;
    }
    leftLimitSoft = leftLimit;
    rightLimitSoft = rightLimit;
}

void IOScrollingObject::IUpdate() {
    InteractiveSystem* room = GetISystem();
    if (!room) return;
    // The view is as wide as the window's shape makes it; a window made wider or narrower
    // since Init moves the limits with it.
    if (engine::Camera* camera = room->Camera()) {
        const float viewWidth = camera->ViewSize().x;
        if (viewWidth > 0.0f && viewWidth != limitsViewWidth) SetLimits(viewWidth);
    }
    bool dragged = pointerId != EMPTY;
    // Auto-scroll adds its step before the clamp, so neither it nor a flick can leave the target
    // beyond the soft limits. During a drag the target may pass them, and only the camera is held
    // back below.
    if (!dragged) {
        AutoScrollUpdate();
        targetPosition.x = std::clamp(targetPosition.x, leftLimitSoft, rightLimitSoft);
    }
    float from = room->CameraPosition().x;
    float t = dragged ? 1.0f : EASE_FACTOR;
    float x = std::clamp(from + (targetPosition.x - from) * t, leftLimit, rightLimit);
    newCamPosition.x = x;
    room->CameraPositionX(x);
    ParallaxUpdate();
}

// Target and camera move together; with the old target left in place, the next IUpdate would ease
// the camera back towards it.
void IOScrollingObject::ScrollTo(float x) {
    targetPosition.x = x;
    if (InteractiveSystem* room = GetISystem()) room->CameraPositionX(x);
}

void IOScrollingObject::ParallaxUpdate() {
    InteractiveSystem* room = GetISystem();
    engine::Camera* camera = room ? room->Camera() : nullptr;
    if (!camera) return;
    float c = camera->GetNode()->Position().x;
    for (size_t i = 0; i < parallaxTransforms.size(); ++i) {
        engine::Node* layer = parallaxTransforms[i].Get();
        if (!layer) continue;
        engine::Vector3 original = originalPositions[i];
        // Computed from the position stored at Init, so nothing accumulates over frames. A layer
        // at z 0 stays put and one at z = D keeps pace with the camera. Halfway, at z = D/2, a
        // layer from x 2 with the camera at 6 goes to 6 - 0.5 * 4 = 4.
        layer->SetPosition({c - (D - original.z) * (c - original.x) / D, original.y, original.z});
    }
}

// --- drag scrolling -------------------------------------------------------------------

Enitites::IObject* IOScrollingObject::OnPointerDown(engine::Vector2 worldPoint, int32_t id) {
    // A second pointer is accepted but does not take over the drag; its later drags and release
    // are ignored by the id checks.
    if (pointerId != EMPTY && pointerId != id) return this;
    pointerId = id;
    lastTouch = {worldPoint.x, worldPoint.y, 0.0f};
    draggedDistance = {};
    InteractiveSystem* room = GetISystem();
    // Drops what is left of an earlier flick or ease. IUpdate goes straight to the target during a
    // drag, so a stale one would make the camera jump.
    if (engine::Camera* camera = room ? room->Camera() : nullptr) targetPosition = camera->GetNode()->LocalPosition();
    return this;
}

Enitites::IObject* IOScrollingObject::OnPointerDrag(engine::Vector2 worldPoint, int32_t id) {
    if (id != pointerId) return this;
    currentTouch = {worldPoint.x, worldPoint.y, 0.0f};
    // Last minus current, so the camera moves against the finger: from 5 to 4 the step is +1. The
    // finger's world point is then back at 5, which is what lastTouch is set to below.
    engine::Vector3 step = lastTouch - currentTouch;
    if (lockX) step.x = 0.0f;
    if (lockY) step.y = 0.0f;
    step.z = 0.0f;
    draggedDistance = step;
    targetPosition = targetPosition + step;
    // The camera moves by the step before the next event, and the finger's world point with it.
    lastTouch = currentTouch + step;
    return this;
}

Enitites::IObject* IOScrollingObject::OnPointerUp(engine::Vector2, int32_t id) {
    if (id != pointerId) return this;
    offset = {};
    lastTouch = {};
    pointerId = EMPTY;
    // The last drag step, scaled, carries the target on as a flick, which IUpdate eases into. A
    // press without a drag adds nothing, since OnPointerDown cleared the step.
    targetPosition = targetPosition + draggedDistance * FLICK_FACTOR;
    OnReleased();
    return this;
}

// Ends the pointer's part without a flick or OnReleased. The two ids are tested separately because
// the pointer that auto-scrolls may be holding another object while a different one drags the
// view.
void IOScrollingObject::CancelPointer(int32_t id) {
    if (id == pointerId) {
        pointerId = EMPTY;
        lastTouch = {};
        draggedDistance = {};
    }
    if (id == autoScrollPointerId) autoScrollPointerId = EMPTY;
}

bool IOScrollingObject::OnTap(engine::Vector2, int32_t) {
    InteractiveSystem* room = GetISystem();
    if (auto* palette = room ? dynamic_cast<IPaletteToggle*>(room->palette.Get()) : nullptr) {
        if (palette->IsShowing()) palette->TogglePalette(true);
    }
    // Reports the tap as used even when there is no palette to toggle.
    return true;
}

// --- auto-scroll ------------------------------------------------------------------------

bool IOScrollingObject::AutoScroll(engine::Vector2 viewportNormalized, int32_t id) {
    // The offset is measured from the viewport's centre, so the screen's edges lie at -0.5 and
    // 0.5.
    bool alongX = !lockX && std::abs(viewportNormalized.x) >= autoScrollThreshold;
    bool alongY = !lockY && std::abs(viewportNormalized.y) >= autoScrollThreshold;
    if (!alongX && !alongY) return false;
    if (!lockX) targetPosition.x += Sign(viewportNormalized.x) * AUTO_SCROLL_STEP;
    if (!lockY) targetPosition.y += Sign(viewportNormalized.y) * AUTO_SCROLL_STEP;
    autoScrollPointerId = id;
    return true;
}

// Repeats the auto-scroll step each frame from the pointer's last recorded position, so a finger
// resting near an edge keeps scrolling without new events.
void IOScrollingObject::AutoScrollUpdate() {
    if (autoScrollPointerId == EMPTY) return;
    IInputSystem* input = Input();
    InteractiveSystem* room = GetISystem();
    engine::Camera* camera = room ? room->Camera() : nullptr;
    if (!input || !camera) return;
    engine::Ref<Enitites::IObject> listener = input->GetPointerEventListener(autoScrollPointerId);
    if (!listener) return;
    const engine::PointerEventData* data = input->GetPointerEventData(autoScrollPointerId);
    if (!data) return;
    engine::Vector3 viewport = camera->ScreenToViewportPoint({data->position.x, data->position.y, 0.0f});
    int32_t id = autoScrollPointerId;
    if (AutoScroll({viewport.x - 0.5f, viewport.y - 0.5f}, id)) {
        engine::Vector3 world = camera->ViewportToWorldPoint(viewport);
        // The camera moves under a resting finger, so the held object gets the finger's new world
        // point. It is called directly, outside the input system's offer, so an auto-scroll
        // request it makes in reply is ignored and the step is not doubled.
        listener->OnPointerDrag(world.XY(), id);
    } else {
        // Away from the edges the repetition stops until the input system asks for auto-scroll
        // again.
        autoScrollPointerId = EMPTY;
    }
}

}  // namespace Core::Systems
