#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/physics/collider_tree.h"
#include "platform/engine/core/math.h"

namespace engine {

/// The collider index done as a plain linear scan over a packed vector: the same entries,
/// handles, queries and orders as ColliderTree. It is the baseline of the collider
/// benchmarks and the reference the tree is checked against in tests.
class ColliderScan {
public:
    using Entry = ColliderTree::Entry;
    using Hit = ColliderTree::Hit;
    using Proxy = ColliderTree::Proxy;

    /// Adds a box; returns its handle.
    Proxy Insert(const Entry& entry);
    /// Replaces an entry.
    void Update(Proxy proxy, const Entry& entry);
    /// Removes an entry; its handle goes stale. A stale or none handle is ignored.
    void Remove(Proxy proxy);
    /// The entry of a live handle (asserted).
    const Entry& Get(Proxy proxy) const;
    /// True when the handle names a live entry.
    bool Contains(Proxy proxy) const;
    /// Number of live entries.
    size_t Size() const { return entries.size(); }

    /// See ColliderTree::QueryPoint.
    void QueryPoint(Vector2 p, uint32_t layerMask, std::vector<Hit>& out) const;
    /// See ColliderTree::QueryOverlap.
    int QueryOverlap(const Rect& box, uint32_t layerMask, int32_t excludeUserId, Hit* buffer,
                     int capacity) const;
    /// See ColliderTree::RayCast.
    int RayCast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, Hit* buffer,
                int capacity) const;

private:
    struct Slot {
        uint32_t dense = 0;
        uint32_t generation = 0;
        bool live = false;
    };

    bool IsLive(Proxy proxy) const;

    // Live entries packed for the scan; denseToSlot[i] is the slot of entries[i].
    std::vector<Entry> entries;
    std::vector<uint32_t> denseToSlot;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    mutable std::vector<Hit> scratch;
};

}  // namespace engine
