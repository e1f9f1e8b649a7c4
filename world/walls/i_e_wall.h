#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "framework/entities/i_entity.h"
#include "framework/library/lerp_function.h"
#include "platform/engine/physics/physics_2d.h"

namespace Core::Enitites {

class IObject;

/// The upright back of a room, between the floor and the ceiling. Nothing let go in the
/// air in front of it stays floating: it goes straight down onto the first surface below
/// that takes it, or else to the wall's foot.
class IEWall : public IEntity {
public:
    /// At most this many boxes under a dropped object are considered, nearest first.
    static constexpr int RAYCAST_HIT_CAPACITY = 10;

    explicit IEWall(engine::Node& node);

    /// Width of the wall's box from Init on.
    float width = 50.0f;
    /// Height of the wall's box from Init on.
    float height = 50.0f;
    /// How far in front of the wall's node (in z) an object dropped to its foot stands.
    float depth = 50.0f;

    void Init() override;
    /// Takes every object whose bottom is at or above the wall's bottom edge and sends it
    /// down; refuses one lower than that, which stands in front of the floor instead.
    bool OnHandleInteractee(IObject* interactee) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// Brings an object whose box reaches past the room's ends back inside, then casts a
    /// ray straight down from its pivot against the entities' boxes and
    /// offers the object, nearest first, to each surface hit whose kind its filter lists
    /// (floors never); the first that accepts takes it. With none, the object drops to the
    /// wall's foot at the wall's z less `depth`. Always true.
    virtual bool HandleGroundBelow(IObject* interactee);

    /// The ground-hit motion, made at Init for walls that place objects themselves.
    std::optional<Library::LerpFunction> lerpFunction;
    /// The layers the downward ray looks at: the entities' own, "Layer_8".
    uint32_t filter2D = 0;

private:
    std::array<engine::RaycastHit, RAYCAST_HIT_CAPACITY> raycastHits{};
};

}  // namespace Core::Enitites
