/*
 * Rests a dropped object on the counter through PlaceOnTop, varying only its local depth.
 */
#include "world/ground/i_e_counter_standing_surface.h"

#include "framework/core/id.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/random.h"

namespace Core::Enitites {

IECounterStandingSurface::IECounterStandingSurface(engine::Node& node) : IEGroundSurface(node) {}

void IECounterStandingSurface::Init() { id = ID::COUNTER_SURFACE; }

bool IECounterStandingSurface::OnHandleInteractee(IObject* interactee) {
    // Drawn before PlaceOnTop can refuse, so a refused drop uses up a draw too.
    return PlaceOnTop(interactee, localZ + GetEngine().GetRandom().Range(MIN_Z_JITTER, MAX_Z_JITTER));
}

}  // namespace Core::Enitites
