#include "world/ground/i_e_main_ground.h"

#include <algorithm>

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/entities/layer.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/physics_2d.h"
#include "world/walls/i_e_wall.h"

namespace Restaurant {

IEMainGround::IEMainGround(engine::Node& node) : IEGround(node) {}

void IEMainGround::Init() {
    IEGround::Init();
    entityLayers = GetEngine().LayerMask({Core::Enitites::Layer::INTERACTABLE_8});
    auto* room = GetISystem();
    if (!room) return;
    bool hasRoomTop = false;
    if (auto* roomBox = room->GetNode()->GetComponent<engine::BoxCollider>()) {
        engine::Rect bounds = roomBox->Bounds();
        leftLimit = bounds.min.x;
        rightLimit = bounds.max.x;
        topLimit = bounds.max.y;
        hasRoomTop = true;
    } else {
        GetEngine().GetLog().Error("Room node has no box collider for the main ground's limits",
                                   room->GetNode()->Name());
    }
    if (auto* camera = room->Camera()) {
        const float cameraY = camera->GetNode()->Position().y;
        bottomLimit = cameraY - camera->orthographicSize;
        const float viewTop = cameraY + camera->orthographicSize;
        topLimit = hasRoomTop ? std::min(topLimit, viewTop) : viewTop;
    }
}

bool IEMainGround::OnHandleInteractee(Core::Enitites::IObject* interactee) {
    if (!interactee) return false;
    // The depth rule; the sides are the room's and the view's, below.
    TakeInPlace(interactee);

    float left = leftLimit;
    float right = rightLimit;
    // The camera scrolls across the room, so only what a child let go is held to the part
    // in sight: an authored prop settling at start may stand where the view is not yet.
    // The view at the release is the one to use: while a finger was held off the window's
    // side the view scrolled that way, and it may go on easing that way, never back.
    if (auto* room = GetISystem(); room && interactee->HasBeenHeld()) {
        if (auto* camera = room->Camera()) {
            const float halfWidth = camera->ViewSize().x * 0.5f;
            const float cameraX = camera->GetNode()->Position().x;
            if (halfWidth > 0.0f) {
                left = std::max(left, cameraX - halfWidth);
                right = std::min(right, cameraX + halfWidth);
            }
        }
    }

    const float releasedBottom = interactee->Bottom();
    float restBottom = releasedBottom;
    // Flags rather than a zero target as "no correction": a corrected coordinate may well be 0.
    bool moved = false;
    if (interactee->Top() > topLimit) {
        restBottom = releasedBottom - (interactee->Top() - topLimit);
        moved = true;
    }
    // After the top: an object taller than the view rests on the bottom edge.
    if (restBottom < bottomLimit) {
        restBottom = bottomLimit;
        moved = true;
    }
    engine::Vector3 target = moved ? interactee->PositionAfterSettingBottom(restBottom) : interactee->Position();
    // Shifted by its box, which need not be centred on its node (a turned key's lies to
    // one side of its pivot).
    if (interactee->Left() < left) {
        target.x += left - interactee->Left();
        moved = true;
    } else if (interactee->Right() > right) {
        target.x -= interactee->Right() - right;
        moved = true;
    }
    if (!moved) return true;
    if (Core::Enitites::IEWall* wall = WallBehind(interactee, {target.x, restBottom})) {
        // Back in the room but in the air: from there the wall lets it fall.
        interactee->Position(target);
        return wall->OnHandleInteractee(interactee);
    }
    interactee->MoveTo({target.x, target.y, GetZOrder(restBottom)}, std::nullopt, false);
    return true;
}

Core::Enitites::IEWall* IEMainGround::WallBehind(Core::Enitites::IObject* interactee, engine::Vector2 point) {
    auto* room = GetISystem();
    if (!room || !interactee->onReleaseFilter.IsMatch(Core::ID::WALL)) return nullptr;
    GetEngine().Physics().OverlapPointAll(point, entityLayers, boxesAtPoint);
    for (engine::BoxCollider* box : boxesAtPoint) {
        auto* wall = dynamic_cast<Core::Enitites::IEWall*>(room->GetIEntityByInstanceId(box->GetInstanceID()));
        // A wall takes what rests at or above its own bottom; below it the floor holds it.
        if (wall && wall->id == Core::ID::WALL && point.y >= wall->Bottom()) return wall;
    }
    return nullptr;
}

}  // namespace Restaurant
