/*
 * Carries two authored values for a row of seats and does nothing more than expose them to the
 * field visitor, after the base component's own.
 */
#include "police_station/surfaces/chair_line.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/box_collider.h"

namespace ZirevuVuririz {

ChairLine::ChairLine(engine::Node& node) : engine::Component(node) {}

void ChairLine::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("boxCollider", boxCollider);
    visitor.Field("restingLine", restingLine);
}

}  // namespace ZirevuVuririz
