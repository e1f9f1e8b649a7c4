/*
 * Turns pointer input into the drag, hover and release of an object in its room. OnPointerDown
 * records how far the object lies from the pointer, OnPointerDrag stores the latest touch point,
 * and IUpdate later moves the object towards the sum of the two. Moves made by Position or IUpdate
 * pass through OnPositionUpdate, which runs the hover search before the node moves. OnPointerUp
 * frees the object, and OnReleased offers it to the hover target, then to the entities beneath it,
 * then to the room's main floor. Both searches read one collider buffer through a lazy sequence
 * that looks hits up in the room as it advances.
 */
#include "framework/entities/i_object.h"

#include "framework/entities/layer.h"
#include "framework/library/component_extension.h"
#include "framework/library/easing.h"
#include "framework/stub.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/physics_2d.h"

namespace Core::Enitites {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr const char* DEFAULT_GROUND_HIT_CLIP = "Audio/ground_hit";
// Used both to find an existing child and to name a new one, so a child made here matches the
// later search by name.
constexpr const char* TOUCH_COLLIDER_NAME = "TouchCollider";
/// Hits whose node depths differ by less than this are ordered by distance instead.
constexpr float SAME_DEPTH = 0.07f;
/// How long a finger must rest before the held object floats up, and how far it may wander.
constexpr float ELEVATE_DELAY = 0.5f;
// Compared with a squared length, so a change here has to be squared too: a limit of 2 units would
// be 4.
constexpr float ELEVATE_MAX_SQR_WANDER = 1.0f;
constexpr float ELEVATE_HEIGHT = 1.0f;
// Progress added per frame, not per second.
constexpr float ELEVATE_STEP = 0.1f;
}  // namespace

IObject::IObject(engine::Node& node) : IEntity(node) {}

IObject::~IObject() = default;

void IObject::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    // The strings are the names the visitor sees; they are separate from the C++ names, so a
    // member can be renamed without changing them.
    visitor.Field("isStatic", isStatic);
    visitor.Field("pickClip", pickClip);
    visitor.Field("groundHitClip", groundHitClip);
    visitor.Field("releasedClip", releasedClip);
}

void IObject::Awake() {
    IEntity::Awake();
    // Replaces an empty clip, so a clip that was set beforehand is kept.
    if (groundHitClip.empty()) groundHitClip = DEFAULT_GROUND_HIT_CLIP;
}

// --- properties -------------------------------------------------------------------------

Vector3 IObject::Position() const { return GetNode()->Position(); }
void IObject::Position(Vector3 value) { OnPositionUpdate(value); }
Vector3 IObject::LocalPosition() const { return GetNode()->LocalPosition(); }
void IObject::LocalPosition(Vector3 value) { GetNode()->SetLocalPosition(value); }
Vector3 IObject::LocalScale() const { return GetNode()->LocalScale(); }
void IObject::LocalScale(Vector3 value) { GetNode()->SetLocalScale(value); }

engine::BoxCollider* IObject::TouchCollider() {
    if (auto* existing = touchCollider.Get()) return existing;
    engine::Node* node = GetNode();
    if (engine::Node* child = node->FindChild(TOUCH_COLLIDER_NAME)) {
        if (auto* box = child->GetComponent<engine::BoxCollider>()) {
            touchCollider = box;
            return box;
        }
    }
    // Made at the root with unit scale and no rotation, then moved under the object keeping
    // that, so the touch box has the main box's numbers in world units.
    engine::Engine& engine = GetEngine();
    engine::Node* child = engine.CreateNode(TOUCH_COLLIDER_NAME, nullptr);
    child->SetLayer(engine.NameToLayer(Layer::TOUCHABLE_9));
    child->SetPosition(node->Position());
    child->SetParent(node, true);
    child->SetLocalPosition({0, 0, 0});
    auto* box = child->AddComponent<engine::BoxCollider>();
    // Without a main collider the new box keeps the size and offset it was created with.
    if (auto* main = MainCollider()) {
        box->SetSize(main->Size());
        box->SetOffset(main->Offset());
    }
    touchCollider = box;
    return box;
}

