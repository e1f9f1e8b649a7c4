/*
 * Answers point, overlap and ray queries by testing each entry of a packed vector in turn. A
 * handle names a slot, the slot holds the entry's place in the vector, and denseToSlot leads back,
 * so that a removal can repair the slot of the entry it moves. Visibility, the ray test and the
 * sort orders are ColliderTree's own. Overlap and ray queries share one mutable buffer although
 * they are const, so two threads must not run them on the same object at once.
 */
#include "platform/engine/physics/collider_scan.h"

#include <algorithm>
#include <cassert>

namespace engine {

ColliderScan::Proxy ColliderScan::Insert(const Entry& entry) {
    const uint32_t index = ColliderTree::AcquireSlot(slots, freeSlots);
    Slot& slot = slots[index];
    // Taken before the push, so the old size is the index the new entry is about to get.
    slot.dense = static_cast<uint32_t>(entries.size());
    entries.push_back(entry);
    denseToSlot.push_back(index);
    return Proxy{index, slot.generation};
}

void ColliderScan::Update(Proxy proxy, const Entry& entry) {
    assert(IsLive(proxy) && "Update of a stale collider proxy");
    if (!IsLive(proxy)) return;
    entries[slots[proxy.slot].dense] = entry;
}

void ColliderScan::Remove(Proxy proxy) {
    if (!IsLive(proxy)) return;
    Slot& slot = slots[proxy.slot];
    // The last entry fills the hole, which keeps the arrays packed without shifting. Removing
    // index 1 of 4 moves entry 3 to index 1 and sets its slot's dense to 1. When the removed entry
    // is itself the last, the copies change nothing and the pops do the work. References from Get
    // do not survive this.
    const uint32_t hole = slot.dense;
    const uint32_t last = static_cast<uint32_t>(entries.size() - 1);
    entries[hole] = entries[last];
    denseToSlot[hole] = denseToSlot[last];
    slots[denseToSlot[hole]].dense = hole;
    entries.pop_back();
    denseToSlot.pop_back();
    slot.live = false;
    freeSlots.push_back(proxy.slot);
}

const ColliderScan::Entry& ColliderScan::Get(Proxy proxy) const {
    assert(IsLive(proxy) && "Get of a stale collider proxy");
    return entries[slots[proxy.slot].dense];
}

bool ColliderScan::Contains(Proxy proxy) const { return IsLive(proxy); }

bool ColliderScan::IsLive(Proxy proxy) const {
    return !proxy.IsNone() && proxy.slot < slots.size() && slots[proxy.slot].live &&
           slots[proxy.slot].generation == proxy.generation;
}

void ColliderScan::QueryPoint(Vector2 p, uint32_t layerMask, std::vector<Hit>& out) const {
    out.clear();
    for (const Entry& e : entries) {
        if (ColliderTree::Visible(e, layerMask) && e.bounds.Contains(p)) {
            out.push_back(Hit{e.userId, e.z, 0.0f, Vector2{}});
        }
    }
    std::sort(out.begin(), out.end(), ColliderTree::DepthOrder);
}

int ColliderScan::QueryOverlap(const Rect& box, uint32_t layerMask, int32_t excludeUserId,
                               Hit* buffer, int capacity) const {
    if (capacity <= 0) return 0;
    scratch.clear();
    for (const Entry& e : entries) {
        if (ColliderTree::Visible(e, layerMask) && e.userId != excludeUserId &&
            e.bounds.Overlaps(box)) {
            scratch.push_back(Hit{e.userId, e.z, 0.0f, Vector2{}});
        }
    }
    // The capacity comes in only here; the loop above gathers each match first.
    return ColliderTree::WriteSorted(scratch, ColliderTree::DepthOrder, buffer, capacity);
}

int ColliderScan::RayCast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                          Hit* buffer, int capacity) const {
    if (capacity <= 0) return 0;
    Vector2 unit;
    // Without a positive distance and a usable direction the ray becomes a point test at the
    // origin. t then stays 0, so the hit point is the origin itself.
    const bool moving = distance > 0.0f && ColliderTree::NormalizeDirection(direction, unit);
    scratch.clear();
    for (const Entry& e : entries) {
        if (!ColliderTree::Visible(e, layerMask)) continue;
        float t = 0.0f;
        if (moving ? ColliderTree::SegmentHitsBox(e.bounds, origin, unit, distance, t)
                   : e.bounds.Contains(origin)) {
            scratch.push_back(Hit{e.userId, e.z, t, origin + unit * t});
        }
    }
    return ColliderTree::WriteSorted(scratch, ColliderTree::RayOrder, buffer, capacity);
}

}  // namespace engine
