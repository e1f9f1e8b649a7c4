#pragma once

#include "world/ground/i_e_ground_surface.h"

namespace ZirevuVuririz {

/// A mid-height shelf or counter top that only glasses, bottles, other mid-breadth props
/// and books stand on. It places them as any surface does; everything else, characters
/// included, is refused and goes on to whatever is behind it.
class IEMidSurface : public Core::Enitites::IEGroundSurface {
public:
    explicit IEMidSurface(engine::Node& node);

    /// Type MIDSURFACE. The surface's own Init is not run: the kind is all it sets.
    void Init() override;
    /// Surface placement for types MIDBREADTH and BOOK; false for any other kind.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;
};

}  // namespace ZirevuVuririz
