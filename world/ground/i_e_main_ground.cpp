#include "world/ground/i_e_main_ground.h"

#include "framework/systems/interactive_system.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"

namespace Restaurant {

IEMainGround::IEMainGround(engine::Node& node) : IEGround(node) {}

void IEMainGround::Init() {
    IEGround::Init();
    auto* room = GetISystem();
    if (!room) return;
    if (auto* roomBox = room->GetNode()->GetComponent<engine::BoxCollider>()) {
        engine::Rect bounds = roomBox->Bounds();
        leftLimit = bounds.min.x;
        rightLimit = bounds.max.x;
    } else {
        GetEngine().GetLog().Error("Room node has no box collider for the main ground's limits",
                                   room->GetNode()->Name());
    }
    if (auto* camera = room->Camera())
        bottomLimit = camera->GetNode()->Position().y - camera->orthographicSize;
}

}  // namespace Restaurant
