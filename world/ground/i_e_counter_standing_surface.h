#pragma once

#include "world/ground/i_e_ground_surface.h"

namespace Core::Enitites {

/// A counter: a surface whose resting objects each get a slightly different depth, so that
/// several things on one counter never share a z and flicker.
class IECounterStandingSurface : public IEGroundSurface {
public:
    /// The depth jitter, added to localZ, drawn anew for every drop (both ends possible).
    static constexpr float MIN_Z_JITTER = -0.01f;
    static constexpr float MAX_Z_JITTER = 0.1f;

    explicit IECounterStandingSurface(engine::Node& node);

    void Init() override;
    bool OnHandleInteractee(IObject* interactee) override;
};

}  // namespace Core::Enitites
