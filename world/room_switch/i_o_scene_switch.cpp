/*
 * Changes the current room and moves queued objects into it. SendParcel collects references;
 * Switch asks the running room keeper to change rooms, then empties the queue, placing and
 * releasing each parcel in turn. The static delivery counter spans that loop, so a doorway can
 * tell an arriving parcel from one a finger let go.
 */
#include "world/room_switch/i_o_scene_switch.h"

#include "framework/stub.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"
#include "platform/engine/engine.h"
#include "world/room_switch/i_room_keeper.h"

namespace Core::Enitites {

IOSceneSwitch::IOSceneSwitch(engine::Node& node) : IObject(node) {}

void IOSceneSwitch::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("targetScene", targetScene);
    visitor.Field("spawnPoint", spawnPoint);
}

void IOSceneSwitch::Init() {
    isStatic = true;
    parcels.clear();
}

void IOSceneSwitch::SendParcel(IObject* parcel) {
    if (parcel) parcels.emplace_back(parcel);
}

Systems::IRoomKeeper* IOSceneSwitch::RoomKeeper() const {
    // The first non-null keeper wins.
    for (engine::Component* member : GetCore().Running<Systems::IRoomKeeper>().Members())
        if (member) return static_cast<Systems::IRoomKeeper*>(member);
    return nullptr;
}

void IOSceneSwitch::Switch() {
    engine::Engine& engine = GetEngine();
    Systems::InteractiveSystem* target = targetScene.Get();
    // Returns before the queue is touched, so parcels stay queued for a later Switch.
    if (!target) {
        engine.GetLog().Error("Room switch has no target room", GetNode()->Name(), GetNode()->GetInstanceID());
        return;
    }
    Stub::LogEvent(Stub::EVENT_SWITCH_SCENE, {Stub::KEY_SCENE, target->GetNode()->Name()});
    if (Systems::IRoomKeeper* keeper = RoomKeeper())
        keeper->SetCurrentRoom(target);
    else
        engine.GetLog().Error("Room switch finds no scene manager to change the room", GetNode()->Name(),
                              GetNode()->GetInstanceID());

    // The queue is taken whole first: a parcel's release may queue the next trip.
    std::vector<engine::Ref<IObject>> travelling;
    travelling.swap(parcels);
    engine::Node* spawn = spawnPoint.Get();
    // Without a spawn point, parcels gather around the target room's own node.
    const engine::Vector3 at = spawn ? spawn->Position() : target->GetNode()->Position();
    engine::Random& random = engine.GetRandom();
    // A counter and not a flag, because a release may start another Switch: the count goes 1, 2,
    // 1, and the outer delivery still reads as running.
    ++deliveries;
    for (const engine::Ref<IObject>& ref : travelling) {
        IObject* parcel = ref.Get();
        // A parcel destroyed while queued is skipped.
        if (!parcel) continue;
        // A holder that still lists the parcel lets go of it first.
        if (parcel->Parent()) parcel->SetParent(nullptr);
        parcel->GetNode()->SetParent(target->GetNode(), true);
        // The upper bound of the integer range is excluded, so dx is -2, -1 or 0.
        const float dx = static_cast<float>(random.Range(-PARCEL_MAX_LEFT, 1));
        const float dy = random.Range(-PARCEL_MAX_VERTICAL, PARCEL_MAX_VERTICAL);
        parcel->Position({at.x + dx, at.y + dy, 0.0f});
        // Comes after re-parenting, since each entity looks for its room above itself, and before
        // OnReleased, so that the release is handled in the new room.
        SetISystemRecursisvely(parcel->GetNode());
        parcel->OnReleased();
    }
    --deliveries;
}

void IOSceneSwitch::SetISystemRecursisvely(engine::Node* node) {
    std::vector<IEntity*> entities;
    node->GetComponentsInChildren(entities, false);
    for (IEntity* entity : entities) entity->SetISystem();
}

}  // namespace Core::Enitites
