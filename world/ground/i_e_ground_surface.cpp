#include "world/ground/i_e_ground_surface.h"

#include "framework/core/id.h"
#include "platform/engine/fields.h"

namespace Core::Enitites {

IEGroundSurface::IEGroundSurface(engine::Node& node) : IEntity(node) {}

void IEGroundSurface::Init() { id = ID::GROUNDSURFACE; }

void IEGroundSurface::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("localY", localY);
    visitor.Field("localZ", localZ);
}

}  // namespace Core::Enitites
