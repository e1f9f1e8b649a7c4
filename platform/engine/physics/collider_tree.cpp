/*
 * Indexes boxes in a Box2D dynamic tree and answers point, overlap and ray queries from it. Each
 * leaf carries a slot number, and the slot holds the exact entry, while the tree works with a
 * fattened box. The tree therefore only proposes candidates: the callbacks test each one against
 * its exact bounds and the layer mask before it becomes a hit. Overlap and ray queries share one
 * mutable buffer although they are const, so two threads must not run them on the same object at
 * once.
 */
#include "platform/engine/physics/collider_tree.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {

b2AABB ToAabb(const Rect& r) {
    b2AABB aabb;
    aabb.lowerBound.Set(r.min.x, r.min.y);
    aabb.upperBound.Set(r.max.x, r.max.y);
    return aabb;
}

// Called only from asserts, so a build without them would otherwise warn that it is unused.
[[maybe_unused]] bool ValidEntry(const ColliderTree::Entry& entry) {
    return entry.bounds.min.x <= entry.bounds.max.x && entry.bounds.min.y <= entry.bounds.max.y &&
           std::isfinite(entry.bounds.min.x) && std::isfinite(entry.bounds.min.y) &&
           std::isfinite(entry.bounds.max.x) && std::isfinite(entry.bounds.max.y) &&
           std::isfinite(entry.z);
}

// The number itself is stored in the pointer's bits and is not an address. An index stays valid
// when the slots vector grows and moves its elements, which a pointer to a slot would not.
void* SlotToUserData(uint32_t slot) { return reinterpret_cast<void*>(static_cast<uintptr_t>(slot)); }

uint32_t UserDataToSlot(void* data) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)); }

}  // namespace

