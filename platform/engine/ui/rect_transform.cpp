/*
 * Computes where a node's rectangle lies in its own space, in canvas units and in screen pixels.
 * GetRect, ToCanvas, CanvasRect and ScreenRect go through Placement, which finds the root canvas
 * and has PlaceUnder climb to it, then apply Place at each level on the way back down. Nothing is
 * cached, so each query sees the current fields and costs more the deeper the node is.
 */
#include "platform/engine/ui/rect_transform.h"

#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

namespace {

// The rectangle and map to canvas units of any node at or below `canvas`'s node.
void PlaceUnder(const Canvas& canvas, const Node& node, Rect& rect, Affine2& toCanvas) {
    // The canvas's node is the base of the layout: its map is the identity, so its own rotation
    // and scale stay out of canvas units. The parent test keeps the recursion from dereferencing
    // null.
    if (&node == canvas.GetNode() || !node.Parent()) {
        rect = canvas.CanvasRect();
        toCanvas = {};
        return;
    }
    Rect parentRect;
    Affine2 parentToCanvas;
    PlaceUnder(canvas, *node.Parent(), parentRect, parentToCanvas);
    RectTransform::Place(node, parentRect, parentToCanvas, rect, toCanvas);
}

}  // namespace

RectTransform::RectTransform(Node& node) : Component(node) {}

RectTransform* RectTransform::GetOrAdd(Node& node) {
    if (RectTransform* own = node.GetComponent<RectTransform>()) return own;
    return node.AddComponent<RectTransform>();
}

Rect RectTransform::RectIn(Vector2 parentSize) const {
    const Vector2 size{parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                       parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // A parent 200 wide with anchors 0 and 1, sizeDelta.x -20 and pivot 0.5 gives a width of 180,
    // from -90 to 90. The size is not clamped, so a sizeDelta more negative than the anchor space
    // puts min above max.
    return {{-pivot.x * size.x, -pivot.y * size.y}, {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y}};
}

Vector2 RectTransform::PivotIn(const Rect& parentRect) const {
    const Vector2 size = parentRect.Size();
    // The anchor point the pivot refers to: as far between the two anchors as the pivot is
    // across the rectangle.
    const Vector2 anchor{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                         anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    // For a parent from -100 to 100 with both anchors 0 and anchoredPosition.x 10, the pivot lands
    // at -90.
    return {parentRect.min.x + size.x * anchor.x + anchoredPosition.x,
            parentRect.min.y + size.y * anchor.y + anchoredPosition.y};
}

void RectTransform::Place(const Node& child, const Rect& parentRect, const Affine2& parentToCanvas, Rect& rect,
                          Affine2& toCanvas) {
    const Vector3 scale = child.LocalScale();
    const Affine2 turn = Affine2::Rotation(child.LocalRotation()) * Affine2::Scale({scale.x, scale.y});
    if (const RectTransform* own = child.GetComponent<RectTransform>()) {
        rect = own->RectIn(parentRect.Size());
        // The rightmost map applies first: scaling and turning happen while the pivot is at the
        // origin, and only then is it moved into the parent. Another order would swing the
        // rectangle around the parent's pivot.
        toCanvas = parentToCanvas * Affine2::Translation(own->PivotIn(parentRect)) * turn;
    } else {
        // The child shares its parent's origin, so its turn and scale act about the parent's
        // pivot.
        rect = parentRect;
        toCanvas = parentToCanvas * turn;
    }
}

Canvas* RectTransform::GetCanvas() const { return Canvas::RootOf(*GetNode()); }

const Canvas* RectTransform::Placement(Rect& rect, Affine2& toCanvas) const {
    const Canvas* canvas = GetCanvas();
    if (canvas) {
        PlaceUnder(*canvas, *GetNode(), rect, toCanvas);
    } else {
        rect = RectIn({0.0f, 0.0f});
        toCanvas = {};
    }
    return canvas;
}

Rect RectTransform::GetRect() const {
    Rect rect;
    Affine2 toCanvas;
    Placement(rect, toCanvas);
    return rect;
}

Affine2 RectTransform::ToCanvas() const {
    Rect rect;
    Affine2 toCanvas;
    Placement(rect, toCanvas);
    return toCanvas;
}

Rect RectTransform::CanvasRect() const {
    Rect rect;
    Affine2 toCanvas;
    // Placement fills a fallback rectangle even without a canvas, so its null result is what
    // selects the empty answer.
    return Placement(rect, toCanvas) ? toCanvas.Bounds(rect) : Rect{};
}

Rect RectTransform::ScreenRect(const Camera* camera) const {
    Rect rect;
    Affine2 toCanvas;
    const Canvas* canvas = Placement(rect, toCanvas);
    if (!canvas) return {};
    if (!canvas->IsOverlay() && !camera) {
        std::vector<Camera*> cameras;
        Camera::AllActive(GetCore(), cameras);
        if (cameras.empty()) return {};
        camera = cameras.back();
    }
    Affine2 toScreen;
    if (!UiSystem::CanvasToScreen(*canvas, camera, toScreen)) return {};
    // Bounds are taken once, after joining both maps; boxing in canvas units first could enlarge
    // the result under rotation.
    return (toScreen * toCanvas).Bounds(rect);
}

void RectTransform::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("anchorMin", anchorMin);
    visitor.Field("anchorMax", anchorMax);
    visitor.Field("pivot", pivot);
    visitor.Field("anchoredPosition", anchoredPosition);
    visitor.Field("sizeDelta", sizeDelta);
}

}  // namespace engine
