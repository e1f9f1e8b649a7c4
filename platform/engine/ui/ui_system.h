#pragma once

#include <vector>

#include "platform/engine/core/affine_2d.h"
#include "platform/engine/core/running_set.h"
#include "platform/engine/input/event_system.h"
#include "platform/engine/core/math.h"

namespace engine {

class Camera;
class Canvas;
class EngineCore;
class Graphic;
class Node;

/// One drawn user-interface element as laid out this moment: its graphic, its rectangle in
/// its own space and the map from that space to canvas units.
struct UiPlacement {
    Graphic* graphic = nullptr;
    Rect rect;
    Affine2 toCanvas;
};

/// The engine's user-interface layer: the enabled canvases, their layout, and the pointer
/// raycaster that gives the user interface a pointer before the scene behind it. Owned by
/// the Engine (Engine::Ui) and registered with its EventSystem, at priority 0, while any
/// canvas is enabled.
///
/// A pointer hits the topmost graphic under it that is a raycast target, taken in the
/// reverse of drawing order: screen overlay canvases from the highest sorting order down,
/// then, for each camera from the highest depth down whose pixel rect holds the pointer,
/// the world-space canvases that camera sees.
class UiSystem final : public PointerRaycaster, RunningSetObserver {
public:
    explicit UiSystem(EngineCore& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem() override;

    /// The enabled canvases on active nodes that are not beneath another canvas, in drawing
    /// order (sortingOrder, then the order they were made), into `out` (cleared first).
    void GetCanvases(std::vector<Canvas*>& out) const;

    /// The active, enabled graphics of a canvas in drawing order with their layout, into
    /// `out` (cleared first).
    static void Layout(const Canvas& canvas, std::vector<UiPlacement>& out);
    /// The map from a canvas's units to screen pixels; a world-space canvas through
    /// `camera`. False when there is none (a world-space canvas without a camera).
    static bool CanvasToScreen(const Canvas& canvas, const Camera* camera, Affine2& out);
    /// The map from world units to the camera's screen pixels; false for an empty view.
    static bool WorldToScreen(const Camera& camera, Affine2& out);
    /// The map from a node's local space to world units (x and y).
    static Affine2 NodeToWorld(const Node& node);

    /// True when the camera sees a world-space canvas (its node's z between its clip planes).
    static bool SeesCanvas(const Camera& camera, const Canvas& canvas);

    /// The topmost raycast-target graphic under a screen position, or null.
    Graphic* RaycastGraphic(Vector2 screenPosition);
    /// True when the topmost raycast-target graphic under the position is on `node` or
    /// beneath it: the pointer is over that control.
    bool IsOver(const Node& node, Vector2 screenPosition);
    /// PointerRaycaster: the node of RaycastGraphic.
    Node* RaycastPointer(Vector2 screenPosition) override;

private:
    void OnJoin(Component& canvas) override;
    void OnLeave(Component& canvas) override;
    static Graphic* HitIn(const Canvas& canvas, const Affine2& toScreen, Vector2 screenPosition,
                          std::vector<UiPlacement>& scratch);

    EngineCore& engine_;
    // Registered with the event system while any canvas runs.
    bool raycasting_ = false;
    // Scratch of the raycast, kept to avoid allocating per event.
    std::vector<Canvas*> canvasScratch_;
    std::vector<Camera*> cameraScratch_;
    std::vector<UiPlacement> placementScratch_;
};

}  // namespace engine
