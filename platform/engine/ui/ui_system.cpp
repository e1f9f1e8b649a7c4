/*
 * Lays out canvases and finds the graphic under a pointer. Layout walks a canvas's node tree into
 * a flat list in drawing order, each entry with its rectangle and its map to canvas units. A
 * raycast walks canvases and those lists backwards, so the first hit is the topmost, and tests the
 * pointer in each graphic's own space. Layout is computed anew for each canvas tested, so nothing
 * goes stale between events; only the scratch vectors are kept.
 */
#include "platform/engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

namespace {

bool CanvasOrder(const Canvas* a, const Canvas* b) {
    // Equal sorting orders fall back to the instance ID, since std::sort does not keep the order
    // of equal elements.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->GetInstanceID() < b->GetInstanceID();
}

// Depth first, a node's own graphics before its children's: a child is drawn over its parent, and
// a later sibling over an earlier one with all beneath it.
void LayoutNode(const Node& node, const Rect& rect, const Affine2& toCanvas, std::vector<UiPlacement>& out) {
    const size_t components = node.ComponentCount();
    for (size_t i = 0; i < components; ++i) {
        auto* graphic = dynamic_cast<Graphic*>(node.ComponentAt(i));
        if (graphic && graphic->IsActiveAndEnabled() && !graphic->IsDestroyRequested())
            out.push_back({graphic, rect, toCanvas});
    }
    const size_t children = node.ChildCount();
    for (size_t i = 0; i < children; ++i) {
        const Node& child = *node.Child(i);
        // Skips the whole subtree, not just this node.
        if (!child.ActiveInHierarchy()) continue;
        Rect childRect;
        Affine2 childToCanvas;
        RectTransform::Place(child, rect, toCanvas, childRect, childToCanvas);
        LayoutNode(child, childRect, childToCanvas, out);
    }
}

}  // namespace

UiSystem::UiSystem(EngineCore& engine) : engine_(engine) { engine_.Running<Canvas>().AddObserver(this); }

UiSystem::~UiSystem() {
    engine_.Running<Canvas>().RemoveObserver(this);
    if (raycasting_) engine_.System<EventSystem>().RemoveRaycaster(this);
}

// The raycaster is registered only while there is a canvas, so that a scene without a user
// interface pays nothing per pointer.
void UiSystem::OnJoin(Component& /*canvas*/) {
    if (raycasting_) return;
    engine_.System<EventSystem>().AddRaycaster(this, 0);
    raycasting_ = true;
}

void UiSystem::OnLeave(Component& /*canvas*/) {
    // Other canvases may still be running; only when none is left does the raycaster go.
    if (!raycasting_ || engine_.Running<Canvas>().Count() > 0) return;
    engine_.System<EventSystem>().RemoveRaycaster(this);
    raycasting_ = false;
}

void UiSystem::GetCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // A canvas beneath another is left out, as the walk from its root canvas already reaches its
    // graphics.
    for (Component* c : engine_.Running<Canvas>().Members())
        if (auto* canvas = static_cast<Canvas*>(c); canvas && Canvas::RootOf(*canvas->GetNode()) == canvas)
            out.push_back(canvas);
    // Few canvases, and their order may change at any time: sort on each read.
    std::sort(out.begin(), out.end(), CanvasOrder);
}

void UiSystem::Layout(const Canvas& canvas, std::vector<UiPlacement>& out) {
    out.clear();
    LayoutNode(*canvas.GetNode(), canvas.CanvasRect(), Affine2{}, out);
}

bool UiSystem::WorldToScreen(const Camera& camera, Affine2& out) {
    // Written as negated comparisons so that NaN fails them too.
    if (!(camera.Aspect() > 0.0f) || !(camera.orthographicSize > 0.0f) || !std::isfinite(camera.orthographicSize))
        return false;
    const float z = camera.GetNode()->Position().z;
    // An affine map is fixed by where the origin and the two unit points land. If the origin lands
    // at (100, 50) and (1, 0) at (120, 50), one world unit along x is 20 pixels.
    out = Affine2::FromBasis(camera.WorldToScreenPoint({0.0f, 0.0f, z}).XY(), camera.WorldToScreenPoint({1.0f, 0.0f, z}).XY(),
                             camera.WorldToScreenPoint({0.0f, 1.0f, z}).XY());
    return true;
}

