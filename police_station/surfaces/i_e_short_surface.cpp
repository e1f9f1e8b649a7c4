/*
 * A plain ground surface under another type identifier, which is what receiver lists match.
 */
#include "police_station/surfaces/i_e_short_surface.h"

#include "police_station/ids.h"

namespace ZirevuVuririz {

IEShortSurface::IEShortSurface(engine::Node& node) : IEGroundSurface(node) {}

void IEShortSurface::Init() {
    IEGroundSurface::Init();
    // Set after the base Init so that this value is the one that stays.
    id = IDS::SHORTSURFACE;
}

}  // namespace ZirevuVuririz
