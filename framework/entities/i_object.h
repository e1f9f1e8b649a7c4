#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/entities/i_entity.h"
#include "framework/library/lerp_function.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"

namespace engine {
class BoxCollider;
}

namespace Core::Enitites {

/// Settings of the candidate query. The engine's overlap query reports every enabled box,
/// trigger or not, so the layers are the only restriction.
struct ContactFilter {
    /// Layers the query looks at; every layer unless restricted.
    uint32_t layerMask = 0xFFFFFFFFu;
};

/// Base of every entity the child can touch: props, characters, the palette and the room's
/// scrolling view.
///
/// One pointer at a time can hold an object. While held it is lifted in front of
/// everything (z DRAG_Z_ORDER), follows the pointer with a short lag, floats one unit above
/// a finger that rests, and keeps track of the entity it hovers over. When let go it is
/// handed to the first entity beneath it that accepts it (the hover target first, then the
/// candidates in depth order), or else to the room's main floor.
///
/// Pointers find it through its touch collider, a box on "Layer_9" whose instance id is the
/// object's key in the room's object tables. MoveTo and DropTo move it without a finger.
class IObject : public IEntity {
public:
    /// Capacity of the candidate query's buffer; hits past it are not considered.
    static constexpr int COLLIDER_BUFFER_SIZE = 50;

    explicit IObject(engine::Node& node);
    ~IObject() override;

    // --- properties -------------------------------------------------------------------
    /// The node's world position.
    engine::Vector3 Position() const;
    /// Moves the node in world space through OnPositionUpdate, so a held object searches
    /// for a hover target on the way.
    void Position(engine::Vector3 value);
    engine::Vector3 LocalPosition() const;
    /// Written straight to the node; no hover search.
    void LocalPosition(engine::Vector3 value);
    engine::Vector3 LocalScale() const;
    void LocalScale(engine::Vector3 value);
    /// True while a pointer holds the object.
    bool IsSelected() const { return draggingPointerId != EMPTY; }
    /// The pointer holding the object; EMPTY while free.
    int32_t DraggingPointerId() const { return draggingPointerId; }
    /// True once a pointer has picked the object up; false while it stands where the scene
    /// put it.
    bool HasBeenHeld() const { return holdSerial > 0; }
    bool IsStatic() const { return isStatic; }
    /// The collider through which pointers find the object: a "TouchCollider" child from
    /// scene data, or one made on first use from the main collider's box.
    engine::BoxCollider* TouchCollider();
    /// The running motion started by MoveTo or DropTo, or the finished fall; empty for none.
    const engine::TaskHandle& MoveCoroutine() const { return moveCoroutine; }
    /// The interactor the held object currently hovers over, or null.
    IEntity* HoverInteractor() const { return hoverInteractor.Get(); }

    // --- ordering -----------------------------------------------------------------------
    /// Depth order: positive when `other` has the larger world z (it comes first), negative
    /// when it has the smaller, 0 for equal z.
    int CompareTo(IObject& other);

