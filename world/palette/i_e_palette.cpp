/*
 * Runs a strip of character copies that scrolls, hides and trades characters with the room. Init
 * instantiates the templates into `list`, which holds the entries from left to right; after a
 * change to it UpdatePositions spreads the entries and recomputes the scroll limits. Scrolling by
 * finger only sets targetPosition, and IUpdate later moves the contents node there. dragPointerId
 * marks the one finger being tracked and is cleared when that finger lifts or passes to a
 * pulled-out character. Showing and hiding with a slide run as two tasks, one for the palette and
 * one for the room's camera.
 */
#include "world/palette/i_e_palette.h"

#include <algorithm>
#include <cmath>

#include "framework/core/id.h"
#include "framework/library/easing.h"
#include "framework/stub.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace Core::Enitites {

using engine::Vector2;
using engine::Vector3;

namespace {

/// The last part of a resource path: the name a template's copy is given.
std::string TemplateName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns `to` itself once it is within one step, so the slides can test for arrival with ==. With
// a step of 0.3, going from 1.0 towards 2.0 gives 1.3, and from 1.8 it gives 2.0.
float MoveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    Vector3 d = to - from;
    float length = d.Length();
    if (length <= maxStep || length == 0.0f) return to;
    return from + d * (maxStep / length);
}

}  // namespace

IEPalette::IEPalette(engine::Node& node) : IObject(node) {}

void IEPalette::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("prefabs", prefabs);
    visitor.Field("contents", contents);
    visitor.Field("isShowing", isShowing);
    visitor.Field("offsetBetweenObjects", offsetBetweenObjects);
    visitor.Field("height", height);
    visitor.Field("showPosition", showPosition);
    visitor.Field("hidePosition", hidePosition);
    visitor.Field("showPositionCamera", showPositionCamera);
    visitor.Field("toggleButton", toggleButton);
    visitor.Field("showButtonSprite", showButtonSprite);
    visitor.Field("hideButtonSprite", hideButtonSprite);
}

void IEPalette::StateFields(engine::FieldVisitor& visitor) {
    std::vector<std::string> names;
    for (const auto& ref : list)
        if (IObject* object = ref.Get()) names.push_back(object->GetNode()->Name());
    visitor.Field("strip", names);
    bool showing = isShowing;
    visitor.Field("showing", showing);
}

float IEPalette::ViewWidth() const {
    const Systems::InteractiveSystem* room = GetISystem();
    return room ? room->cameraSize.x : 0.0f;
}

// --- creation ---------------------------------------------------------------------------

void IEPalette::Init() {
    if (isInitialized) return;
    engine::Engine& engine = GetEngine();
    engine::Log& log = engine.GetLog();
    id = ID::PALETTE;
    isStatic = true;
    engine::Node* node = GetNode();
    if (!contents) {
        log.Error("Palette has no contents node; the copies go into a new one", node->Name(), node->GetInstanceID());
        contents = engine.CreateNode("Contents", node);
    }

    engine::Documents documents(engine);
    for (const std::string& path : prefabs) {
        engine::LoadResult copy = documents.Instantiate(path, nullptr);
        if (!copy) continue;  // the documents logged why
        auto* object = copy.node->GetComponent<IObject>();
        if (!object) {
            log.Error("Palette template '" + path + "' has no draggable object at its root", node->Name(),
                      node->GetInstanceID());
            // The copy already exists here, so skipping the template without destroying it would
            // leave it behind.
            engine.Destroy(copy.node);
            continue;
        }
        copy.node->SetName(TemplateName(path));
        copy.node->SetPosition({0.0f, 999.0f, 0.0f});
        // Each copy goes in front of the ones before it: the strip shows the templates in
        // reverse authoring order.
        AddIObject(object, -1);
    }

    Vector2 start = isShowing ? showPosition : hidePosition;
    node->SetLocalPosition({start.x, start.y, 0.0f});

    direct = Library::LerpFunction::GetLerpFunction(&Library::Easing::Linear, 1.0f, std::nullopt);
    bounceBack = Library::LerpFunction::GetLerpFunction(&Library::Easing::EaseOutCubic, 0.05f, std::nullopt);
    UpdatePositions(direct);

    // The width is read from the room once, here, so the palette has to belong to a room before
    // Init runs; otherwise the boxes get a width of 0.
    Vector2 boxSize{ViewWidth(), height};
    if (auto* box = MainCollider()) box->SetSize(boxSize);
    if (auto* touch = TouchCollider()) {
        touch->SetSize(boxSize);
        // A hidden strip takes no touches.
        touch->GetNode()->SetActive(isShowing);
    }

    // TogglePalette sends the camera back to this height on hiding, so it has to be read while the
    // camera stands at its normal height.
    if (const Systems::InteractiveSystem* room = GetISystem()) origCamPos = room->CameraPosition().y;

    isInitialized = true;
    // IUpdate takes y and z from newContentPosition and x from targetPosition, so both start from
    // the authored place.
    newContentPosition = targetPosition = contents->LocalPosition();

    if (auto* canvas = node->GetComponentInChildren<engine::Canvas>(true)) {
        toggleButton = canvas->GetNode();
        Vector3 at = canvas->GetNode()->LocalPosition();
        // Measured from the left edge of the view: with a view 20 wide, x is -10 + 2.5 = -7.5.
        canvas->GetNode()->SetLocalPosition({-ViewWidth() * 0.5f + TOGGLE_BUTTON_INSET, at.y, at.z});
    }
    ShowToggleButtonState();

    tapPalleteButtonSound = TAP_PALETTE_BUTTON_SOUND;
    charSelected = CharacterPaletteData();
}

