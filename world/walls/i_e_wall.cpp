#include "world/walls/i_e_wall.h"

#include <cmath>

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/entities/layer.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/ground/room_ends.h"

namespace Core::Enitites {

IEWall::IEWall(engine::Node& node) : IEntity(node) {}

void IEWall::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("width", width);
    visitor.Field("height", height);
    visitor.Field("depth", depth);
}

void IEWall::Init() {
    id = ID::WALL;
    if (auto* box = MainCollider()) {
        box->SetSize({width, height});
        box->SetOffset({0.0f, 0.0f});
    }
    lerpFunction = Library::LerpFunction::GetGroundHitFunction();
    filter2D = GetEngine().LayerMask({Layer::INTERACTABLE_8});
}

bool IEWall::OnHandleInteractee(IObject* interactee) {
    if (!interactee || interactee->Bottom() < Bottom()) return false;
    return HandleGroundBelow(interactee);
}

bool IEWall::HandleGroundBelow(IObject* interactee) {
    // The wall sends things straight down; one let go by a finger at the room's very end
    // would come to rest partly past it, so it first comes back inside, as the main floor
    // brings back what it takes.
    if (const float shift = ShiftIntoRoom(*this, *interactee); shift != 0.0f) {
        engine::Vector3 at = interactee->Position();
        at.x += shift;
        interactee->Position(at);
    }
    const engine::Vector2 origin = interactee->Position().XY();
    const int count = GetEngine().Physics().Raycast(origin, {0.0f, -1.0f}, INFINITY, filter2D, raycastHits.data(),
                                                    RAYCAST_HIT_CAPACITY);
    Systems::InteractiveSystem* room = GetISystem();
    for (int i = 0; room && i < count; ++i) {
        // The hit's collider is only valid until something moves; its id is read first.
        const engine::RaycastHit& hit = raycastHits[static_cast<size_t>(i)];
        if (!hit.collider) continue;
        IEntity* entity = room->GetIEntityByInstanceId(hit.collider->GetInstanceID());
        if (!entity || entity->id == ID::GROUND || !interactee->onReleaseFilter.IsMatch(entity->id)) continue;
        auto* surface = dynamic_cast<IEGroundSurface*>(entity);
        if (!surface) continue;
        if (surface->OnHandleInteracteeFromTop(interactee, {hit.point.x, hit.point.y, 0.0f})) return true;
    }
    interactee->DropTo(Bottom(), GetNode()->Position().z - depth);
    return true;
}

}  // namespace Core::Enitites
