#pragma once

#include "framework/entities/i_entity.h"
#include "platform/engine/core/math.h"

namespace Core::Enitites {

class IObject;

/// A shelf-like surface: a dropped object is taken into the surface's node and rests with
/// its bottom on the surface's top edge, at a fixed local depth.
class IEGroundSurface : public IEntity {
public:
    explicit IEGroundSurface(engine::Node& node);

    /// Extra height above the top edge at which a resting object's bottom is placed.
    float localY = 0.0f;
    /// Local z given to every object placed on the surface.
    float localZ = 0.0f;

    void Init() override;
    /// Takes any object whose bottom is level with the surface's bottom edge or higher,
    /// however far above it was released.
    bool OnHandleInteractee(IObject* interactee) override;
    /// A wall's downward ray met this surface at `raycastPoint`. The point does not matter
    /// here: the surface's own acceptance decides.
    virtual bool OnHandleInteracteeFromTop(IObject* interactee, engine::Vector3 raycastPoint);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// Surface placement with the local depth `z`: re-parents the object to this surface
    /// and moves its bottom onto the top edge (plus localY). An object released partly
    /// inside the surface rises with the quick slide; one released above it falls with the
    /// ground-hit motion. False, with nothing changed, for an object whose bottom is below
    /// the surface's bottom edge.
    bool PlaceOnTop(IObject* interactee, float z);
};

}  // namespace Core::Enitites
