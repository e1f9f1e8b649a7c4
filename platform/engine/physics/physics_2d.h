#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/physics/collider_tree.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/running_set.h"

namespace engine {

class BoxCollider;
class EngineCore;
class Node;

/// One hit of a ray query. The collider pointer is valid for the current frame only; keep
/// a Ref<BoxCollider> to hold on to it longer.
struct RaycastHit {
    /// The collider that was hit.
    BoxCollider* collider = nullptr;
    /// Where the ray meets the collider's box (the origin when the origin is inside).
    Vector2 point;
    /// Distance from the origin to `point`; 0 for a box that contains the origin.
    float distance = 0.0f;
};

/// The 2D queries over box colliders. Owned by the Engine (Engine::Physics).
///
/// Every box collider that is enabled and on a node active in the hierarchy is in the index,
/// with its node's layer and its node's world z. Colliders whose node moved are only marked;
/// the index is brought up to date at the start of the next query, so idle colliders cost
/// nothing per frame and a collider that moves many times between two queries is re-fitted
/// once. An overlap query does not re-fit its own collider (it cannot see itself): a held
/// object that moves and asks every frame is re-fitted by the next query that could see it.
///
/// Orders are fixed and do not depend on the history of the index:
/// - point and overlap queries report by increasing z (nearest the camera first), ties by the
///   collider's instance id;
/// - ray queries report by increasing distance, ties by instance id.
///
/// Layer masks: bit i selects layer i (Engine::LayerMask, Engine::NameToLayer).
/// Queries allocate nothing once their scratch storage has grown to the largest result seen.
class Physics2D final : RunningSetObserver {
public:
    /// Mask that selects every layer.
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    /// Ray lengths beyond this are cut to it; pass INFINITY for "unlimited".
    static constexpr float MAX_RAY_DISTANCE = 1.0e6f;

    explicit Physics2D(EngineCore& engine);
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;
    ~Physics2D();

    // --- queries --------------------------------------------------------------------
    /// The nearest collider (smallest z) in the mask whose box contains `point` (edges
    /// included), or null.
    BoxCollider* OverlapPoint(Vector2 point, uint32_t layerMask = ALL_LAYERS);
    /// Every collider in the mask whose box contains `point`, into `out` (cleared first), by
    /// increasing z; returns how many.
    int OverlapPointAll(Vector2 point, uint32_t layerMask, std::vector<BoxCollider*>& out);
    /// Every other collider in the mask whose box overlaps the box of `collider` (boxes that
    /// only touch do not), by increasing z. Writes the first `capacity` into `buffer` and
    /// returns how many were written. A collider that is disabled or on an inactive node
    /// overlaps nothing (0).
    int Overlap(const BoxCollider& collider, uint32_t layerMask, BoxCollider** buffer, int capacity);
    /// The first `capacity` colliders in the mask met by the segment from `origin` along
    /// `direction` (normalised here) for `distance` units, nearest first. A box containing the
    /// origin is hit at distance 0. A zero direction or a distance <= 0 reports only the boxes
    /// containing the origin. Returns how many hits were written.
    int Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, RaycastHit* buffer,
                int capacity);

    // --- index upkeep -----------------------------------------------------------------
    /// Told by a node whose transform or layer changed while it carries indexed colliders.
    void NodeMoved(Node& node);
    /// Told by a collider whose box changed; it is re-fitted at the next query.
    void MarkDirty(BoxCollider& collider);
    /// Takes a collider out of the index at once; for one freed outside the lifecycle.
    void Unregister(BoxCollider& collider);
    /// Number of colliders in the index (enabled and active).
    size_t ColliderCount() const { return registeredCount_; }
    /// Colliders marked as moved and not yet re-fitted.
    size_t PendingRefitCount() const { return dirty_.size(); }

private:
    // One indexed collider. The record lives exactly between the collider's OnEnable and
    // OnDisable, which always precede its destruction, so the pointer never dangles.
    struct Record {
        BoxCollider* collider = nullptr;
        ColliderTree::Proxy proxy;
        bool dirty = false;
    };

    // Colliders enter the index as they join the running set of BoxCollider, and leave it
    // with the set.
    void OnJoin(Component& collider) override;
    void OnLeave(Component& collider) override;
    void Register(BoxCollider& collider);
    /// Brings every marked collider's entry up to date, except record `keepPending`, which
    /// stays marked (an overlap query's own collider, which that query cannot see).
    void Refit(int32_t keepPending = -1);
    BoxCollider* ColliderOf(int32_t userId) const;

    EngineCore& engine_;
    ColliderTree tree_;
    std::vector<Record> records_;
    std::vector<uint32_t> freeRecords_;
    std::vector<uint32_t> dirty_;
    size_t registeredCount_ = 0;
    std::vector<ColliderTree::Hit> hits_;
};

}  // namespace engine
