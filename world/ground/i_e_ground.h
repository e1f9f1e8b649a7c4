#pragma once

#include "framework/entities/i_floor.h"
#include "world/ground/i_e_ground_surface.h"

namespace Core::Enitites {

/// A floor band. Things standing on it get their depth from their height inside the band,
/// so that what is lower on the screen is drawn in front.
class IEGround : public IEGroundSurface, public IFloor {
public:
    explicit IEGround(engine::Node& node);

    /// Width of the band; the box collider's width from Init on.
    float width = 50.0f;
    /// Height of the band; the box collider's height from Init on; divisor of the depth rule.
    float height = 50.0f;
    /// Depth range spanned by the band; 0 or less takes the authored box's height.
    float depth = 50.0f;

    void Init() override;
    /// Keeps an object released on or above the band's bottom edge where it is and gives it
    /// the depth of its bottom's height, sliding one whose box reaches past the room's end
    /// back inside; refuses one whose bottom is below the band.
    bool OnHandleInteractee(IObject* interactee) override;
    /// Moves the object's bottom down (or up) to `raycastPoint`'s y in about a second, with
    /// the depth of where it will stand; always accepts.
    bool OnHandleInteracteeFromTop(IObject* interactee, engine::Vector3 raycastPoint) override;
    /// startZ + depth × (bottom − Bottom) / height; not clamped.
    float GetZOrder(float bottom) override;
    float StartZ() const { return startZ; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// The depth rule alone: true, with the depth of its bottom's height, for an object on
    /// or above the band's bottom edge; it does not move sideways.
    bool TakeInPlace(IObject* interactee);

private:
    float startZ = 0.0f;
};

}  // namespace Core::Enitites