// --- the strip --------------------------------------------------------------------------

void IEPalette::AddIObject(IObject* object, int index) {
    if (!object) return;
    object->SetParent(this, contents.Get());
    const int count = static_cast<int>(list.size());
    // Clamping turns -1 into the front and an index that is too large into the end.
    list.insert(list.begin() + std::clamp(index, 0, count), engine::Ref<IObject>(object));
}

void IEPalette::RemoveIObject(IObject* object) {
    if (!object) return;
    object->SetParent(nullptr);
    // Tasks still running under the object's ID would go on after it has left the strip.
    GetEngine().Tasks().StopAllOwnedBy(object->GetNode()->GetInstanceID());
    list.erase(std::remove_if(list.begin(), list.end(),
                              [object](const engine::Ref<IObject>& ref) { return ref.Get() == object; }),
               list.end());
}

void IEPalette::TakeOut(IObject* object) {
    // RemoveIObject unparents whatever it is given and stops its tasks, so an object outside the
    // strip has to be turned away first.
    if (!object || std::none_of(list.begin(), list.end(), [object](const engine::Ref<IObject>& ref) {
            return ref.Get() == object;
        }))
        return;
    RemoveIObject(object);
    UpdatePositions(bounceBack);
}

// Entries are tested from left to right, so where two touch boxes overlap the left one wins.
IObject* IEPalette::GetDragObject(Vector2 worldPoint) {
    for (const auto& ref : list) {
        IObject* object = ref.Get();
        if (!object) continue;
        engine::BoxCollider* touch = object->TouchCollider();
        if (touch && touch->OverlapPoint(worldPoint)) return object;
    }
    return nullptr;
}

// Centres the slots on the contents' origin and derives the limits from their total width. Five
// entries 3 apart make 15: slots at -6, -3, 0, 3 and 6, hard limits of -7.5 and 7.5. With a view
// 10 wide the soft limits are -2.5 and 2.5, where an end of the strip meets the edge of the view.
void IEPalette::UpdatePositions(const Library::LerpFunction& motion) {
    // Dead references would count towards the width, and the loop below dereferences entries
    // without a test.
    list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<IObject>& ref) { return !ref; }),
               list.end());
    const float total = offsetBetweenObjects * static_cast<float>(list.size());
    leftLimit = -total * 0.5f;
    rightLimit = total * 0.5f;
    const float half = ViewWidth() * 0.5f;
    // A strip narrower than the view gets 0 for both soft limits, so it eases back to the centre.
    leftLimitSoft = std::min(half - total * 0.5f, 0.0f);
    rightLimitSoft = std::max(total * 0.5f - half, 0.0f);
    float x = -total * 0.5f + offsetBetweenObjects * 0.5f;
    for (const auto& ref : list) {
        ref->MoveTo({x, 0.0f, 0.0f}, motion, true);
        x += offsetBetweenObjects;
    }
}

void IEPalette::LeaveRooms(IObject* object) {
    std::vector<IEntity*> entities;
    object->GetNode()->GetComponentsInChildren(entities, true);
    // The object first: a character that leaves no longer sends its parts back in.
    object->SetISystem(nullptr);
    for (IEntity* entity : entities) entity->SetISystem(nullptr);
}