bool ColliderTree::SegmentHitsBox(const Rect& box, Vector2 origin, Vector2 unitDirection,
                                  float maxDistance, float& outDistance) {
    if (box.Contains(origin)) {
        outDistance = 0.0f;
        return true;
    }
    // Narrows the range of distances at which the ray is inside both slabs. From (0, 1) along (1,
    // 0) with maximum 10, a box from (4, 0) to (6, 2) gives enter 4 and exit 6 on x; y is parallel
    // and inside, so the result is 4. With maximum 3 the exit stays 3, below 4, and the box is
    // missed. Starting enter at 0 rejects boxes behind the origin, whose exit is negative.
    float enter = 0.0f;
    float exit = maxDistance;
    const float o[2] = {origin.x, origin.y};
    const float d[2] = {unitDirection.x, unitDirection.y};
    const float lo[2] = {box.min.x, box.min.y};
    const float hi[2] = {box.max.x, box.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0f) {
            // Parallel to this slab: inside it for the whole segment or never.
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        const float inv = 1.0f / d[axis];
        float t1 = (lo[axis] - o[axis]) * inv;
        float t2 = (hi[axis] - o[axis]) * inv;
        // A negative direction meets the high side first, so the two distances arrive in reverse.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    outDistance = enter;
    return true;
}

bool ColliderTree::NormalizeDirection(Vector2 direction, Vector2& outUnit) {
    const float length = direction.Length();
    // Written as a negation so that a NaN length is refused too. On failure outUnit is left
    // untouched.
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    outUnit = direction / length;
    return true;
}

// --- Entries ---------------------------------------------------------------------------------

ColliderTree::Proxy ColliderTree::Insert(const Entry& entry) {
    assert(ValidEntry(entry) && "collider box must be finite with min <= max");
    const uint32_t index = AcquireSlot(slots, freeSlots);
    Slot& slot = slots[index];
    slot.entry = entry;
    // The tree copies the box into its leaf, so later changes of bounds must go through MoveProxy.
    slot.treeProxy = tree.CreateProxy(ToAabb(entry.bounds), SlotToUserData(index));
    ++liveCount;
    return Proxy{index, slot.generation};
}

void ColliderTree::Update(Proxy proxy, const Entry& entry) {
    assert(IsLive(proxy) && "Update of a stale collider proxy");
    assert(ValidEntry(entry) && "collider box must be finite with min <= max");
    if (!IsLive(proxy)) return;
    Slot& slot = slots[proxy.slot];
    const Rect& old = slot.entry.bounds;
    // Must be worked out before the assignment below, because old refers to the entry being
    // overwritten. A change of z or user id alone needs no tree work, as the callbacks read those
    // from the slot.
    const bool moved = old.min != entry.bounds.min || old.max != entry.bounds.max;
    slot.entry = entry;
    if (moved) {
        // Zero displacement: no prediction, but the tree keeps the fat box while the new box
        // still fits inside it.
        tree.MoveProxy(slot.treeProxy, ToAabb(entry.bounds), b2Vec2(0.0f, 0.0f));
    }
}

void ColliderTree::Remove(Proxy proxy) {
    if (!IsLive(proxy)) return;
    Slot& slot = slots[proxy.slot];
    // The leaf goes before the slot is offered for reuse, so no leaf is left pointing at a slot
    // that another entry may take. Once live is false, existing handles to it fail IsLive.
    tree.DestroyProxy(slot.treeProxy);
    slot.treeProxy = b2_nullNode;
    slot.live = false;
    freeSlots.push_back(proxy.slot);
    --liveCount;
}

const ColliderTree::Entry& ColliderTree::Get(Proxy proxy) const {
    assert(IsLive(proxy) && "Get of a stale collider proxy");
    return slots[proxy.slot].entry;
}

bool ColliderTree::Contains(Proxy proxy) const { return IsLive(proxy); }

bool ColliderTree::IsLive(Proxy proxy) const {
    // The range check has to come before the slot is indexed. The generation tells a handle to an
    // earlier occupant from one to the present entry.
    return !proxy.IsNone() && proxy.slot < slots.size() && slots[proxy.slot].live &&
           slots[proxy.slot].generation == proxy.generation;
}

// --- Queries ---------------------------------------------------------------------------------

struct ColliderTree::PointCallback {
    const ColliderTree* self;
    Vector2 p;
    uint32_t mask;
    std::vector<Hit>* out;

    bool QueryCallback(int32 treeProxy) {
        const Entry& e = self->slots[UserDataToSlot(self->tree.GetUserData(treeProxy))].entry;
        if (Visible(e, mask) && e.bounds.Contains(p)) {
            out->push_back(Hit{e.userId, e.z, 0.0f, Vector2{}});
        }
        // Returning false would end the tree query early and lose the remaining candidates.
        return true;
    }
};

struct ColliderTree::OverlapCallback {
    const ColliderTree* self;
    Rect box;
    uint32_t mask;
    int32_t exclude;
    std::vector<Hit>* out;

    bool QueryCallback(int32 treeProxy) {
        const Entry& e = self->slots[UserDataToSlot(self->tree.GetUserData(treeProxy))].entry;
        if (Visible(e, mask) && e.userId != exclude && e.bounds.Overlaps(box)) {
            out->push_back(Hit{e.userId, e.z, 0.0f, Vector2{}});
        }
        return true;
    }
};

// Keeps the best `capacity` hits in a max-heap (worst on top). Once the heap is full the
// segment is clipped to the worst kept distance, so the tree stops visiting boxes farther
// away. Boxes at exactly that distance are still visited, because fat boxes reach past
// their real box, and the tie is settled by user id.
struct ColliderTree::RayCallback {
    const ColliderTree* self;
    Vector2 origin;
    Vector2 unit;
    float distance;
    uint32_t mask;
    size_t capacity;
    std::vector<Hit>* heap;

    // Box2D reads the result as follows: negative skips this box and leaves the segment alone,
    // zero ends the cast, and a positive value becomes the new maximum fraction. The distance
    // member keeps the full length, so a box beyond the clipped segment can still pass the box
    // test, but it then loses the comparison with the worst kept hit.
    float RayCastCallback(const b2RayCastInput&, int32 treeProxy) {
        const Entry& e = self->slots[UserDataToSlot(self->tree.GetUserData(treeProxy))].entry;
        float t;
        if (!Visible(e, mask) || !SegmentHitsBox(e.bounds, origin, unit, distance, t)) return -1.0f;
        const Hit hit{e.userId, e.z, t, origin + unit * t};
        if (heap->size() < capacity) {
            heap->push_back(hit);
            std::push_heap(heap->begin(), heap->end(), RayOrder);
        } else if (RayOrder(hit, heap->front())) {
            // Moves the worst hit to the back, where the new one overwrites it. With capacity 2
            // and hits at 3 and 7, a hit at 5 replaces 7, and the segment is clipped to 5.
            std::pop_heap(heap->begin(), heap->end(), RayOrder);
            heap->back() = hit;
            std::push_heap(heap->begin(), heap->end(), RayOrder);
        } else {
            return -1.0f;
        }
        // While there is room any hit counts, however far, so the segment must not shrink yet.
        if (heap->size() < capacity) return -1.0f;
        // 0 would end the cast, yet other boxes may contain the origin with smaller ids.
        return std::max(heap->front().distance, std::numeric_limits<float>::min());
    }
};

void ColliderTree::QueryPoint(Vector2 p, uint32_t layerMask, std::vector<Hit>& out) const {
    out.clear();
    PointCallback callback{this, p, layerMask, &out};
    b2AABB aabb;
    // A box of zero size at the point; the tree returns the leaves whose fat box touches it.
    aabb.lowerBound.Set(p.x, p.y);
    aabb.upperBound.Set(p.x, p.y);
    tree.Query(&callback, aabb);
    std::sort(out.begin(), out.end(), DepthOrder);
}

int ColliderTree::QueryOverlap(const Rect& box, uint32_t layerMask, int32_t excludeUserId,
                               Hit* buffer, int capacity) const {
    if (capacity <= 0) return 0;
    scratch.clear();
    OverlapCallback callback{this, box, layerMask, excludeUserId, &scratch};
    tree.Query(&callback, ToAabb(box));
    return WriteSorted(scratch, DepthOrder, buffer, capacity);
}

int ColliderTree::RayCast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                          Hit* buffer, int capacity) const {
    // Beyond saving work, this keeps the callback from reading the front of an empty heap, which a
    // capacity of 0 would cause.
    if (capacity <= 0) return 0;
    Vector2 unit;
    if (!(distance > 0.0f) || !NormalizeDirection(direction, unit)) {
        return OriginOnly(origin, layerMask, buffer, capacity);
    }
    scratch.clear();
    RayCallback callback{this, origin, unit, distance, layerMask, static_cast<size_t>(capacity),
                         &scratch};
    // A unit segment with the distance as its fraction, so that fractions are distances and a
    // tiny distance cannot collapse the segment to a point.
    b2RayCastInput input;
    input.p1.Set(origin.x, origin.y);
    input.p2.Set(origin.x + unit.x, origin.y + unit.y);
    // With a distance of 50 the segment is 1 unit long and the fraction runs to 50, so the
    // callback can return a plain distance as the new limit.
    input.maxFraction = distance;
    tree.RayCast(&callback, input);
    // Turns the heap into ascending order, best hit first. It never holds more than capacity hits,
    // so the copy fits the buffer.
    std::sort_heap(scratch.begin(), scratch.end(), RayOrder);
    std::copy(scratch.begin(), scratch.end(), buffer);
    return static_cast<int>(scratch.size());
}

int ColliderTree::OriginOnly(Vector2 origin, uint32_t layerMask, Hit* buffer, int capacity) const {
    QueryPoint(origin, layerMask, scratch);
    // QueryPoint leaves the hit point at its default, so it is filled in here; the distance is
    // already 0, as for a ray that starts inside a box.
    for (Hit& hit : scratch) hit.point = origin;
    return WriteSorted(scratch, RayOrder, buffer, capacity);
}

}  // namespace engine
