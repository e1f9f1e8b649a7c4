#pragma once

#include "framework/entities/i_object.h"

namespace Core::Systems {

/// The room's background listener and camera mover. It is an entity of its room, but
/// never one of the room's draggable objects: it has no touch collider and stays out of
/// the object tables.
class IOScrollingObject : public Enitites::IObject {
public:
    explicit IOScrollingObject(engine::Node& node);

    void Init() override;
    void OnRegistered() override {}
    void OnUnRegistered() override {}
    bool OnObstructInteractee(Enitites::IObject*) override { return false; }
};

}  // namespace Core::Systems