    // --- overridable operations -----------------------------------------------------------
    /// The room's per-frame call: the drag update of a held, non-static object.
    virtual void IUpdate();
    /// The instance id of the touch collider; the object's key in the room's tables.
    virtual int32_t GetTouchableInstanceID();
    /// Pick-up by `pointerId` at `worldPoint`. Returns this object, or null when another
    /// pointer already holds it.
    virtual IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId);
    /// Stores the holding pointer's position and lets the view scroll near a screen edge.
    /// Returns this object, or null for a pointer that does not hold it.
    virtual IObject* OnPointerDrag(engine::Vector2 worldPoint, int32_t pointerId);
    /// Lets go and releases the object where it is. Returns this object, or null for a
    /// pointer that does not hold it.
    virtual IObject* OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId);
    /// Hands the object to the hover target, the first accepting candidate, or the room's
    /// main floor. The room calls it once before its first frame so that props come to rest.
    virtual void OnReleased();
    /// True claims `interactor` as the hover target; refuses in the base.
    virtual bool OnHover(IEntity* interactor);
    /// True means the tap was used; refuses in the base.
    virtual bool OnTap(engine::Vector2 worldPoint, int32_t pointerId);
    /// Asks `interactor` to take this object; subclasses may refuse or add conditions.
    virtual bool OnHandleInteractor(IEntity* interactor);
    virtual void PlayGroundHitSound();
    virtual void PlayPickSound();

    // --- motion ---------------------------------------------------------------------------
    /// Glides to `newPos` (parent space when `isLocal`, else world space). The z is set at
    /// once; x and y follow `lerpFunction`, or the quick slide (linear, about 0.2 s, silent)
    /// without one. Stops the motion that was running.
    void MoveTo(engine::Vector3 newPos, std::optional<Library::LerpFunction> lerpFunction = std::nullopt,
                bool isLocal = false);
    /// Brings the box's bottom to world y `worldBotton` at depth `zOrder`: a fall with one
    /// bounce when that is more than 2 units away, else the quick slide.
    void DropTo(float worldBotton, float zOrder);
    /// Ends the running MoveTo or DropTo at once at its end, silently, and runs its finish
    /// callback; nothing without one. The room calls it when it goes inactive, which would
    /// otherwise stop the motion half way and leave the object in the air.
    void FinishMotion();

    void OnRegistered() override;
    void OnUnRegistered() override;
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

    /// Reports the move (OnMoved) with the object still at its old place, then sets the
    /// world position. Returns `newPosition`.
    virtual engine::Vector3 OnPositionUpdate(engine::Vector3 newPosition);
    /// Logs the selection; unless static: detaches, lifts to the drag depth, stops the
    /// motion, starts the elevation and plays the pick sound.
    virtual void OnSelected();
    /// The hover search of a held object; the base ignores the vector.
    virtual void OnMoved(engine::Vector2 moveVector);

    /// The entities under the object's main collider, nearest first, with near-equal
    /// depths ordered by distance. Each call runs a new query into the shared buffer, so
    /// use one sequence before asking for the next.
    class CastedInteractors;
    CastedInteractors GetCastedInteractors();

    /// A static object takes a pointer and reports its selection but never moves with it,
    /// is never detached and ignores its release ("isStatic").
    bool isStatic = false;
    /// Object position minus pointer position at pick-up; the elevation raises its y.
    engine::Vector2 offset;
    /// The last drag displacement demand.
    engine::Vector2 speed;
    /// The object's world x, y at the previous drag update.
    engine::Vector2 prevPos;
    /// The drag target at the last update: touchPoint + offset.
    engine::Vector2 currPos;
    /// The holding pointer's last world position.
    engine::Vector2 touchPoint;
    /// The follow gain per axis, per second.
    engine::Vector2 speedMultiplier{10.0f, 10.0f};
    /// The pointer holding the object; EMPTY while free.
    int32_t draggingPointerId = EMPTY;
    /// The motion started by MoveTo or DropTo.
    engine::TaskHandle moveCoroutine;
    /// Sound when picked up ("pickClip").
    std::string pickClip;
    /// Sound when a motion lands ("groundHitClip"); "Audio/ground_hit" when none is given.
    std::string groundHitClip;
    /// Sound when an interactor takes the object ("releasedClip").
    std::string releasedClip;
    /// The interactor the held object currently hovers over.
    engine::Ref<IEntity> hoverInteractor;

private:
    /// Orders runs of hits whose depths differ by less than 0.07 by distance to the object.
    void SortColliders(int count, std::array<engine::BoxCollider*, COLLIDER_BUFFER_SIZE>& hits);
    void SortList(std::array<engine::BoxCollider*, COLLIDER_BUFFER_SIZE>& hits, int from, int to);
    int QueryColliders();
    /// Stops the motion in moveCoroutine, if any, and forgets it.
    void StopMotion();
    engine::Task Elevate();
    engine::Task MoveToCoroutine(engine::Vector3 end, std::optional<Library::LerpFunction> lerpFunction,
                                 bool isLocal);
    engine::Task FallFromAbove(engine::Vector3 targetPosition);
    static float EaseOutSingleBounce(float start, float end, float value);

    std::array<engine::BoxCollider*, COLLIDER_BUFFER_SIZE> colliders{};
    ContactFilter contactFilter;
    engine::Ref<engine::BoxCollider> touchCollider;
    /// Counts selections, so that an elevation belongs to the hold that started it.
    uint32_t holdSerial = 0;
    /// Where the running motion ends (in parent space when `motionEndIsLocal`) and what it
    /// calls then, for FinishMotion.
    engine::Vector3 motionEnd;
    bool motionEndIsLocal = false;
    Library::IObjectDelegate motionOnFinish;
};

/// A lazily evaluated sequence of candidate entities; see IObject::GetCastedInteractors.
class IObject::CastedInteractors {
public:
    class Iterator {
    public:
        Iterator(const CastedInteractors* owner, int index);
        IEntity* operator*() const;
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return index != other.index; }

    private:
        void SkipUnregistered();
        const CastedInteractors* owner;
        int index;
    };

    CastedInteractors(IObject& object, int count) : object(object), count(count) {}
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count); }

private:
    IEntity* EntityAt(int index) const;
    IObject& object;
    int count;
};

}  // namespace Core::Enitites
