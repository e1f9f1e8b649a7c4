#pragma once

#include <vector>

#include "framework/entities/i_object.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Node;
}

namespace Core::Systems {
class InteractiveSystem;
class IRoomKeeper;
}  // namespace Core::Systems

namespace Core::Enitites {

/// A fixed object in a room that makes another room current and carries objects along
/// (parcels), dropping them near a spawn point in that room. Scene controls, such as an
/// arrow button, call Switch; a doorway (IEDoorway) sends what is let go in it as a parcel.
/// Its type identifier is whatever the scene gives it.
class IOSceneSwitch : public IObject {
public:
    /// Parcels arrive up to this far left of the spawn point, in whole units, never right
    /// of it; and up to this far above or below it.
    static constexpr int PARCEL_MAX_LEFT = 2;
    static constexpr float PARCEL_MAX_VERTICAL = 2.0f;

    explicit IOSceneSwitch(engine::Node& node);

    // --- scene data -------------------------------------------------------------------
    /// The room that becomes current ("targetScene").
    engine::Ref<Systems::InteractiveSystem> targetScene;
    /// Where parcels arrive, in the target room ("spawnPoint").
    engine::Ref<engine::Node> spawnPoint;

    /// Static: it never follows a finger and ignores its release.
    void Init() override;
    /// Queues `parcel` for the next Switch.
    void SendParcel(IObject* parcel);
    /// Makes the target room current through the room keeper, then moves each queued
    /// parcel there, near the spawn point, and lets it fall onto whatever takes it.
    void Switch();

    /// True while a Switch is handing its parcels to the target room.
    static bool IsDelivering() { return deliveries > 0; }
    /// The parcels queued, oldest first.
    const std::vector<engine::Ref<IObject>>& Parcels() const { return parcels; }

    void Fields(engine::FieldVisitor& visitor) override;

private:
    /// Every active entity on `node` or below joins the room found above it.
    static void SetISystemRecursisvely(engine::Node* node);
    Systems::IRoomKeeper* RoomKeeper() const;

    std::vector<engine::Ref<IObject>> parcels;
    /// Switches delivering parcels just now (the game runs on one thread).
    static inline int deliveries = 0;
};

}  // namespace Core::Enitites
