#pragma once

#include <cstdint>
#include <string>

#include "framework/entities/i_entity.h"
#include "platform/engine/ref.h"

namespace engine {
class BoxCollider;
}

namespace Core::Enitites {

/// Base of every entity the child can touch. Pointers find it through its touch collider,
/// a box on "Layer_9" whose instance id is the object's key in the room's object tables.
class IObject : public IEntity {
public:
    explicit IObject(engine::Node& node);

    // --- data -----------------------------------------------------------------------
    /// Sound when picked up ("pickClip").
    std::string pickClip;
    /// Sound when a motion lands ("groundHitClip"); "Audio/ground_hit" when none is given.
    std::string groundHitClip;
    /// Sound when an interactor takes the object ("releasedClip").
    std::string releasedClip;

    bool IsSelected() const { return draggingPointerId != EMPTY; }
    bool IsStatic() const { return isStatic; }

    /// The collider through which pointers find the object: a "TouchCollider" child from
    /// scene data, or one made on first use from the main collider's box.
    engine::BoxCollider* TouchCollider();
    /// The instance id of the touch collider; the object's key in the room's tables.
    int32_t GetTouchableInstanceID();

    /// Depth order: an object with a larger world z comes first.
    int CompareTo(IObject& other);

    /// The room's per-frame call while the object is registered.
    virtual void IUpdate() {}
    /// Lets the object go where it is: the room does this once for every object before
    /// its first frame so that authored props come to rest.
    virtual void OnReleased() {}

    void OnRegistered() override;
    void OnUnRegistered() override;
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

    /// A static object takes a pointer but never moves with it ("isStatic").
    bool isStatic = false;
    /// The pointer holding the object; EMPTY while free.
    int32_t draggingPointerId = EMPTY;

private:
    engine::Ref<engine::BoxCollider> touchCollider;
};

}  // namespace Core::Enitites
