#pragma once

#include "framework/entities/i_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/task.h"

namespace engine {
class Node;
}

namespace Core::Enitites {

/// The common prop: a draggable object that may be dropped on floors, chairs, walls,
/// shelves and counters, and into a character's hand, which reaches out while the prop is
/// dragged over it.
class IOSimple : public IObject {
public:
    explicit IOSimple(engine::Node& node);

    void Init() override;
    /// Claims a hand (type CHARACTER_HAND) and tells it the prop is near, so its arm reaches
    /// out; every other candidate is refused.
    bool OnHover(IEntity* interactor) override;
    /// A plain prop refuses to be thrown away; props that dispose of themselves return true.
    virtual bool OnTrashed();
    /// Hides the prop's node, and 2 seconds later shows it again under `parentNode` (kept
    /// world position, then `localPosition`); the prop's parent entity does not change.
    /// Since the prop's own node is hidden meanwhile, the caller starts the returned task on
    /// an owner that stays active (the room). A prop destroyed meanwhile ends the task; a
    /// parent node that is gone, or none, leaves the prop under its present parent.
    virtual engine::Task Regenerate(engine::Node* parentNode, engine::Vector3 localPosition);
};

}  // namespace Core::Enitites
