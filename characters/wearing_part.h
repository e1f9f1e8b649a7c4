#pragma once

#include <cstdint>

#include "framework/entities/i_entity.h"
#include "platform/engine/core/math.h"

namespace Core::Enitites::Character {

/// What a head and the eyes share: a part of a character that wears the props let go over
/// it. A prop becomes a child of the part's own node and glides (quick slide, local z at
/// once) so that its rest point lies on the part's rest point; any number are accepted, a
/// second one goes to the same point. A worn prop's sprite draws at the part's sorting order
/// and goes back to 0 when the prop is taken off.
class WearingPart : public IEntity {
public:
    void Init() override;
    bool OnHandleInteractee(IObject* interactee) override;
    void OnChildAttached(IEntity* child) override;
    void OnChildRemoved(IEntity* child) override;

protected:
    WearingPart(engine::Node& node, int32_t typeId, int32_t sortingOrder);

    /// Where a worn prop's rest point goes, in the part's node space.
    virtual engine::Vector3 WornRestPoint() const = 0;

private:
    const int32_t typeId;
    const int32_t sortingOrder;
};

}  // namespace Core::Enitites::Character
