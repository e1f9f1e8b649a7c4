#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/affine_2d.h"
#include "platform/engine/core/running_set.h"
#include "platform/engine/drawing/draw_list.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

class Camera;
class Canvas;
class EngineCore;
class Node;
class SortingGroup;
class SpriteRenderer;

/// Builds the frame's DrawList from the scene: one pass per active camera by increasing
/// depth, then one pass for the screen overlay canvases.
///
/// A camera's pass holds the sprites it sees (between its clip planes and on its screen
/// rectangle), then the world-space canvases it sees. Sprites are drawn by sorting order,
/// then farther z first, then in scene order (roots and children in sibling order, a node
/// before its children). A SortingGroup sorts as one unit by its own order and its node's z,
/// its sprites sorted inside it by the same rules. Canvases draw by Canvas order, each one's
/// graphics in hierarchy order.
///
/// The sprites and groups come from their running sets. Their scene order (and the group
/// each one sorts in) is kept from frame to frame and worked out again, by one walk over
/// the live nodes, only when the tree has changed shape (EngineCore::HierarchyGeneration)
/// or a sprite or group has joined or left its set. A frame otherwise reads the orders and
/// depths of what it kept and sorts them starting from the last frame's order.
///
/// The builder keeps its buffers: a frame that draws what the last one drew allocates
/// nothing. Owned by whoever draws (a backend, a test); it must go before its engine.
class DrawListBuilder final : RunningSetObserver {
public:
    explicit DrawListBuilder(EngineCore& engine);
    ~DrawListBuilder();
    DrawListBuilder(const DrawListBuilder&) = delete;
    DrawListBuilder& operator=(const DrawListBuilder&) = delete;

    /// Builds the list of the current scene state; the reference stays valid until the
    /// next Build.
    const DrawList& Build();
    const DrawList& List() const { return list_; }

private:
    struct SortEntry {
        int32_t order = 0;
        float z = 0.0f;
        uint32_t sequence = 0;
        /// The group holding this entry; 0 for the top level.
        uint32_t group = 0;
        /// For a sorting group: the group id of its contents; 0 for a sprite.
        uint32_t contents = 0;
        const SpriteRenderer* sprite = nullptr;
    };

    /// A running sprite or sorting group in scene order: roots and children in sibling
    /// order, a node before its children, a node's group before its sprites, its sprites in
    /// component order. Kept across frames: a member that leaves its set, or a change to the
    /// tree, marks the whole list stale before any pointer in it can dangle.
    struct Ordered {
        const Node* node = nullptr;
        /// The sprite; null for a sorting group.
        const SpriteRenderer* sprite = nullptr;
        const SortingGroup* group = nullptr;
        /// The group holding it; 0 for the top level.
        uint32_t within = 0;
        /// For a sorting group: the group id of its contents.
        uint32_t contents = 0;
    };
    /// A member of the sprite or group set, by node, for the walk that puts them in order.
    struct Member {
        const Node* node = nullptr;
        const Component* component = nullptr;
        bool isGroup = false;
    };

    void OnJoin(Component& component) override;
    void OnLeave(Component& component) override;

    /// Puts the running sprites and groups in scene order again, when the tree or the sets
    /// have changed since the last time.
    void RefreshOrder();
    void Visit(const Node& node, uint32_t group);
    /// This frame's entries from the ordered list: orders and depths as they are now.
    void Collect();
    void SortEntries();
    /// The drawing order within a group: sorting order, farther z first, scene order.
    static bool Before(const SortEntry& a, const SortEntry& b);
    /// Puts the entries in last frame's order and lets an insertion sort move those that
    /// changed places. False when there is no last order, or too many moved.
    bool Resort();
    void BuildCameraPass(const Camera& camera);
    void EmitGroup(uint32_t group, int32_t topOrder, const Affine2& worldToScreen, const Camera& camera, const Rect& view);
    void EmitSprite(const SortEntry& entry, int32_t order, const Affine2& worldToScreen, const Rect& view);
    void EmitCanvas(const Canvas& canvas, const Affine2& toScreen, const Rect& view);
    void EmitGraphic(const UiPlacement& placed, const Canvas& canvas, const Affine2& toScreen, const Rect& view);
    /// Fills the quad of `item` from a rectangle in a space mapped to the screen by `toScreen`.
    /// False when it misses `view` or has no area.
    static bool PlaceQuad(DrawItem& item, const Rect& rect, const Affine2& toScreen, const Rect& view);
    /// For a quad that `inner` then `outer` keep upright: sets its centre and size from its
    /// edges mapped one space at a time and put on a 1/1024 pixel grid, so that two pictures
    /// sharing an edge in `inner`'s target space (wall tiles side by side) get the same
    /// screen edge to the last bit, and `center -+ size / 2` gives it back exactly.
    static void ShareEdges(DrawItem& item, const Rect& rect, const Affine2& outer, const Affine2& inner);
    int32_t TextureIndex(const std::string& path);
    int32_t FontIndex(const std::string& path);

    EngineCore& engine_;
    DrawList list_;
    std::unordered_map<std::string, int32_t> textureIndex_;
    std::unordered_map<std::string, int32_t> fontIndex_;
    std::vector<Member> members_;
    std::vector<Ordered> ordered_;
    uint64_t orderedGeneration_ = 0;
    bool orderStale_ = true;
    // This frame's group of each group's contents: itself, or the group around it when its
    // node has no usable depth.
    std::vector<uint32_t> groupOf_;
    std::vector<SortEntry> entries_;
    // Last frame's sorted order (by sequence), which the next sort starts from; empty after
    // the ordered list was made again. slotOf_[sequence] is the entry of an ordered member
    // this frame, NO_SLOT when it has none.
    std::vector<uint32_t> previous_;
    std::vector<uint32_t> slotOf_;
    std::vector<SortEntry> arranged_;
    // textureOf_[sequence] is the texture index an ordered sprite drew with, -1 before it
    // first drew; checked against its path each time.
    std::vector<int32_t> textureOf_;
    // groupStart_[g] is the first entry of group g after sorting; one extra end marker.
    std::vector<uint32_t> groupStart_;
    uint32_t groupCount_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
    std::vector<UiPlacement> placements_;
};

}  // namespace engine
