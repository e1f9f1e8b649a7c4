#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/core/i_filter.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Node;
}  // namespace engine

namespace Core::Systems {
class InteractiveSystem;
}

namespace Core::Enitites {

class IObject;

/// Base of everything placed in a room: floors, surfaces, walls, parts of a character and,
/// through IObject, everything that can be dragged or tapped.
///
/// An entity belongs to the nearest room above its node and is in that room's table
/// exactly while its node is active. Its identity in the room is the instance id of its
/// main box collider, which every entity node must carry. Its geometry comes from the
/// world bounds of that collider. Every overridable answer refuses by default.
class IEntity : public engine::Component {
public:
    /// The framework's value for "none" among pointer ids and instance ids.
    static constexpr int32_t EMPTY = -999;

    explicit IEntity(engine::Node& node);
    ~IEntity() override;

    // --- data -----------------------------------------------------------------------
    /// Type identifier; assigned by the class's Init.
    int32_t id = 0;
    /// The kinds of entity this one may be handed to when released; filled in Init.
    IFilter onReleaseFilter;

    // --- geometry (world units, from the main collider's world bounds) ---------------
    engine::BoxCollider* MainCollider();
    float Left();
    float Right();
    float Bottom();
    float Top();
    float Width();
    float Height();
    /// True when the boxes overlap strictly; boxes that only touch do not.
    bool IsOverlapAABB(IEntity& other);
    /// The main collider's point test; false without a main collider.
    bool IsOverlapPoint(engine::Vector2 worldPoint);
    /// Where the node must stand so that its box's bottom lies at `bottomInWorld`.
    engine::Vector3 PositionAfterSettingBottom(float bottomInWorld);

    // --- room and holder ------------------------------------------------------------
    IEntity* Parent() const { return parent.Get(); }
    Systems::InteractiveSystem* GetISystem() const { return iSystem.Get(); }
    /// Joins the nearest room on this node or above it (none if there is none).
    void SetISystem();
    /// Leaves the current room and joins `iSys`; nothing when it is the current room.
    void SetISystem(Systems::InteractiveSystem* iSys);
    /// The room key: the engine instance id of the main collider. This deliberately hides
    /// the component's own instance id, which engine code reads as Object::GetInstanceID.
    int32_t GetInstanceID();
    /// Moves the node under `newParent` (or `parentNode`), or under the room when there is
    /// no parent entity, keeping its world transform, and tells both parents.
    virtual void SetParent(IEntity* newParent, engine::Node* parentNode = nullptr);

    // --- overridable answers ----------------------------------------------------------
    /// Called once by the room: set `id`, fill the filter, prepare.
    virtual void Init() = 0;
    /// Per-frame hook for the parts a character drives itself; the room does not call it.
    virtual void IEUpdate() {}
    virtual void OnRegistered() {}
    virtual void OnUnRegistered() {}
    /// True when this entity took the dropped object.
    virtual bool OnHandleInteractee(IObject* interactee);
    /// True when this entity keeps the dropped object from reaching anything behind it.
    virtual bool OnObstructInteractee(IObject* interactee);
    virtual IEntity* GetIEByInstanceId(int32_t instanceId);
    virtual void OnChildAttached(IEntity* child);
    virtual void OnChildRemoved(IEntity* child);
    /// A hook for props that return to their place; waits one frame in the base.
    virtual engine::Task ResetPosition();

    /// Runs `action` once after the wait, as a frame task of this entity.
    template <class Wait>
    engine::TaskHandle LateExec(std::function<void()> action, Wait wait) {
        return StartTask(LateExecTask(std::move(action), std::move(wait)));
    }

    /// The clip PlaySound last started and that may still be playing; empty for none.
    const std::string& AudioSourceClip() const { return audioSourceClip; }

    void Fields(engine::FieldVisitor& visitor) override;
    /// Visits the state the entity has at run time beyond its authored fields (what it
    /// holds, whether it is open, ...), for state dumps; the base has none.
    virtual void StateFields(engine::FieldVisitor& /*visitor*/) {}

protected:
    /// The creation step: node on "Layer_8", an audio source, join the room above.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }

    /// Plays one clip at a time: a new clip cuts the current one; an unforced request for
    /// the clip still playing is dropped. Silent while the global sound switch is off.
    void PlaySound(const std::string& clip, bool force = false);
    void StopSound();

    /// The room this entity belongs to ("iSystem"; from scene data only as a start value).
    engine::Ref<Systems::InteractiveSystem> iSystem;
    /// Optional table of child entities for GetIEByInstanceId; absent in the base.
    std::unique_ptr<std::map<int32_t, engine::Ref<IEntity>>> childrenIE;
    /// The entity's sound player; made in the creation step unless a subclass set one.
    engine::Ref<engine::AudioSource> audioSource;

private:
    template <class Wait>
    static engine::Task LateExecTask(std::function<void()> action, Wait wait) {
        co_await std::move(wait);
        action();
    }

    engine::Ref<engine::BoxCollider> mainCollider;
    engine::Ref<IEntity> parent;
    /// The clip PlaySound last started; empty when nothing is playing.
    std::string audioSourceClip;
};

}  // namespace Core::Enitites