// --- per frame --------------------------------------------------------------------------

void IEPalette::IUpdate() {
    engine::Node* strip = contents.Get();
    if (!strip) return;
    const bool tracking = dragPointerId != EMPTY;
    // Only the target is limited here, so after a release the strip eases back instead of jumping.
    // A held strip may go past the soft limits, up to the hard ones.
    if (!tracking) targetPosition.x = std::clamp(targetPosition.x, leftLimitSoft, rightLimitSoft);
    const float from = strip->LocalPosition().x;
    // A held strip goes the whole way at once; a released one covers a tenth of the rest each
    // frame, so from 0 towards 2 it reaches 0.2, then 0.38.
    float x = from + (targetPosition.x - from) * (tracking ? 1.0f : EASE_BACK);
    x = std::clamp(x, leftLimit, rightLimit);
    Vector3 next{x, newContentPosition.y, newContentPosition.z};
    if (!(strip->LocalPosition() == next)) strip->SetLocalPosition(next);
    newContentPosition = next;
}

// --- pointer ----------------------------------------------------------------------------

IObject* IEPalette::OnPointerDown(Vector2 worldPoint, int32_t pointerId) {
    if (dragPointerId != EMPTY) return nullptr;
    engine::Node* strip = contents.Get();
    if (!strip) return nullptr;
    dragObject = GetDragObject(worldPoint);
    if (IObject* touched = dragObject.Get(); touched && touched->id == ID::CHARACTER)
        charSelected.ChangeCharacter(touched->GetNode()->GetComponent<ICharacterLock>());
    else
        charSelected.ChangeCharacter(nullptr);
    dragStart = worldPoint;
    // Keeps the strip's distance from the finger, so that it does not jump on the first drag:
    // finger at 1 and strip at 3 give 2, and a finger moved to 4 asks for 6.
    offset = strip->Position().XY() - worldPoint;
    dragPointerId = pointerId;
    // Cancels the rest of an earlier fling: the strip stops where it is when touched.
    targetPosition = strip->LocalPosition();
    currentTouchX = lastTouchX = worldPoint.x;
    return this;
}

IObject* IEPalette::OnPointerDrag(Vector2 worldPoint, int32_t pointerId) {
    // The second test matters while no finger is tracked: dragPointerId is EMPTY then, and an
    // incoming ID of that value would match.
    if (pointerId != dragPointerId || dragPointerId == EMPTY) return nullptr;
    IObject* touched = dragObject.Get();
    // With a locked character the finger scrolls instead. Only upward movement counts: after going
    // down at y 1.0 the finger has to reach 1.5.
    if (touched && !charSelected.IsLocked() && worldPoint.y - dragStart.y >= DRAG_THRESHOLD) {
        // Tracking ends before the handover, so the strip refuses this pointer's later calls and
        // IUpdate eases it back.
        dragPointerId = EMPTY;
        Stub::LogEvent(Stub::EVENT_PICKED_FROM_PALETTE, {Stub::KEY_NAME, touched->GetNode()->Name()});
        dragObject.Reset();
        charSelected.ChangeCharacter(nullptr);
        RemoveIObject(touched);
        UpdatePositions(bounceBack);
        // The input system makes the returned object this pointer's listener: the same finger
        // now drags the character.
        return touched->OnPointerDown(worldPoint, pointerId);
    }
    charSelected.isDragged = true;
    lastTouchX = currentTouchX;
    currentTouchX = worldPoint.x;
    engine::Node* strip = contents.Get();
    if (!strip) return this;
    Vector3 world = strip->Position();
    Vector3 target{worldPoint.x + offset.x, world.y, world.z};
    engine::Node* holder = strip->Parent();
    // IUpdate works in local positions, so the world target is converted into the space of the
    // contents' parent.
    targetPosition = holder ? holder->InverseTransformPoint(target) : target;
    return this;
}

IObject* IEPalette::OnPointerUp(Vector2 /*worldPoint*/, int32_t pointerId) {
    if (pointerId != dragPointerId || dragPointerId == EMPTY) return nullptr;
    // Has to come before ChangeCharacter below, which forgets the lock and clears isDragged.
    if (!charSelected.isDragged && charSelected.IsLocked()) charSelected.TryRemoveLock();
    // Adds 0 for a tap, as both values are still those of the touch down. A last step of 0.4 moves
    // the target by 2, which IUpdate then cuts to the soft limits.
    targetPosition.x += (currentTouchX - lastTouchX) * FLING;
    dragPointerId = EMPTY;
    dragObject.Reset();
    charSelected.ChangeCharacter(nullptr);
    return this;
}

