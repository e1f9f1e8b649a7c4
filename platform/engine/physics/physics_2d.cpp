#include "platform/engine/physics/physics_2d.h"

#include <cassert>
#include <cmath>
#include <string>
#include <typeinfo>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace engine {

namespace {

uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < EngineCore::LAYER_COUNT ? (1u << static_cast<uint32_t>(layer)) : 0u;
}

bool FiniteRect(const Rect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

}  // namespace

Physics2D::Physics2D(EngineCore& engine) : engine_(engine) {
    engine_.Running<BoxCollider>().AddObserver(this);
    engine_.SetNodeMovedHook([](void* physics, Node& node) { static_cast<Physics2D*>(physics)->NodeMoved(node); }, this);
}

Physics2D::~Physics2D() {
    engine_.Running<BoxCollider>().RemoveObserver(this);
    engine_.SetNodeMovedHook(nullptr, nullptr);
    // The engine unloads its scenes first, so normally nothing is left; a collider that is
    // still indexed is let go so that it never reaches back into a destroyed index.
    for (Record& record : records_)
        if (record.collider) record.collider->LeftIndex();
}

// --- index upkeep ---------------------------------------------------------------------------

void Physics2D::OnJoin(Component& collider) { Register(static_cast<BoxCollider&>(collider)); }
void Physics2D::OnLeave(Component& collider) { Unregister(static_cast<BoxCollider&>(collider)); }

void Physics2D::Register(BoxCollider& collider) {
    if (collider.physicsRecord_ >= 0) return;
    uint32_t index;
    if (!freeRecords_.empty()) {
        index = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    records_[index] = Record{&collider, ColliderTree::Proxy{}, false};
    ++registeredCount_;
    collider.EnteredIndex(static_cast<int32_t>(index));
    // Inserted at the next query: a node is often placed right after it is made.
    MarkDirty(collider);
}

void Physics2D::Unregister(BoxCollider& collider) {
    const int32_t index = collider.physicsRecord_;
    if (index < 0) return;
    Record& record = records_[static_cast<size_t>(index)];
    assert(record.collider == &collider);
    tree_.Remove(record.proxy);
    // A stale entry for this record in dirty_ is skipped by Refit, since the flag is clear.
    record = Record{};
    freeRecords_.push_back(static_cast<uint32_t>(index));
    --registeredCount_;
    collider.LeftIndex();
}

void Physics2D::MarkDirty(BoxCollider& collider) {
    const int32_t index = collider.physicsRecord_;
    if (index < 0) return;
    Record& record = records_[static_cast<size_t>(index)];
    if (record.dirty) return;
    record.dirty = true;
    dirty_.push_back(static_cast<uint32_t>(index));
}

void Physics2D::NodeMoved(Node& node) {
    const size_t count = node.ComponentCount();
    // BoxCollider is final, so its exact type is the test: cheaper than a cast per component.
    for (size_t i = 0; i < count; ++i) {
        Component* component = node.ComponentAt(i);
        if (component && typeid(*component) == typeid(BoxCollider)) MarkDirty(*static_cast<BoxCollider*>(component));
    }
}

void Physics2D::Refit(int32_t keepPending) {
    bool kept = false;
    // Index loop: a warning sink may not touch physics, but keep the walk robust anyway.
    for (size_t i = 0; i < dirty_.size(); ++i) {
        if (static_cast<int32_t>(dirty_[i]) == keepPending) {
            kept = true;
            continue;
        }
        Record& record = records_[dirty_[i]];
        if (!record.dirty || !record.collider) continue;
        record.dirty = false;
        BoxCollider& collider = *record.collider;
        ColliderTree::Entry entry;
        entry.bounds = collider.Bounds();
        entry.z = collider.Depth();
        entry.layerBits = LayerBit(collider.GetNode()->Layer());
        entry.userId = collider.GetInstanceID();
        if (!FiniteRect(entry.bounds) || !std::isfinite(entry.z)) {
            // Kept registered but out of the tree until its transform or box is sound again.
            tree_.Remove(record.proxy);
            record.proxy = ColliderTree::Proxy{};
            engine_.GetLog().Warning("BoxCollider left out of the queries: its world box or z is not finite",
                                     collider.GetNode()->Name(), collider.GetInstanceID());
            continue;
        }
        if (record.proxy.IsNone())
            record.proxy = tree_.Insert(entry);
        else
            tree_.Update(record.proxy, entry);
    }
    dirty_.clear();
    if (kept) dirty_.push_back(static_cast<uint32_t>(keepPending));
}

BoxCollider* Physics2D::ColliderOf(int32_t userId) const {
    // Only colliders are entered, under their own instance ids, and they leave the tree
    // before they are destroyed.
    return static_cast<BoxCollider*>(Object::Find(userId));
}

// --- queries --------------------------------------------------------------------------------

BoxCollider* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    Refit();
    tree_.QueryPoint(point, layerMask, hits_);
    return hits_.empty() ? nullptr : ColliderOf(hits_.front().userId);
}

int Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask, std::vector<BoxCollider*>& out) {
    out.clear();
    Refit();
    tree_.QueryPoint(point, layerMask, hits_);
    for (const ColliderTree::Hit& hit : hits_) out.push_back(ColliderOf(hit.userId));
    return static_cast<int>(out.size());
}

int Physics2D::Overlap(const BoxCollider& collider, uint32_t layerMask, BoxCollider** buffer, int capacity) {
    const int32_t index = collider.physicsRecord_;
    if (capacity <= 0 || !buffer || index < 0) return 0;
    const Record& record = records_[static_cast<size_t>(index)];
    // The query never reports its own collider, so a held object that moves and asks every
    // frame is not re-inserted each time: its entry waits for a query that can see it, and
    // this one tests the box it has now. A box that cannot be indexed goes the usual way,
    // which leaves it out with a warning.
    Rect box;
    bool ownEntryWaits = false;
    if (record.dirty) {
        box = collider.Bounds();
        ownEntryWaits = FiniteRect(box) && std::isfinite(collider.Depth());
    }
    if (ownEntryWaits) {
        Refit(index);
    } else {
        Refit();
        if (record.proxy.IsNone()) return 0;
        box = tree_.Get(record.proxy).bounds;
    }
    hits_.resize(static_cast<size_t>(capacity));
    const int count = tree_.QueryOverlap(box, layerMask, collider.GetInstanceID(), hits_.data(), capacity);
    for (int i = 0; i < count; ++i) buffer[i] = ColliderOf(hits_[static_cast<size_t>(i)].userId);
    return count;
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, RaycastHit* buffer,
                       int capacity) {
    if (capacity <= 0 || !buffer) return 0;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance)) {
        engine_.GetLog().Warning("Raycast refused: origin must be finite and distance a number");
        return 0;
    }
    Refit();
    // Box2D's tree builds the segment's box as origin + distance * direction, which an
    // infinite distance turns into NaN on an axis the ray does not move along.
    if (distance > MAX_RAY_DISTANCE) distance = MAX_RAY_DISTANCE;
    hits_.resize(static_cast<size_t>(capacity));
    const int count = tree_.RayCast(origin, direction, distance, layerMask, hits_.data(), capacity);
    for (int i = 0; i < count; ++i) {
        const ColliderTree::Hit& hit = hits_[static_cast<size_t>(i)];
        buffer[i] = RaycastHit{ColliderOf(hit.userId), hit.point, hit.distance};
    }
    return count;
}

}  // namespace engine
