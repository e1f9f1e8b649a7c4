/*
 * Narrows a ground surface to two kinds of object: the release handler checks the type identifier,
 * then hands placement to the inherited PlaceOnTop.
 */
#include "police_station/surfaces/i_e_mid_surface.h"

#include "framework/entities/i_object.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

IEMidSurface::IEMidSurface(engine::Node& node) : IEGroundSurface(node) {}

void IEMidSurface::Init() { id = IDS::MIDSURFACE; }

bool IEMidSurface::OnHandleInteractee(Core::Enitites::IObject* interactee) {
    // The null test comes first, so `id` is read only from a real object.
    if (!interactee || (interactee->id != IDS::BOOK && interactee->id != IDS::MIDBREADTH)) return false;
    return PlaceOnTop(interactee, localZ);
}

}  // namespace ZirevuVuririz
