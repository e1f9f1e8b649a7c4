#pragma once

#include "world/ground/i_e_ground_surface.h"

namespace ZirevuVuririz {

/// A low surface (a bench seat, a stool top) for the short props, folders and cookies that
/// list it. It places what it takes exactly as a plain surface does; only its kind differs.
class IEShortSurface : public Core::Enitites::IEGroundSurface {
public:
    explicit IEShortSurface(engine::Node& node);

    /// The surface's own Init, then type SHORTSURFACE.
    void Init() override;
};

}  // namespace ZirevuVuririz
