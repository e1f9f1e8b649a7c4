#pragma once

#include <cstdint>

#include "framework/entities/i_entity.h"
#include "platform/engine/core/math.h"

namespace Core::Enitites::Character {

/// A character's eyes: glasses let go over them are worn there, drawn just below a hat.
class IEEyes : public IEntity {
public:
    static constexpr int32_t SPECTACLE_SORTING_ORDER = 49;

    explicit IEEyes(engine::Node& node);

    /// Where worn glasses' rest point goes, in the eyes node's space.
    engine::Vector3 spectRestPoint;

    void Init() override;
    /// Wears the prop; there is no limit, a second pair goes to the same point.
    bool OnHandleInteractee(IObject* interactee) override;
    void OnChildAttached(IEntity* child) override;
    void OnChildRemoved(IEntity* child) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Core::Enitites::Character
