/*
 * Works out how much space a sprite takes up: the texture's pixel size is scaled to units, laid
 * out around the pivot, then carried into world space. Each step calls the one before it, and a
 * zero-size box is handed on when there is no picture or no usable scale.
 */
#include "platform/engine/sprite_renderer.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/engine/world_bounds.h"

namespace engine {

SpriteRenderer::SpriteRenderer(Node& node) : Component(node) {}

Vector2 SpriteRenderer::PictureSize() const {
    if (sprite.empty()) return {};
    // The cached size counts only for the path it was loaded from, so changing `sprite` takes
    // effect on the next call. A failed load is not remembered and is tried again each time.
    if (loaded_ && loadedPath_ == sprite) return loadedSize_;
    const TextureInfo* texture = GetEngine().GetResources().LoadTexture(sprite);
    if (!texture) return {};
    loadedPath_ = sprite;
    loadedSize_ = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    loaded_ = true;
    return loadedSize_;
}

Rect SpriteRenderer::LocalBounds() const {
    const Vector2 pixels = PictureSize();
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return {};
    // Written as a negated comparison so that NaN is refused too.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        if (!warnedPixelsPerUnit_) {
            warnedPixelsPerUnit_ = true;
            GetEngine().GetLog().Warning("SpriteRenderer pixelsPerUnit must be above 0", GetNode()->Name(),
                                         GetInstanceID());
        }
        return {};
    }
    const Vector2 size = pixels / pixelsPerUnit;
    // 200x100 pixels at 100 per unit with pivot (0.25, 0) span x -0.5 to 1.5 and y 0 to 1.
    Rect r{{-pivot.x * size.x, -pivot.y * size.y}, {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y}};
    // Mirrors about the pivot; the edges swap as they change sign, so min stays below max: -0.5 to
    // 1.5 becomes -1.5 to 0.5.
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
    visitor.Field("pivot", pivot);
    visitor.Field("pixelsPerUnit", pixelsPerUnit);
    visitor.Field("color", color);
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("flipX", flipX);
    visitor.Field("flipY", flipY);
    // The visitor may have changed pixelsPerUnit, so a bad value is reported afresh.
    warnedPixelsPerUnit_ = false;
}

}  // namespace engine
