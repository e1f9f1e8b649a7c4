#pragma once

namespace Core::Enitites {

class IOEatable;
class IOSimple;

/// An entity that reaches for a simple prop dragged over it: a character's hand. The world
/// layer knows it only through this, so that it never includes the characters.
class NearbyPropReceiver {
public:
    /// `prop` hovers over this entity now; true when the entity reaches for it.
    virtual bool OnNearbyInteractee(IOSimple* prop) = 0;

protected:
    ~NearbyPropReceiver() = default;
};

/// An entity that opens up for food dragged over it: a character's mouth.
class EatableReceiver {
public:
    /// `food` hovers over this entity now; called on every hover update while it does.
    virtual void OnEatableHover(IOEatable* food) = 0;

protected:
    ~EatableReceiver() = default;
};

}  // namespace Core::Enitites
