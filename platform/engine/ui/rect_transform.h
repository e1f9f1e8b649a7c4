#pragma once

#include "platform/engine/core/affine_2d.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

class Camera;
class Canvas;

/// The rectangle of a user-interface node inside its parent's rectangle.
///
/// The anchors are fractions of the parent's rectangle (0 its left or bottom edge, 1 its
/// right or top edge). The node's rectangle is as large as the space between the anchors
/// plus `sizeDelta`; its `pivot` (fractions of its own rectangle) sits at the point
/// between the anchors that the pivot names, moved by `anchoredPosition`. Equal anchors
/// pin the rectangle to one point of the parent with the size `sizeDelta`; anchors at (0, 0)
/// and (1, 1) with a zero sizeDelta make it fill the parent.
///
/// The node's local rotation and scale turn and scale the rectangle (and everything
/// beneath it) about the pivot; under a canvas, a node's local x and y position is not
/// used. A node under a canvas without a RectTransform fills its parent's rectangle.
class RectTransform final : public Component {
public:
    explicit RectTransform(Node& node);

    /// The node's RectTransform, added (with the defaults: centred, 100 x 100) when it has
    /// none; for controls made in code, which would otherwise fill their parent.
    static RectTransform* GetOrAdd(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Lower left anchor ("anchorMin"), centre by default.
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper right anchor ("anchorMax"), centre by default.
    Vector2 anchorMax{0.5f, 0.5f};
    /// The rectangle's own reference point, in fractions of its size ("pivot").
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from its anchor point, in canvas units ("anchoredPosition").
    Vector2 anchoredPosition{0.0f, 0.0f};
    /// The size beyond the space between the anchors, in canvas units ("sizeDelta").
    Vector2 sizeDelta{100.0f, 100.0f};

    // --- layout ---------------------------------------------------------------------
    /// The rectangle in its own space, the pivot at the origin, for a parent rectangle of
    /// the given size.
    Rect RectIn(Vector2 parentSize) const;
    /// Where the pivot lands in the parent's own space (the parent's pivot at the origin)
    /// for a parent rectangle `parentRect` of that space.
    Vector2 PivotIn(const Rect& parentRect) const;

    /// The canvas this node lays out in (Canvas::RootOf its node); null when there is none.
    Canvas* GetCanvas() const;
    /// The rectangle in its own space, the pivot at the origin (the current layout).
    Rect GetRect() const;
    /// The map from this node's rectangle space to canvas units (of GetCanvas()).
    Affine2 ToCanvas() const;
    /// The axis-aligned bounds of the rectangle in canvas units.
    Rect CanvasRect() const;
    /// The axis-aligned bounds of the rectangle in screen pixels. A world-space canvas is
    /// seen through `camera` (null: the top camera); empty at (0, 0) when there is no
    /// canvas or no camera sees it.
    Rect ScreenRect(const Camera* camera = nullptr) const;

    /// Lays out `child` inside its parent, whose rectangle (in its own space) is
    /// `parentRect` and whose map to canvas units is `parentToCanvas`: the child's rectangle
    /// in its own space and its map to canvas units. A child without a RectTransform fills
    /// the parent.
    static void Place(const Node& child, const Rect& parentRect, const Affine2& parentToCanvas, Rect& rect,
                      Affine2& toCanvas);

    void Fields(FieldVisitor& visitor) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    /// The current layout (own rectangle, map to canvas units) and the canvas it is in;
    /// without a canvas, the rectangle for an empty parent and null.
    const Canvas* Placement(Rect& rect, Affine2& toCanvas) const;
};

}  // namespace engine
