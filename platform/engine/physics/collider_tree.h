#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <box2d/b2_dynamic_tree.h>

#include "platform/engine/core/math.h"

namespace engine {

/// The index of axis-aligned collider boxes behind the 2D queries, on Box2D's dynamic AABB
/// tree. The tree holds fattened boxes (so that a box that moves a little is not re-inserted);
/// every query tests the real box exactly, and results come out in a fixed order that does not
/// depend on the shape of the tree:
/// - point and overlap hits by increasing z (nearest the camera first), ties by user id;
/// - ray hits by increasing distance along the ray, ties by user id.
///
/// Queries allocate nothing once their scratch storage has grown to the largest result seen.
/// Single-threaded.
class ColliderTree {
public:
    /// One box in the index.
    struct Entry {
        /// World-space box; min must not exceed max on either axis.
        Rect bounds;
        /// Layers the box belongs to, one bit per layer; a query sees it when a bit is in its mask.
        uint32_t layerBits = 1u;
        /// Depth; smaller is nearer the camera. Must be finite.
        float z = 0.0f;
        /// Id reported in hits: the collider's engine instance id.
        int32_t userId = 0;
        /// Disabled boxes stay indexed but no query reports them.
        bool enabled = true;
    };

    /// One query result.
    struct Hit {
        /// User id of the box that was hit.
        int32_t userId = 0;
        /// Depth of that box.
        float z = 0.0f;
        /// Ray queries: distance from the origin to the first point on the box (0 when the
        /// origin is inside). Point and overlap queries: 0.
        float distance = 0.0f;
        /// Ray queries: the point where the ray meets the box (the origin when inside).
        /// Point and overlap queries: (0, 0).
        Vector2 point;
    };

    /// Handle to an entry. Zero generation means none; a handle goes stale when its entry is
    /// removed, even if the slot is later reused.
    struct Proxy {
        uint32_t slot = 0;
        uint32_t generation = 0;

        constexpr bool IsNone() const { return generation == 0; }
        constexpr bool operator==(const Proxy&) const = default;
    };

    ColliderTree() = default;
    ColliderTree(const ColliderTree&) = delete;
    ColliderTree& operator=(const ColliderTree&) = delete;

    /// Adds a box; returns its handle.
    Proxy Insert(const Entry& entry);
    /// Replaces an entry. The tree is touched only when the box changed, and then only if it
    /// left its fattened box.
    void Update(Proxy proxy, const Entry& entry);
    /// Removes an entry; its handle goes stale. A stale or none handle is ignored.
    void Remove(Proxy proxy);
    /// The entry of a live handle (asserted).
    const Entry& Get(Proxy proxy) const;
    /// True when the handle names a live entry.
    bool Contains(Proxy proxy) const;
    /// Number of live entries.
    size_t Size() const { return liveCount; }

    /// Every enabled box in the mask that contains `p` (edges included), into `out` (cleared
    /// first), by increasing z, ties by user id.
    void QueryPoint(Vector2 p, uint32_t layerMask, std::vector<Hit>& out) const;

    /// Every enabled box in the mask, other than `excludeUserId`, whose interior overlaps
    /// `box` (boxes that only touch do not), by increasing z, ties by user id. Writes the first
    /// `capacity` of them into `buffer`; returns how many were written.
    int QueryOverlap(const Rect& box, uint32_t layerMask, int32_t excludeUserId, Hit* buffer,
                     int capacity) const;

    /// The first `capacity` enabled boxes in the mask met by the segment from `origin` along
    /// `direction` (any length; normalised here) for `distance` units, nearest first, ties by
    /// user id. A box containing the origin is hit at distance 0; touching an edge is a hit.
    /// A zero direction or a distance <= 0 reports only the boxes containing the origin.
    /// Returns how many were written.
    int RayCast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, Hit* buffer,
                int capacity) const;

    // Exact tests and orders shared with ColliderScan, so both report the same answers.

    /// True when the entry is one a query with this mask may report.
    static bool Visible(const Entry& entry, uint32_t layerMask) {
        return entry.enabled && (entry.layerBits & layerMask) != 0;
    }
    /// Point and overlap order: z, then user id.
    static bool DepthOrder(const Hit& a, const Hit& b) {
        if (a.z != b.z) return a.z < b.z;
        return a.userId < b.userId;
    }
    /// Ray order: distance, then user id.
    static bool RayOrder(const Hit& a, const Hit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.userId < b.userId;
    }
    /// Slab test of the segment origin + unitDirection * t, 0 <= t <= maxDistance, against a
    /// box. On a hit, sets `outDistance` to the smallest such t on the box and returns true.
    static bool SegmentHitsBox(const Rect& box, Vector2 origin, Vector2 unitDirection,
                               float maxDistance, float& outDistance);
    /// Turns a caller's direction into a unit one; false when it has no length (or is not finite).
    static bool NormalizeDirection(Vector2 direction, Vector2& outUnit);

private:
    // ColliderScan shares WriteSorted, so that both cut and order results the same way.
    friend class ColliderScan;

    struct Slot {
        Entry entry;
        int32_t treeProxy = b2_nullNode;
        uint32_t generation = 0;
        bool live = false;
    };

    // Callbacks Box2D's tree calls for each leaf whose fat box meets the query.
    struct PointCallback;
    struct OverlapCallback;
    struct RayCallback;

    // Sorts the hits so that the first `capacity` are the smallest in `order`, copies those out;
    // returns how many were copied.
    template <typename Order>
    static int WriteSorted(std::vector<Hit>& hits, Order order, Hit* buffer, int capacity);
    // Takes a free slot or appends one, marks it live and gives it a fresh generation
    // (never 0, so that a default Proxy is none); returns its index.
    template <typename SlotType>
    static uint32_t AcquireSlot(std::vector<SlotType>& slots, std::vector<uint32_t>& freeSlots);

    bool IsLive(Proxy proxy) const;
    int OriginOnly(Vector2 origin, uint32_t layerMask, Hit* buffer, int capacity) const;

    b2DynamicTree tree;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;
    mutable std::vector<Hit> scratch;
};

template <typename Order>
int ColliderTree::WriteSorted(std::vector<Hit>& hits, Order order, Hit* buffer, int capacity) {
    const size_t count = std::min(hits.size(), static_cast<size_t>(capacity));
    if (count < hits.size()) {
        std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), hits.end(),
                          order);
    } else {
        std::sort(hits.begin(), hits.end(), order);
    }
    std::copy(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), buffer);
    return static_cast<int>(count);
}

template <typename SlotType>
uint32_t ColliderTree::AcquireSlot(std::vector<SlotType>& slots, std::vector<uint32_t>& freeSlots) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    SlotType& slot = slots[index];
    slot.live = true;
    if (++slot.generation == 0) slot.generation = 1;
    return index;
}

}  // namespace engine
