#include "world/ground/i_e_main_ground.h"

#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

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

bool IEMainGround::OnHandleInteractee(Core::Enitites::IObject* interactee) {
    if (!interactee) return false;
    IEGround::OnHandleInteractee(interactee);
    const float releasedBottom = interactee->Bottom();
    engine::Vector3 current = interactee->Position();
    engine::Vector3 target = current;
    // Flags rather than a zero target as "no correction": a corrected coordinate may well be 0.
    bool lifted = false;
    bool shifted = false;
    if (releasedBottom < bottomLimit) {
        target = interactee->PositionAfterSettingBottom(bottomLimit);
        lifted = true;
    }
    if (interactee->Left() < leftLimit) {
        target.x = leftLimit + interactee->Width() * 0.5f;
        shifted = true;
    } else if (interactee->Right() > rightLimit) {
        target.x = rightLimit - interactee->Width() * 0.5f;
        shifted = true;
    }
    if (lifted || shifted) interactee->MoveTo({target.x, target.y, GetZOrder(releasedBottom)}, std::nullopt, false);
    return true;
}

}  // namespace Restaurant
