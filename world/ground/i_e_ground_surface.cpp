#include "world/ground/i_e_ground_surface.h"

#include <optional>

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/library/lerp_function.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"

namespace Core::Enitites {

IEGroundSurface::IEGroundSurface(engine::Node& node) : IEntity(node) {}

void IEGroundSurface::Init() { id = ID::GROUNDSURFACE; }

void IEGroundSurface::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("localY", localY);
    visitor.Field("localZ", localZ);
}

bool IEGroundSurface::OnHandleInteractee(IObject* interactee) { return PlaceOnTop(interactee, localZ); }

bool IEGroundSurface::OnHandleInteracteeFromTop(IObject* interactee, engine::Vector3 /*raycastPoint*/) {
    return OnHandleInteractee(interactee);
}

bool IEGroundSurface::PlaceOnTop(IObject* interactee, float z) {
    if (!interactee || interactee->Bottom() < Bottom()) return false;
    interactee->SetParent(this);
    float top = Top();
    engine::Vector3 target = GetNode()->InverseTransformPoint(interactee->PositionAfterSettingBottom(top + localY));
    target.z = z;
    // Released across the top edge, it rises with the quick slide (MoveTo's own default);
    // released above it, it falls onto it with the ground hit.
    std::optional<Library::LerpFunction> motion;
    if (interactee->Bottom() >= top) motion = Library::LerpFunction::GetGroundHitFunction();
    interactee->MoveTo(target, motion, true);
    return true;
}

}  // namespace Core::Enitites
