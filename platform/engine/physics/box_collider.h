#pragma once

#include <cstdint>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

/// A box on its node for the 2D queries (Physics2D) and the pointer events.
///
/// The box is `size` wide and high around `offset` in the node's local space. Colliders are
/// axis-aligned in world space: the box that the queries test is the world-space bounding
/// box of the transformed local box, so a rotated node's collider grows to the axis-aligned
/// box around its rotated corners. Its depth is the node's world z.
///
/// It is in the query index while it is enabled and its node is active in the hierarchy.
class BoxCollider final : public Component {
public:
    explicit BoxCollider(Node& node);
    ~BoxCollider() override;

    // --- authored fields ------------------------------------------------------------
    /// Local size of the box ("size"); (1, 1) by default.
    Vector2 Size() const { return size; }
    /// Sets the size; a negative or non-finite size is refused with a Warning line.
    void SetSize(Vector2 value);
    /// Local centre of the box relative to the node ("offset").
    Vector2 Offset() const { return offset; }
    /// Sets the offset; a non-finite offset is refused with a Warning line.
    void SetOffset(Vector2 value);

    // --- geometry -------------------------------------------------------------------
    /// The world-space axis-aligned bounds of the transformed box. Computed from the node's
    /// current transform whether or not the collider is enabled.
    Rect Bounds() const;
    /// True when the world point lies inside Bounds(), edges included.
    bool OverlapPoint(Vector2 point) const;
    /// Depth used by the queries: the node's world z.
    float Depth() const;

    /// True while the collider is in the query index (enabled and active).
    bool IsIndexed() const { return physicsRecord_ >= 0; }

    void Fields(FieldVisitor& visitor) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
    RunningSetKey JoinsRunningSet() const override { return RunningSetKeyOf<BoxCollider>(); }

private:
    friend class Physics2D;

    void Changed();
    // Called by Physics2D as the collider enters and leaves the index; the node's collider
    // count makes its transform and layer changes reach Physics2D::NodeMoved.
    void EnteredIndex(int32_t record);
    void LeftIndex();

    Vector2 size{1.0f, 1.0f};
    Vector2 offset;

    // Index of this collider's record in Physics2D; -1 while not indexed.
    int32_t physicsRecord_ = -1;
};

}  // namespace engine
