#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

/// What a sprite drawing shows and where: a picture by resource path, placed by its pivot
/// at the node's origin, `pixelsPerUnit` picture pixels to a world unit, transformed by the
/// node. The draw list is built from these fields; this class does not draw.
class SpriteRenderer final : public Component {
public:
    explicit SpriteRenderer(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Resource path of the picture ("sprite"); empty for none.
    std::string sprite;
    /// The part of the picture shown, in picture pixels from its bottom left ("sourceRect",
    /// authored as [x, y, width, height]); an empty rectangle shows the whole picture. It is
    /// cut to the picture.
    Rect sourceRect;
    /// The point of the picture at the node's origin, in picture fractions from its bottom
    /// left ("pivot"); bottom centre (0.5, 0) by default.
    Vector2 pivot{0.5f, 0.0f};
    /// Picture pixels per world unit ("pixelsPerUnit"); 100 by default, must be above 0.
    float pixelsPerUnit = 100.0f;
    /// Tint multiplied into the picture ("color").
    Color color = Color::White();
    /// Order within the sorting group; higher draws later, in front ("sortingOrder").
    int32_t sortingOrder = 0;
    /// Mirror the picture about the pivot, left to right ("flipX") and top to bottom ("flipY").
    bool flipX = false;
    bool flipY = false;

    // --- geometry -------------------------------------------------------------------
    /// Size of the picture in pixels; (0, 0) when there is none or it cannot be loaded.
    Vector2 PictureSize() const;
    /// The part of the picture drawn, in picture pixels from its bottom left: `sourceRect`
    /// cut to the picture, or the whole picture. Empty when nothing of it is left.
    Rect SourceRect() const;
    /// The drawn part's rectangle in the node's local space, in world units; empty at the
    /// origin when there is no picture.
    Rect LocalBounds() const;
    /// The world-space axis-aligned bounds of the transformed picture. A sprite without a
    /// picture (or with pixelsPerUnit not above 0) has empty bounds at its node's position.
    Rect Bounds() const;

    /// The three above from one look at the picture, for drawing many sprites a frame. Kept
    /// while the picture and the fields they come from stay the same.
    struct Shape {
        Vector2 picture;
        Rect source;
        Rect local;
    };
    Shape GetShape() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
    RunningSetKey JoinsRunningSet() const override { return RunningSetKeyOf<SpriteRenderer>(); }

private:
    Rect SourceIn(Vector2 picture) const;
    Rect LocalFor(const Rect& source) const;

    // The size last loaded for `loadedPath_`, so that bounds do not look the path up each
    // time; a path that fails to load is asked again (Resources logs a miss once).
    mutable std::string loadedPath_;
    mutable Vector2 loadedSize_;
    mutable bool loaded_ = false;
    // The last shape worked out, and the fields it came from, bit for bit; the picture is
    // the one of `loadedPath_`.
    struct ShapeFrom {
        Rect sourceRect;
        Vector2 pivot;
        float pixelsPerUnit = 0.0f;
        bool flipX = false;
        bool flipY = false;
    };
    bool ShapeFromFields(const ShapeFrom& from) const;
    mutable ShapeFrom shapeFrom_;
    mutable Shape shape_;
    mutable bool shapeKept_ = false;
    mutable bool warnedPixelsPerUnit_ = false;
    mutable bool warnedSourceRect_ = false;
};

}  // namespace engine
