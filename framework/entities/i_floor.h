#pragma once

namespace Core::Enitites {

/// What a room asks of its main floor beyond being an entity: the floor's depth-by-height
/// rule, which gives anything standing on the floor its z from the height of its bottom.
/// The floor classes implement it; the room uses it to sort its decorations.
class IFloor {
public:
    virtual ~IFloor() = default;
    /// The z of something whose bottom is at world y `bottom`.
    virtual float GetZOrder(float bottom) = 0;
};

}  // namespace Core::Enitites
