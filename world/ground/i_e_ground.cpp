#include "world/ground/i_e_ground.h"

#include "framework/core/id.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/fields.h"
#include "platform/engine/node.h"

namespace Core::Enitites {

IEGround::IEGround(engine::Node& node) : IEGroundSurface(node) {}

void IEGround::Fields(engine::FieldVisitor& visitor) {
    IEGroundSurface::Fields(visitor);
    visitor.Field("width", width);
    visitor.Field("height", height);
    visitor.Field("depth", depth);
}

void IEGround::Init() {
    id = ID::GROUND;
    if (depth <= 0.0f) depth = Top() - Bottom();
    startZ = GetNode()->Position().z - depth;
    if (auto* box = MainCollider()) {
        box->SetSize({width, height});
        box->SetOffset({0.0f, 0.0f});
    }
}

float IEGround::GetZOrder(float bottom) { return startZ + depth * (bottom - Bottom()) / height; }

}  // namespace Core::Enitites
