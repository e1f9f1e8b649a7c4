/*
 * Checks a box's size and offset, turns them into world bounds, and reports changes to Physics2D.
 * The record number links the two sides: it is set on entering the index and is -1 outside it,
 * where changes go unreported. Bounds are computed afresh on each call, so nothing here has to be
 * refreshed when the node moves.
 */
#include "platform/engine/physics/box_collider.h"

#include <cmath>
#include <string>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/physics_2d.h"
#include "platform/engine/core/world_bounds.h"

namespace engine {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
std::string Describe(Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
}  // namespace

BoxCollider::BoxCollider(Node& node) : Component(node) {}

// Leaving its running set has taken the collider out of the index before it is destroyed;
// this covers a collider freed by its node without going through the engine.
BoxCollider::~BoxCollider() {
    if (physicsRecord_ >= 0) GetCore().System<Physics2D>().Unregister(*this);
}

void BoxCollider::SetSize(Vector2 value) {
    // The finite test is needed besides the sign tests, since NaN compares false with everything
    // and would pass them.
    if (!Finite(value) || value.x < 0.0f || value.y < 0.0f) {
        GetCore().GetLog().Warning("BoxCollider size must be finite and not negative: " + Describe(value),
                                     GetNode()->Name(), GetInstanceID());
        return;
    }
    // Setting the same value again returns early, which spares the index a needless update.
    if (size == value) return;
    size = value;
    Changed();
}

void BoxCollider::SetOffset(Vector2 value) {
    if (!Finite(value)) {
        GetCore().GetLog().Warning("BoxCollider offset must be finite: " + Describe(value), GetNode()->Name(),
                                     GetInstanceID());
        return;
    }
    if (offset == value) return;
    offset = value;
    Changed();
}

Rect BoxCollider::Bounds() const {
    // Size (4, 2) with offset (1, 0) gives half (2, 1) and a local box from (-1, -1) to (3, 1).
    const Vector2 half = size * 0.5f;
    return WorldBounds(*GetNode(), {offset - half, offset + half});
}

bool BoxCollider::OverlapPoint(Vector2 point) const { return Bounds().Contains(point); }

float BoxCollider::Depth() const { return GetNode()->Position().z; }

void BoxCollider::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    // Reads into a copy, so a refused size never reaches the member and the previous one stays.
    Vector2 read = size;
    visitor.Field("size", read);
    // The same rule as SetSize, refused at the field so that a document names it.
    if (Finite(read) && read.x >= 0.0f && read.y >= 0.0f) {
        size = read;
    } else {
        visitor.Refuse("size", "width and height must be finite and not negative, got " + Describe(read));
    }
    visitor.Field("offset", offset);
    Changed();
}

void BoxCollider::EnteredIndex(int32_t record) {
    physicsRecord_ = record;
    // Must stay paired with the removal in LeftIndex, or the node's count of watchers drifts.
    GetNode()->AddMoveWatcher();
}

void BoxCollider::LeftIndex() {
    physicsRecord_ = -1;
    GetNode()->RemoveMoveWatcher();
}

void BoxCollider::Changed() {
    if (physicsRecord_ >= 0) GetCore().System<Physics2D>().MarkDirty(*this);
}

}  // namespace engine