int32_t IObject::GetTouchableInstanceID() {
    auto* box = TouchCollider();
    return box ? box->GetInstanceID() : EMPTY;
}

// Made for a sort with the largest z first: an object at z 2 compared with one at z 5 gives 1 and
// so goes after it.
int IObject::CompareTo(IObject& other) {
    float mine = GetNode()->Position().z;
    float theirs = other.GetNode()->Position().z;
    if (theirs > mine) return 1;
    if (theirs < mine) return -1;
    return 0;
}

// --- registration -----------------------------------------------------------------------

void IObject::OnRegistered() {
    auto* room = GetISystem();
    if (!room) return;
    room->RegisterIObject(this);
    // TouchCollider() creates the box if there is none yet, so joining a room is enough to make
    // the object reachable by pointers.
    room->RegisterTouchCollider(TouchCollider(), this);
}

void IObject::OnUnRegistered() {
    auto* room = GetISystem();
    if (!room) return;
    room->UnRegisterIObject(this);
    // Reads the stored reference instead of calling TouchCollider(), which could create a new
    // child node just as the object leaves the room.
    room->UnRegisterTouchCollider(touchCollider.Get(), this);
}

// --- pointer ----------------------------------------------------------------------------

IObject* IObject::OnPointerDown(Vector2 worldPoint, int32_t pointerId) {
    if (draggingPointerId != EMPTY) return nullptr;
    touchPoint = worldPoint;
    Vector2 position = Position().XY();
    // Keeps the grabbed spot under the finger: an object at (3, 2) touched at (2.5, 2.5) gets the
    // offset (0.5, -0.5), so its first drag target is where it already stands.
    offset = position - worldPoint;
    prevPos = currPos = position;
    // Has to be set before OnSelected: the lift there searches for a hover target, and the
    // elevation checks the hold, and both depend on IsSelected.
    draggingPointerId = pointerId;
    OnSelected();
    return this;
}

void IObject::OnSelected() {
    Stub::LogEvent(Stub::EVENT_OBJECT_SELECTED,
                   {Stub::KEY_NAME, GetNode()->Name(), Stub::KEY_HIERARCHY,
                    Library::Extensions::ComponentExtension::GetAnalyticsName(this)});
    if (isStatic) return;
    SetParent(nullptr);
    Vector3 lifted = Position();
    lifted.z = Systems::InteractiveSystem::DRAG_Z_ORDER;
    // Goes through OnPositionUpdate, so a hover target can be found at pick-up, before the finger
    // has moved.
    Position(lifted);
    StopMotion();
    // Must come before the task starts, because Elevate reads the serial to know which hold it
    // belongs to.
    ++holdSerial;
    StartTask(Elevate());
    PlayPickSound();
}

IObject* IObject::OnPointerDrag(Vector2 worldPoint, int32_t pointerId) {
    if (pointerId != draggingPointerId) return nullptr;
    // Nothing moves here; IUpdate uses the stored point, so several drag events between two
    // updates count as the last one.
    touchPoint = worldPoint;
    if (auto* room = GetISystem())
        if (auto* input = room->InputSystem()) input->AutoScroll(pointerId);
    return this;
}

IObject* IObject::OnPointerUp(Vector2 /*worldPoint*/, int32_t pointerId) {
    if (pointerId != draggingPointerId) return nullptr;
    // Cleared before OnReleased, so moves made while the object is handed over skip the hover
    // search and leave the hover target in place.
    draggingPointerId = EMPTY;
    OnReleased();
    return this;
}

bool IObject::OnTap(Vector2, int32_t) { return false; }

// --- drag -------------------------------------------------------------------------------

