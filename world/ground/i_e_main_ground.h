#pragma once

#include <vector>

#include "world/ground/i_e_ground.h"

namespace engine {
class BoxCollider;
}
namespace Core::Enitites {
class IEWall;
}

namespace Restaurant {

/// The room's main floor: the floor rule, then it pulls a dropped object back inside the
/// room and the camera's view, so that nothing let go anywhere ends out of sight.
class IEMainGround : public Core::Enitites::IEGround {
public:
    explicit IEMainGround(engine::Node& node);

    void Init() override;
    /// The floor rule, then one quick slide back inside the limits when the object sticks
    /// out: down under the top limit, up onto the bottom limit (which wins for an object
    /// taller than the view), in from the left or the right (the left wins for one wider
    /// than the room). An object a pointer has held is also kept inside the camera's view
    /// as it is at the release; one never held (an authored prop settling before the first
    /// frame) may stand anywhere across the room. The depth is the one of the bottom where
    /// the object comes to rest. An object brought back in that then hangs in the air in
    /// front of a wall (one its filter lets it go to) is handed to that wall from there, so
    /// it falls onto the surface below or to the wall's foot. Always takes the object.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;

    float LeftLimit() const { return leftLimit; }
    float RightLimit() const { return rightLimit; }
    float BottomLimit() const { return bottomLimit; }
    float TopLimit() const { return topLimit; }

private:
    /// The wall of this room whose box holds `point` and that would take the object there.
    Core::Enitites::IEWall* WallBehind(Core::Enitites::IObject* interactee, engine::Vector2 point);

    /// The room's sides, from its box.
    float leftLimit = 0.0f;
    float rightLimit = 0.0f;
    /// The bottom edge of the camera's view.
    float bottomLimit = 0.0f;
    /// The lower of the room's top and the top edge of the camera's view.
    float topLimit = 0.0f;
    /// The entity layer's mask and the point query's reused buffer, for WallBehind.
    uint32_t entityLayers = 0;
    std::vector<engine::BoxCollider*> boxesAtPoint;
};

}  // namespace Restaurant
