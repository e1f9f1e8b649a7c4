/*
 * Reuses the chair's seating for small things, replacing the chair's setup with its own identifier
 * and receiver list.
 */
#include "police_station/surfaces/i_o_very_short_surface.h"

#include "police_station/ids.h"

namespace ZirevuVuririz {

IOVeryShortSurface::IOVeryShortSurface(engine::Node& node) : IOChair(node) {}

void IOVeryShortSurface::Init() {
    id = IDS::VERYSHORTSURFACE;
    // These are the kinds the slot itself may be released onto, not a list of what it seats.
    onReleaseFilter.AddInteractors({IDS::MIDBREADTH, IDS::MIDLENGHT, IDS::SHORTBREADTH, IDS::SHORTLENGHT, IDS::SIMPLE});
}

}  // namespace ZirevuVuririz