engine::Task IObject::Elevate() {
    const uint32_t hold = holdSerial;
    const Vector2 rested = touchPoint;
    co_await engine::WaitSeconds{ELEVATE_DELAY};
    // A later selection starts its own elevation; this one belongs to the hold that began it.
    auto sameHold = [this, hold] { return IsSelected() && holdSerial == hold; };
    if (!sameHold()) co_return;
    // Compares the touch points at the start and end of the wait; a finger that strayed and came
    // back still counts as resting.
    if ((rested - touchPoint).SqrLength() > ELEVATE_MAX_SQR_WANDER) co_return;
    const float from = offset.y;
    float progress = 0.0f;
    while (true) {
        // Raises the offset, not the node, so IUpdate carries the object up with its usual lag. An
        // offset.y of -0.5 eases to 0.5.
        offset.y = Library::Easing::EaseOutCirc(from, from + ELEVATE_HEIGHT, progress);
        if (progress >= 1.0f) co_return;
        // The rise takes about ten frames whatever their length; the clamp makes the last value
        // exactly 1, so the ease ends on its end value.
        progress = std::min(1.0f, std::max(0.0f, progress + ELEVATE_STEP));
        co_await engine::NextFrame{};
        if (!sameHold()) co_return;
    }
}

void IObject::IUpdate() {
    if (isStatic || !IsSelected()) return;
    currPos = touchPoint + offset;
    // Measured from where the object stood at the previous update, not from where it is now. With
    // the target 5 units away, a gain of 10 and a dt of 0.02, x goes 0, 1, 2, 2.8: the second step
    // still sees a distance of 5, the third sees 4.
    speed = currPos - prevPos;
    Vector3 position = Position();
    prevPos = position.XY();
    float dt = GetEngine().Time().deltaTime;
    OnPositionUpdate({position.x + speed.x * speedMultiplier.x * dt, position.y + speed.y * speedMultiplier.y * dt,
                      position.z});
}

Vector3 IObject::OnPositionUpdate(Vector3 newPosition) {
    // The displacement must be taken before the node moves; afterwards the difference would be
    // zero.
    OnMoved((newPosition - Position()).XY());
    GetNode()->SetPosition(newPosition);
    return newPosition;
}

void IObject::OnMoved(Vector2 /*moveVector*/) {
    if (isStatic || !IsSelected()) return;
    // Cleared first, so an object that has moved off its target, or finds no entity that claims
    // it, ends up with none.
    hoverInteractor.Reset();
    for (IEntity* interactor : GetCastedInteractors()) {
        if (onReleaseFilter.IsMatch(interactor->id) && OnHover(interactor)) {
            hoverInteractor = interactor;
            return;
        }
    }
}

bool IObject::OnHover(IEntity*) { return false; }

// --- release ----------------------------------------------------------------------------

bool IObject::OnHandleInteractor(IEntity* interactor) { return interactor && interactor->OnHandleInteractee(this); }

void IObject::OnReleased() {
    if (isStatic) return;
    engine::Log& log = GetEngine().GetLog();
    const std::string& name = GetNode()->Name();
    IEntity* taker = nullptr;
    // The hover target was found before the object's last step, from where it was then:
    // it counts only while the object still overlaps it in its room. The last step may
    // have taken it off (a prop rising as the finger rests, let go in the next frame), and
    // the target may have left the room (a monster put back into the palette in this
    // frame takes its hands along), where the room's lookup no longer finds it.
    IEntity* hover = hoverInteractor.Get();
    if (hover) {
        bool overlapping = false;
        for (IEntity* interactor : GetCastedInteractors()) {
            if (interactor == hover) {
                overlapping = true;
                break;
            }
        }
        if (!overlapping) hover = nullptr;
    }
    if (hover && OnHandleInteractor(hover)) taker = hover;
    if (!taker) {
        // Starts again from the first candidate, so a hover target that has just refused can be
        // asked a second time. An entity that does not take the object may still obstruct it,
        // which ends the search and sends the object to the main floor.
        for (IEntity* interactor : GetCastedInteractors()) {
            if (onReleaseFilter.IsMatch(interactor->id) && OnHandleInteractor(interactor)) {
                taker = interactor;
                break;
            }
            if (interactor->OnObstructInteractee(this)) {
                log.Debug(name + " obstructed By " + interactor->GetNode()->Name(), name);
                break;
            }
        }
    }
    if (taker) {
        const std::string& takerName = taker->GetNode()->Name();
        Stub::LogEvent(Stub::EVENT_INTERACTION, {Stub::KEY_INTERACTEE, name, Stub::KEY_INTERACTOR, takerName});
        log.Debug(name + " handled By " + takerName, name);
        // A prop the taker did away with (eaten, thrown away) is silent: the taker has its own sound.
        if (GetNode()->ActiveInHierarchy() && !GetNode()->IsDestroyRequested()) PlaySound(releasedClip, true);
    } else if (auto* room = GetISystem(); room && room->mainGround) {
        // The answer is ignored, since the floor is the last resort.
        room->mainGround->OnHandleInteractee(this);
    } else {
        log.Warning("Released with no room floor to land on", name);
    }
    hoverInteractor.Reset();
}