// --- drops ------------------------------------------------------------------------------

bool IEPalette::OnHandleInteractee(IObject* interactee) {
    if (!isShowing || !interactee || interactee == this) return false;
    LeaveRooms(interactee);
    // An object already in the list would otherwise end up in it twice.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [interactee](const engine::Ref<IObject>& ref) { return ref.Get() == interactee; }),
               list.end());
    const float x = interactee->Position().x;
    int index = static_cast<int>(list.size());
    // Finds the first entry to the right of the drop; the object goes in front of it. Entries at
    // -3, 0 and 3 with a drop at 1 give index 2; with no entry further right it goes to the end.
    for (size_t i = 0; i < list.size(); ++i) {
        IObject* entry = list[i].Get();
        if (entry && entry->Position().x > x) {
            index = static_cast<int>(i);
            break;
        }
    }
    AddIObject(interactee, index);
    UpdatePositions(bounceBack);
    return true;
}

// --- showing and hiding -----------------------------------------------------------------

void IEPalette::TogglePalette(bool lerp) {
    isShowing = !isShowing;
    Vector2 place = isShowing ? showPosition : hidePosition;
    Vector3 target{place.x, place.y, CAMERA_LOCAL_Z};
    // A slide still under way would pull towards its old target against the new one.
    StopTask(slideCoroutine);
    slideCoroutine = {};
    if (lerp)
        slideCoroutine = StartTask(SlidePalette(target));
    else
        GetNode()->SetLocalPosition(target);

    const float cameraY = isShowing ? showPositionCamera : origCamPos;
    StopTask(cameraCoroutine);
    cameraCoroutine = {};
    if (lerp)
        cameraCoroutine = StartTask(SlideCamera(cameraY));
    else if (Systems::InteractiveSystem* room = GetISystem())
        room->CameraPositionY(cameraY);

    // Switched at once and not at the end of the slide, so a strip on its way out already takes no
    // touches.
    if (auto* touch = TouchCollider()) touch->GetNode()->SetActive(isShowing);
    ShowToggleButtonState();
    PlaySound(tapPalleteButtonSound.empty() ? TAP_PALETTE_BUTTON_SOUND : tapPalleteButtonSound, true);
}

void IEPalette::ShowToggleButtonState() {
    engine::Node* button = toggleButton.Get();
    if (!button) return;
    const std::string& picture = isShowing ? hideButtonSprite : showButtonSprite;
    if (picture.empty()) return;
    if (auto* image = button->GetComponentInChildren<engine::Image>(true)) image->sprite = picture;
}

engine::Task IEPalette::SlidePalette(Vector3 target) {
    while (true) {
        engine::Node* node = GetNode();
        Vector3 next = MoveTowards(node->LocalPosition(), target, SLIDE_SPEED * GetEngine().Time().deltaTime);
        node->SetLocalPosition(next);
        if (next == target) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Task IEPalette::SlideCamera(float targetY) {
    while (true) {
        Systems::InteractiveSystem* room = GetISystem();
        if (!room) co_return;
        float y = MoveTowards(room->CameraPosition().y, targetY, SLIDE_SPEED * GetEngine().Time().deltaTime);
        room->CameraPositionY(y);
        if (y == targetY) co_return;
        co_await engine::NextFrame{};
    }
}

// --- rooms ------------------------------------------------------------------------------

void IEPalette::SwitchISystem(Systems::InteractiveSystem* room) {
    if (!room) return;
    // Stopped before the room changes: SlideCamera asks for the current room each frame and would
    // go on to move the new room's camera, and SlidePalette would pull the palette away from its
    // hidden place.
    StopTask(slideCoroutine);
    StopTask(cameraCoroutine);
    slideCoroutine = cameraCoroutine = {};
    SetISystem(room);
    room->SetPalette(this);
    GetNode()->SetLocalPosition({hidePosition.x, hidePosition.y, CAMERA_LOCAL_Z});
    // Each copy joins the room, which initializes it there once, and leaves it at once, so
    // that the copies stay out of the room's update, touches and drops.
    std::vector<engine::Ref<IObject>> copies = list;
    for (const auto& ref : copies) {
        IObject* copy = ref.Get();
        if (!copy) continue;
        copy->SetISystem(room);
        LeaveRooms(copy);
    }
}

}  // namespace Core::Enitites
