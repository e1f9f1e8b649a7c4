#pragma once

#include <cstdint>

#include "framework/entities/i_entity.h"
#include "platform/engine/core/math.h"

namespace Core::Enitites::Character {

/// A character's head: hats let go over it are worn there, drawn above the glasses.
class IEHead : public IEntity {
public:
    static constexpr int32_t HAT_SORTING_ORDER = 50;

    explicit IEHead(engine::Node& node);

    /// Where a worn hat's rest point goes, in the head node's space.
    engine::Vector3 hatRestPoint;

    void Init() override;
    /// Wears the prop; there is no limit, a second hat goes to the same point.
    bool OnHandleInteractee(IObject* interactee) override;
    void OnChildAttached(IEntity* child) override;
    void OnChildRemoved(IEntity* child) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Core::Enitites::Character