bool UiSystem::CanvasToScreen(const Canvas& canvas, const Camera* camera, Affine2& out) {
    // An overlay needs no camera, so null is fine here: with a scale factor of 2, canvas point
    // (10, 5) is pixel (20, 10).
    if (canvas.IsOverlay()) {
        const float scale = canvas.ScaleFactor();
        out = Affine2::Scale({scale, scale});
        return true;
    }
    Affine2 worldToScreen;
    if (!camera || !WorldToScreen(*camera, worldToScreen)) return false;
    // The right-hand map applies first: canvas node to world, then world to screen.
    out = worldToScreen * NodeToWorld(*canvas.GetNode());
    return true;
}

Affine2 UiSystem::NodeToWorld(const Node& node) {
    return Affine2::FromBasis(node.TransformPoint({0.0f, 0.0f, 0.0f}).XY(), node.TransformPoint({1.0f, 0.0f, 0.0f}).XY(),
                              node.TransformPoint({0.0f, 1.0f, 0.0f}).XY());
}

bool UiSystem::SeesCanvas(const Camera& camera, const Canvas& canvas) {
    return camera.SeesDepth(canvas.GetNode()->Position().z - camera.GetNode()->Position().z);
}

Graphic* UiSystem::HitIn(const Canvas& canvas, const Affine2& toScreen, Vector2 screenPosition,
                         std::vector<UiPlacement>& scratch) {
    Layout(canvas, scratch);
    // The decrement inside the test lets the unsigned index reach 0 and stop without wrapping.
    for (size_t i = scratch.size(); i-- > 0;) {
        const UiPlacement& placed = scratch[i];
        if (!placed.graphic->raycastTarget) continue;
        Affine2 fromScreen;
        // A map without an inverse, such as one from a zero scale, covers no area to hit.
        if (!(toScreen * placed.toCanvas).Inverse(fromScreen)) continue;
        // Taking the pointer into the graphic's space keeps the test a plain rectangle check even
        // when the node is rotated.
        if (placed.rect.Contains(fromScreen.Apply(screenPosition))) return placed.graphic;
    }
    return nullptr;
}

Graphic* UiSystem::RaycastGraphic(Vector2 screenPosition) {
    GetCanvases(canvasScratch_);
    for (size_t i = canvasScratch_.size(); i-- > 0;) {
        const Canvas& canvas = *canvasScratch_[i];
        if (!canvas.IsOverlay()) continue;
        Affine2 toScreen;
        // The result can be ignored, as an overlay canvas always has a map.
        CanvasToScreen(canvas, nullptr, toScreen);
        if (Graphic* hit = HitIn(canvas, toScreen, screenPosition, placementScratch_)) return hit;
    }
    Camera::AllActive(engine_, cameraScratch_);
    for (size_t c = cameraScratch_.size(); c-- > 0;) {
        const Camera& camera = *cameraScratch_[c];
        // A camera takes the pointer only inside its own part of the screen; where views overlap,
        // a miss in one falls through to the next.
        if (!camera.PixelRect().Contains(screenPosition)) continue;
        for (size_t i = canvasScratch_.size(); i-- > 0;) {
            const Canvas& canvas = *canvasScratch_[i];
            Affine2 toScreen;
            if (canvas.IsOverlay() || !SeesCanvas(camera, canvas) || !CanvasToScreen(canvas, &camera, toScreen)) continue;
            if (Graphic* hit = HitIn(canvas, toScreen, screenPosition, placementScratch_)) return hit;
        }
    }
    return nullptr;
}

bool UiSystem::IsOver(const Node& node, Vector2 screenPosition) {
    const Graphic* hit = RaycastGraphic(screenPosition);
    // A press on a label inside a button counts as over the button, while an unrelated graphic
    // covering it does not.
    return hit && hit->GetNode()->IsChildOf(&node);
}

Node* UiSystem::RaycastPointer(Vector2 screenPosition) {
    Graphic* hit = RaycastGraphic(screenPosition);
    return hit ? hit->GetNode() : nullptr;
}

}  // namespace engine
