#pragma once

#include "framework/entities/i_entity.h"

namespace Core::Enitites {

/// A shelf-like surface: a dropped object rests with its bottom on the surface's top edge,
/// at a fixed local depth.
class IEGroundSurface : public IEntity {
public:
    explicit IEGroundSurface(engine::Node& node);

    /// Extra height above the top edge at which a resting object's bottom is placed.
    float localY = 0.0f;
    /// Local z given to every object placed on the surface.
    float localZ = 0.0f;

    void Init() override;
    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Core::Enitites
