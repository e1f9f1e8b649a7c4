#pragma once

#include "world/ground/i_e_ground.h"

namespace Restaurant {

/// The room's main floor: the floor rule, then it pulls a dropped object back inside the
/// room's width and above the bottom of the camera view.
class IEMainGround : public Core::Enitites::IEGround {
public:
    explicit IEMainGround(engine::Node& node);

    void Init() override;
    /// The floor rule, then a quick slide back inside the room's width and above the bottom
    /// of the camera view when the object sticks out. Always takes the object.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;

    float LeftLimit() const { return leftLimit; }
    float RightLimit() const { return rightLimit; }
    float BottomLimit() const { return bottomLimit; }

private:
    float leftLimit = 0.0f;
    float rightLimit = 0.0f;
    float bottomLimit = 0.0f;
};

}  // namespace Restaurant