// --- candidates -------------------------------------------------------------------------

int IObject::QueryColliders() {
    engine::BoxCollider* main = MainCollider();
    // A count of 0 gives an empty sequence, so an object without a main collider finds no hover
    // target and goes on to the floor.
    if (!main) return 0;
    int count = GetEngine().Physics().Overlap(*main, contactFilter.layerMask, colliders.data(), COLLIDER_BUFFER_SIZE);
    SortColliders(count, colliders);
    return count;
}

IObject::CastedInteractors IObject::GetCastedInteractors() { return CastedInteractors(*this, QueryColliders()); }

// Expects hits in ascending z and compares neighbours, so a run can span more than SAME_DEPTH.
// Depths 0, 0.05, 0.10 and 0.30 have gaps of 0.05, 0.05 and 0.20: the first three are sorted
// together by distance and the fourth stays last.
void IObject::SortColliders(int count, std::array<engine::BoxCollider*, COLLIDER_BUFFER_SIZE>& hits) {
    if (count < 2) return;
    int runStart = 0;
    float previousZ = hits[0]->GetNode()->Position().z;
    for (int i = 1; i < count; ++i) {
        float z = hits[i]->GetNode()->Position().z;
        if (z - previousZ >= SAME_DEPTH) {
            if (i - 1 > runStart) SortList(hits, runStart, i - 1);
            runStart = i;
        }
        previousZ = z;
    }
    // No gap follows the last run, so it is sorted here; a run of one hit needs no sorting.
    if (count - 1 > runStart) SortList(hits, runStart, count - 1);
}

void IObject::SortList(std::array<engine::BoxCollider*, COLLIDER_BUFFER_SIZE>& hits, int from, int to) {
    Vector3 here = Position();
    auto sqrDistance = [&here](engine::BoxCollider* hit) {
        // Includes z, so depth still has a small say within a run.
        Vector3 d = hit->GetNode()->Position() - here;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    for (int i = from; i <= to; ++i)
        for (int j = i + 1; j <= to; ++j)
            if (sqrDistance(hits[i]) > sqrDistance(hits[j])) std::swap(hits[i], hits[j]);
}

IObject::CastedInteractors::Iterator::Iterator(const CastedInteractors* owner, int index)
    : owner(owner), index(index) {
    // Moves begin() to the first hit the room knows. If there is none, the index reaches count and
    // equals end(), so the loop body does not run.
    SkipUnregistered();
}

IEntity* IObject::CastedInteractors::Iterator::operator*() const { return owner->EntityAt(index); }

IObject::CastedInteractors::Iterator& IObject::CastedInteractors::Iterator::operator++() {
    ++index;
    SkipUnregistered();
    return *this;
}

void IObject::CastedInteractors::Iterator::SkipUnregistered() {
    while (index < owner->count && !owner->EntityAt(index)) ++index;
}

IEntity* IObject::CastedInteractors::EntityAt(int index) const {
    auto* room = object.GetISystem();
    engine::BoxCollider* hit = object.colliders[index];
    // Without a room every hit is skipped, which makes the whole sequence empty.
    if (!room || !hit) return nullptr;
    return room->GetIEntityByInstanceId(hit->GetInstanceID());
}

// --- sound ------------------------------------------------------------------------------

void IObject::PlayGroundHitSound() { PlaySound(groundHitClip, true); }
void IObject::PlayPickSound() { PlaySound(pickClip, true); }

}  // namespace Core::Enitites
