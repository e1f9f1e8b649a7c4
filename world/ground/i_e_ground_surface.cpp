#include "world/ground/i_e_ground_surface.h"

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/library/lerp_function.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/node.h"

namespace Core::Enitites {

namespace {
/// The quick slide's progress per frame, in frame times.
constexpr float QUICK_SLIDE_SPEED = 5.0f;
}  // namespace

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
    Library::LerpFunction motion =
        interactee->Bottom() < top
            ? Library::LerpFunction::GetLerpFunction(&Library::Easing::Linear,
                                                     QUICK_SLIDE_SPEED * GetEngine().Time().deltaTime, std::nullopt)
            : Library::LerpFunction::GetGroundHitFunction();
    interactee->MoveTo(target, motion, true);
    return true;
}

}  // namespace Core::Enitites
