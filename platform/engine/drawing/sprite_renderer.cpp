/*
 * Works out which pixels of a picture a sprite shows and the rectangle they cover, in the node's
 * space and then in the world. The picture's size feeds SourceIn, whose cut feeds LocalFor, and
 * GetShape runs that chain once and keeps the result. Const methods update the kept size, the kept
 * shape and the warning flags, so even a read may write to the object. Fields drops the kept shape
 * and lets the warnings fire again.
 */
#include "platform/engine/drawing/sprite_renderer.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/world_bounds.h"

namespace engine {

SpriteRenderer::SpriteRenderer(Node& node) : Component(node) {}

Vector2 SpriteRenderer::PictureSize() const {
    if (sprite.empty()) return {};
    if (loaded_ && loadedPath_ == sprite) return loadedSize_;
    const TextureInfo* texture = GetCore().System<Resources>().LoadTexture(sprite);
    // A failed load leaves the kept size and path as they were, so going back to the earlier
    // picture needs no new lookup.
    if (!texture) return {};
    loadedPath_ = sprite;
    loadedSize_ = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    loaded_ = true;
    return loadedSize_;
}

Rect SpriteRenderer::SourceRect() const { return SourceIn(PictureSize()); }

Rect SpriteRenderer::LocalBounds() const { return LocalFor(SourceRect()); }

namespace {

// Compares bits, not values: a NaN matches itself and so does not force a new shape each time,
// while 0 and -0 count as different.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

bool SpriteRenderer::ShapeFromFields(const ShapeFrom& from) const {
    return Same(from.sourceRect.min.x, sourceRect.min.x) && Same(from.sourceRect.min.y, sourceRect.min.y) &&
           Same(from.sourceRect.max.x, sourceRect.max.x) && Same(from.sourceRect.max.y, sourceRect.max.y) &&
           Same(from.pivot.x, pivot.x) && Same(from.pivot.y, pivot.y) && Same(from.pixelsPerUnit, pixelsPerUnit) &&
           from.flipX == flipX && from.flipY == flipY;
}

SpriteRenderer::Shape SpriteRenderer::GetShape() const {
    if (shapeKept_ && ShapeFromFields(shapeFrom_) && loadedPath_ == sprite) return shape_;
    Shape shape;
    shape.picture = PictureSize();
    shape.source = SourceIn(shape.picture);
    shape.local = LocalFor(shape.source);
    // Kept only for a picture that loaded: one that did not is asked for again next time.
    shapeKept_ = !sprite.empty() && loaded_ && loadedPath_ == sprite;
    if (shapeKept_) {
        shapeFrom_ = {sourceRect, pivot, pixelsPerUnit, flipX, flipY};
        shape_ = shape;
    }
    return shape;
}

Rect SpriteRenderer::SourceIn(Vector2 picture) const {
    const Rect whole{{0.0f, 0.0f}, picture};
    const Vector2 size = sourceRect.Size();
    // Both sides must be zero to mean the whole picture; a rectangle with one zero side goes on to
    // the cut and comes out empty.
    if (size.x == 0.0f && size.y == 0.0f) return whole;
    const Rect cut{{std::fmax(sourceRect.min.x, 0.0f), std::fmax(sourceRect.min.y, 0.0f)},
                   {std::fmin(sourceRect.max.x, picture.x), std::fmin(sourceRect.max.y, picture.y)}};
    if (cut.min.x < cut.max.x && cut.min.y < cut.max.y) return cut;
    // Without a picture the size is 0 and the cut is always empty, so the rectangle is blamed only
    // when there is a picture to miss.
    if (!warnedSourceRect_ && picture.x > 0.0f) {
        warnedSourceRect_ = true;
        GetCore().GetLog().Warning("SpriteRenderer sourceRect lies outside its picture", GetNode()->Name(), GetInstanceID());
    }
    return {};
}

Rect SpriteRenderer::LocalFor(const Rect& source) const {
    const Vector2 pixels = source.Size();
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return {};
    // The negated test also refuses NaN, for which a plain `<= 0` would be false.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        if (!warnedPixelsPerUnit_) {
            warnedPixelsPerUnit_ = true;
            GetCore().GetLog().Warning("SpriteRenderer pixelsPerUnit must be above 0", GetNode()->Name(),
                                         GetInstanceID());
        }
        return {};
    }
    const Vector2 size = pixels / pixelsPerUnit;
    // A 200 by 100 pixel part at 100 pixels per unit is 2 by 1 units; pivot (0.5, 0) puts it from
    // (-1, 0) to (1, 1).
    Rect r{{-pivot.x * size.x, -pivot.y * size.y}, {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y}};
    // Mirroring negates the two edges and swaps them, so min stays below max: 0 to 2 becomes -2 to
    // 0.
    if (flipX) r = {{-r.max.x, r.min.y}, {-r.min.x, r.max.y}};
    if (flipY) r = {{r.min.x, -r.max.y}, {r.max.x, -r.min.y}};
    return r;
}

Rect SpriteRenderer::Bounds() const {
    const Node& node = *GetNode();
    const Rect local = LocalBounds();
    if (local.min == local.max) {
        const Vector2 p = node.Position().XY();
        return {p, p};
    }
    return WorldBounds(node, local);
}

void SpriteRenderer::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("sprite", sprite);
    // Written as [x, y, width, height].
    std::vector<float> source{sourceRect.min.x, sourceRect.min.y, sourceRect.max.x - sourceRect.min.x,
                              sourceRect.max.y - sourceRect.min.y};
    visitor.Field("sourceRect", source);
    // The count is tested first, so a visitor that leaves fewer than four numbers never causes a
    // read past the end.
    bool sound = source.size() == 4 && source[2] >= 0.0f && source[3] >= 0.0f;
    for (float f : source) sound = sound && std::isfinite(f);
    if (sound) {
        sourceRect = {{source[0], source[1]}, {source[0] + source[2], source[1] + source[3]}};
    } else {
        GetCore().GetLog().Warning("SpriteRenderer sourceRect must be four finite numbers [x, y, width, height] with "
                                     "a size not below 0; kept the old one",
                                     GetNode()->Name(), GetInstanceID());
    }
    visitor.Field("pivot", pivot);
    visitor.Field("pixelsPerUnit", pixelsPerUnit);
    visitor.Field("color", color);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("flipX", flipX);
    visitor.Field("flipY", flipY);
    warnedPixelsPerUnit_ = false;
    warnedSourceRect_ = false;
    shapeKept_ = false;
}

}  // namespace engine
