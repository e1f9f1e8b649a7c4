#pragma once

#include <cstdint>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

/// The root of a user-interface tree: the graphics beneath it (Image, RawImage, Text) are
/// laid out by their RectTransforms inside the canvas's rectangle and drawn in hierarchy
/// order, later siblings in front.
///
/// A screen overlay canvas covers the screen and is drawn after every camera; its size in
/// canvas units is the screen size divided by ScaleFactor(), so a layout made for the
/// reference resolution fits other screens. A world-space canvas is a rectangle in its
/// node's local space (its RectTransform's size about its pivot, one canvas unit to one
/// local unit), drawn by every camera that sees it after that camera's sprites.
///
/// Canvases draw by increasing sortingOrder (ties: the one made first draws first) and
/// take pointers in the reverse order. A canvas beneath another canvas is part of it.
class Canvas final : public Component {
public:
    enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, WorldSpace = 2 };

    explicit Canvas(Node& node);
    ~Canvas() override;

    // --- authored fields ------------------------------------------------------------
    /// How the canvas is placed ("renderMode": 0 screen overlay, 2 world space).
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Order among canvases; higher draws later, in front ("sortingOrder").
    int32_t sortingOrder = 0;
    /// The screen size the layout was made for, in pixels ("referenceResolution"). When
    /// both are above 0, a screen overlay canvas scales with the screen; otherwise it uses
    /// `scaleFactor`.
    Vector2 referenceResolution{0.0f, 0.0f};
    /// With a reference resolution: 0 scales by the width ratio, 1 by the height ratio, in
    /// between a geometric blend of the two ("matchWidthOrHeight").
    float matchWidthOrHeight = 0.0f;
    /// Screen pixels per canvas unit without a reference resolution ("scaleFactor").
    float scaleFactor = 1.0f;

    // --- layout ---------------------------------------------------------------------
    bool IsOverlay() const { return renderMode != RenderMode::WorldSpace; }
    /// Screen pixels per canvas unit of a screen overlay canvas; 1 for world space.
    float ScaleFactor() const;
    /// The canvas's rectangle in canvas units: from (0, 0) to the screen size over the
    /// scale factor for screen overlay; the RectTransform's rectangle about the pivot for
    /// world space (empty without a RectTransform).
    Rect CanvasRect() const;

    /// The canvas a node lays out in: the outermost enabled canvas at or above it; null
    /// when there is none.
    static Canvas* RootOf(const Node& node);

    void Fields(FieldVisitor& visitor) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
    RunningSetKey JoinsRunningSet() const override { return RunningSetKeyOf<Canvas>(); }

private:
    mutable bool warnedScale_ = false;
};

}  // namespace engine
