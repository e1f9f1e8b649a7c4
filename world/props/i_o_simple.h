#pragma once

#include "framework/entities/i_object.h"

namespace Core::Enitites {

/// The common prop: a draggable object that may be dropped on floors, chairs, walls,
/// shelves and counters, and into a character's hand.
///
/// What it adds for the characters (a hand reaching out while the prop hovers near it,
/// coming back after being eaten) arrives with the hands; until then a prop hovers over
/// nothing, as the base does.
class IOSimple : public IObject {
public:
    explicit IOSimple(engine::Node& node);

    void Init() override;
    /// A plain prop refuses to be thrown away; props that dispose of themselves return true.
    virtual bool OnTrashed();
};

}  // namespace Core::Enitites
