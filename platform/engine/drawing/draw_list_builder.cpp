#include "platform/engine/drawing/draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/drawing/sorting_group.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/ui/text.h"

namespace engine {

namespace {

constexpr uint32_t NO_SLOT = UINT32_MAX;

// The largest rectangle of the picture's aspect centred in `rect`.
Rect FitAspect(const Rect& rect, Vector2 picture) {
    const Vector2 size = rect.Size();
    if (!(picture.x > 0.0f) || !(picture.y > 0.0f) || !(size.x > 0.0f) || !(size.y > 0.0f)) return rect;
    const float aspect = picture.x / picture.y;
    const Vector2 fitted = size.x / size.y > aspect ? Vector2{size.y * aspect, size.y} : Vector2{size.x, size.x / aspect};
    return Rect::FromCenter(rect.Center(), fitted);
}

}  // namespace

DrawListBuilder::DrawListBuilder(EngineCore& engine) : engine_(engine) {
    engine_.Running<SpriteRenderer>().AddObserver(this);
    engine_.Running<SortingGroup>().AddObserver(this);
}

DrawListBuilder::~DrawListBuilder() {
    engine_.Running<SpriteRenderer>().RemoveObserver(this);
    engine_.Running<SortingGroup>().RemoveObserver(this);
}

void DrawListBuilder::OnJoin(Component& /*component*/) { orderStale_ = true; }
void DrawListBuilder::OnLeave(Component& /*component*/) { orderStale_ = true; }

const DrawList& DrawListBuilder::Build() {
    list_.screenSize = engine_.ScreenSize();
    list_.passes.clear();
    list_.items.clear();
    list_.textRuns.clear();
    list_.text.clear();

    RefreshOrder();
    Collect();
    SortEntries();

    Camera::AllActive(engine_, cameras_);
    engine_.System<UiSystem>().GetCanvases(canvases_);
    for (const Camera* camera : cameras_) BuildCameraPass(*camera);

    DrawPass overlay;
    overlay.pixelRect = {{0.0f, 0.0f}, list_.screenSize};
    overlay.firstItem = static_cast<uint32_t>(list_.items.size());
    bool anyOverlay = false;
    for (const Canvas* canvas : canvases_) {
        if (!canvas->IsOverlay()) continue;
        anyOverlay = true;
        Affine2 toScreen;
        UiSystem::CanvasToScreen(*canvas, nullptr, toScreen);
        EmitCanvas(*canvas, toScreen, overlay.pixelRect);
    }
    if (anyOverlay) {
        overlay.itemCount = static_cast<uint32_t>(list_.items.size()) - overlay.firstItem;
        list_.passes.push_back(overlay);
    }
    return list_;
}

// --- sprites ------------------------------------------------------------------------------

void DrawListBuilder::RefreshOrder() {
    if (!orderStale_ && orderedGeneration_ == engine_.HierarchyGeneration()) return;
    orderStale_ = false;
    orderedGeneration_ = engine_.HierarchyGeneration();

    // The members by node, so that the walk finds a node's own in a few steps; the walk
    // itself looks at nodes only, never at their components' types.
    members_.clear();
    for (const Component* c : engine_.Running<SpriteRenderer>().Members())
        if (c) members_.push_back({c->GetNode(), c, false});
    for (const Component* c : engine_.Running<SortingGroup>().Members())
        if (c) members_.push_back({c->GetNode(), c, true});
    std::sort(members_.begin(), members_.end(),
              [](const Member& a, const Member& b) { return std::less<const Node*>{}(a.node, b.node); });

    ordered_.clear();
    previous_.clear();
    textureOf_.clear();
    groupCount_ = 0;
    if (members_.empty()) return;
    for (size_t s = 0; s < engine_.SceneCount(); ++s) {
        const Scene& scene = engine_.SceneAt(s);
        for (size_t r = 0; r < scene.RootCount(); ++r) Visit(*scene.Root(r), 0);
    }
    textureOf_.assign(ordered_.size(), -1);
}

void DrawListBuilder::Visit(const Node& node, uint32_t group) {
    // A running member's node is active in the hierarchy, so an inactive subtree holds none.
    if (!node.ActiveInHierarchy()) return;
    uint32_t inner = group;
    const auto found = std::equal_range(members_.begin(), members_.end(), Member{&node, nullptr, false},
                                        [](const Member& a, const Member& b) {
                                            return std::less<const Node*>{}(a.node, b.node);
                                        });
    if (found.first != found.second) {
        // Which set a component of this node is running in, if any: its members are few.
        auto memberOf = [&](const Component* c) -> const Member* {
            for (auto m = found.first; m != found.second; ++m)
                if (m->component == c) return &*m;
            return nullptr;
        };
        const size_t count = node.ComponentCount();
        // The node's first running group first, so that the node's own sprites belong to it.
        for (size_t i = 0; i < count; ++i) {
            const Member* m = memberOf(node.ComponentAt(i));
            if (!m || !m->isGroup) continue;
            inner = ++groupCount_;
            ordered_.push_back({&node, nullptr, static_cast<const SortingGroup*>(m->component), group, inner});
            break;
        }
        for (size_t i = 0; i < count; ++i) {
            const Member* m = memberOf(node.ComponentAt(i));
            if (!m || m->isGroup) continue;
            ordered_.push_back({&node, static_cast<const SpriteRenderer*>(m->component), nullptr, inner, 0});
        }
    }
    const size_t children = node.ChildCount();
    for (size_t i = 0; i < children; ++i) Visit(*node.Child(i), inner);
}

void DrawListBuilder::Collect() {
    entries_.clear();
    groupOf_.resize(groupCount_ + 1);
    groupOf_[0] = 0;
    slotOf_.assign(ordered_.size(), NO_SLOT);
    for (size_t i = 0; i < ordered_.size(); ++i) {
        const Ordered& o = ordered_[i];
        const float z = o.node->Position().z;
        const auto sequence = static_cast<uint32_t>(i);
        // Groups come before their contents, so the group around this one is settled.
        const uint32_t within = groupOf_[o.within];
        if (o.group) {
            // A NaN depth would break the sort's ordering; no camera sees such a node. Its
            // contents sort in the group around it (they are NaN deep too, and left out).
            if (std::isnan(z)) {
                groupOf_[o.contents] = within;
                continue;
            }
            groupOf_[o.contents] = o.contents;
            slotOf_[i] = static_cast<uint32_t>(entries_.size());
            entries_.push_back({o.group->sortingOrder, z, sequence, within, o.contents, nullptr});
        } else if (!std::isnan(z)) {
            slotOf_[i] = static_cast<uint32_t>(entries_.size());
            entries_.push_back({o.sprite->sortingOrder, z, sequence, within, 0, o.sprite});
        }
    }
}

bool DrawListBuilder::Before(const SortEntry& a, const SortEntry& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.sequence < b.sequence;
}

void DrawListBuilder::SortEntries() {
    // Sequences are unique, so the order is total and both ways give the same list.
    if (!Resort()) std::sort(entries_.begin(), entries_.end(), Before);
    previous_.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) previous_[i] = entries_[i].sequence;

    groupStart_.assign(groupCount_ + 2, 0);
    for (const SortEntry& entry : entries_) ++groupStart_[entry.group + 1];
    for (size_t g = 1; g < groupStart_.size(); ++g) groupStart_[g] += groupStart_[g - 1];
}

bool DrawListBuilder::Resort() {
    if (previous_.empty()) return false;
    // From one frame to the next, a few things move or change order: most entries are
    // where they were, and the insertion sort walks past them.
    arranged_.clear();
    for (const uint32_t sequence : previous_) {
        uint32_t& slot = slotOf_[sequence];
        if (slot == NO_SLOT) continue;
        arranged_.push_back(entries_[slot]);
        slot = NO_SLOT;
    }
    // Those that had no entry last frame (their depth was NaN) go at the end, to be moved.
    for (const SortEntry& entry : entries_)
        if (slotOf_[entry.sequence] != NO_SLOT) arranged_.push_back(entry);

    // The insertion sort pays for each step an entry moves; past about one step per entry
    // the full sort is cheaper.
    const size_t budget = arranged_.size();
    size_t steps = 0;
    for (size_t i = 1; i < arranged_.size(); ++i) {
        if (!Before(arranged_[i], arranged_[i - 1])) continue;
        const SortEntry moving = arranged_[i];
        size_t j = i;
        do {
            arranged_[j] = arranged_[j - 1];
            --j;
            ++steps;
        } while (j > 0 && Before(moving, arranged_[j - 1]));
        arranged_[j] = moving;
        if (steps > budget) {
            std::sort(arranged_.begin(), arranged_.end(), Before);
            break;
        }
    }
    entries_.swap(arranged_);
    return true;
}

void DrawListBuilder::BuildCameraPass(const Camera& camera) {
    Affine2 worldToScreen;
    if (!UiSystem::WorldToScreen(camera, worldToScreen)) return;
    DrawPass pass;
    pass.camera = camera.GetInstanceID();
    pass.pixelRect = camera.PixelRect();
    pass.clear = true;
    pass.clearColor = camera.backgroundColor;
    pass.firstItem = static_cast<uint32_t>(list_.items.size());
    EmitGroup(0, 0, worldToScreen, camera, pass.pixelRect);
    for (const Canvas* canvas : canvases_) {
        Affine2 toScreen;
        if (canvas->IsOverlay() || !UiSystem::SeesCanvas(camera, *canvas) ||
            !UiSystem::CanvasToScreen(*canvas, &camera, toScreen))
            continue;
        EmitCanvas(*canvas, toScreen, pass.pixelRect);
    }
    pass.itemCount = static_cast<uint32_t>(list_.items.size()) - pass.firstItem;
    list_.passes.push_back(pass);
}

void DrawListBuilder::EmitGroup(uint32_t group, int32_t topOrder, const Affine2& worldToScreen, const Camera& camera,
                                const Rect& view) {
    const float eyeZ = camera.GetNode()->Position().z;
    for (uint32_t i = groupStart_[group]; i < groupStart_[group + 1]; ++i) {
        const SortEntry& entry = entries_[i];
        const int32_t order = group == 0 ? entry.order : topOrder;
        if (!entry.sprite) {
            EmitGroup(entry.contents, order, worldToScreen, camera, view);
        } else if (camera.SeesDepth(entry.z - eyeZ)) {
            EmitSprite(entry, order, worldToScreen, view);
        }
    }
}

void DrawListBuilder::EmitSprite(const SortEntry& entry, int32_t order, const Affine2& worldToScreen,
                                 const Rect& view) {
    const SpriteRenderer& sprite = *entry.sprite;
    const SpriteRenderer::Shape shape = sprite.GetShape();
    if (shape.local.min == shape.local.max) return;
    DrawItem item;
    item.kind = DrawKind::Sprite;
    const Affine2& toWorld = sprite.GetNode()->WorldAffine();
    if (!PlaceQuad(item, shape.local, worldToScreen * toWorld, view)) return;
    ShareEdges(item, shape.local, worldToScreen, toWorld);
    item.flipX = item.flipX != sprite.flipX;
    item.flipY = sprite.flipY;
    // The index this sprite had last time, while its path is the same.
    int32_t& texture = textureOf_[entry.sequence];
    if (texture < 0 || list_.textures[static_cast<size_t>(texture)] != sprite.sprite) texture = TextureIndex(sprite.sprite);
    item.texture = texture;
    const float height = shape.picture.y;
    item.source = {{shape.source.min.x, height - shape.source.max.y}, {shape.source.max.x, height - shape.source.min.y}};
    item.color = sprite.color;
    item.component = sprite.GetInstanceID();
    item.sortingOrder = order;
    item.z = entry.z;
    list_.items.push_back(item);
}

bool DrawListBuilder::PlaceQuad(DrawItem& item, const Rect& rect, const Affine2& toScreen, const Rect& view) {
    const Vector2 size = rect.Size();
    // A rectangle squeezed past zero (a sizeDelta larger than its anchors' span) shows nothing,
    // as it catches no pointer.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return false;
    // Most of a room lies off the screen, so the cull goes first, x before y. The corners'
    // bounds overlap the view when some corner lies past each of its four edges; a NaN
    // corner counts for none, as it drops out of the bounds.
    const float x0 = toScreen.a * rect.min.x + toScreen.c * rect.min.y + toScreen.tx;
    const float x1 = toScreen.a * rect.max.x + toScreen.c * rect.min.y + toScreen.tx;
    const float x2 = toScreen.a * rect.min.x + toScreen.c * rect.max.y + toScreen.tx;
    const float x3 = toScreen.a * rect.max.x + toScreen.c * rect.max.y + toScreen.tx;
    if (!((x0 > view.min.x) | (x1 > view.min.x) | (x2 > view.min.x) | (x3 > view.min.x))) return false;
    if (!((x0 < view.max.x) | (x1 < view.max.x) | (x2 < view.max.x) | (x3 < view.max.x))) return false;
    const float y0 = toScreen.b * rect.min.x + toScreen.d * rect.min.y + toScreen.ty;
    const float y1 = toScreen.b * rect.max.x + toScreen.d * rect.min.y + toScreen.ty;
    const float y2 = toScreen.b * rect.min.x + toScreen.d * rect.max.y + toScreen.ty;
    const float y3 = toScreen.b * rect.max.x + toScreen.d * rect.max.y + toScreen.ty;
    if (!((y0 > view.min.y) | (y1 > view.min.y) | (y2 > view.min.y) | (y3 > view.min.y))) return false;
    if (!((y0 < view.max.y) | (y1 < view.max.y) | (y2 < view.max.y) | (y3 < view.max.y))) return false;
    const Vector2 across = toScreen.ApplyVector({size.x, 0.0f});
    const Vector2 up = toScreen.ApplyVector({0.0f, size.y});
    const float width = across.Length(), height = up.Length();
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(width) || !std::isfinite(height)) return false;
    // A mirroring map becomes a turn plus a left-right flip, the one form every renderer has.
    const bool mirrored = across.x * up.y - across.y * up.x < 0.0f;
    const Vector2 axis = mirrored ? -across : across;
    item.center = toScreen.Apply(rect.Center());
    item.size = {width, height};
    // Upright is the common case: atan2 of (+-0, x > 0) is that same zero.
    item.rotation = axis.y == 0.0f && axis.x > 0.0f ? axis.y : std::atan2(axis.y, axis.x) * RAD2DEG;
    item.flipX = mirrored;
    item.flipY = false;
    return true;
}

namespace {

// Screen coordinates on a grid of 1/1024 pixel (so a size moves by less than a thousandth
// of a pixel). Below 2^13 pixels every grid value, the sum or difference of two and their
// halves are exact floats; farther out the value is left as it is.
float OnEdgeGrid(float pixels) {
    constexpr float GRID = 1024.0f, LIMIT = 8192.0f;
    return std::fabs(pixels) < LIMIT ? std::round(pixels * GRID) / GRID : pixels;
}

}  // namespace

void DrawListBuilder::ShareEdges(DrawItem& item, const Rect& rect, const Affine2& outer, const Affine2& inner) {
    // Only quads drawn upright: a turn is never snapped to pixels, and a mirror about x
    // comes out as a half turn.
    if (item.rotation != 0.0f || inner.b != 0.0f || inner.c != 0.0f || outer.b != 0.0f || outer.c != 0.0f) return;
    // The same edge of two neighbours is the same number in the inner map's space (a tile
    // at x -18 ends where one at -12 starts, at -15); each step maps it alike for both.
    const float x0 = OnEdgeGrid(outer.a * (inner.a * rect.min.x + inner.tx) + outer.tx);
    const float x1 = OnEdgeGrid(outer.a * (inner.a * rect.max.x + inner.tx) + outer.tx);
    const float y0 = OnEdgeGrid(outer.d * (inner.d * rect.min.y + inner.ty) + outer.ty);
    const float y1 = OnEdgeGrid(outer.d * (inner.d * rect.max.y + inner.ty) + outer.ty);
    const float left = std::fmin(x0, x1), right = std::fmax(x0, x1);
    const float bottom = std::fmin(y0, y1), top = std::fmax(y0, y1);
    if (!(right > left) || !(top > bottom)) return;
    item.center = {(left + right) * 0.5f, (bottom + top) * 0.5f};
    item.size = {right - left, top - bottom};
}

// --- user interface -----------------------------------------------------------------------

void DrawListBuilder::EmitCanvas(const Canvas& canvas, const Affine2& toScreen, const Rect& view) {
    UiSystem::Layout(canvas, placements_);
    for (const UiPlacement& placed : placements_) EmitGraphic(placed, canvas, toScreen, view);
}

void DrawListBuilder::EmitGraphic(const UiPlacement& placed, const Canvas& canvas, const Affine2& toScreen,
                                  const Rect& view) {
    const Affine2 map = toScreen * placed.toCanvas;
    DrawItem item;
    item.color = placed.graphic->color;
    item.component = placed.graphic->GetInstanceID();
    item.sortingOrder = canvas.sortingOrder;
    item.z = canvas.IsOverlay() ? 0.0f : canvas.GetNode()->Position().z;
    Rect rect = placed.rect;
    Resources& resources = engine_.System<Resources>();

    if (const auto* image = dynamic_cast<const Image*>(placed.graphic)) {
        item.kind = DrawKind::Image;
        if (!image->sprite.empty()) {
            const TextureInfo* picture = resources.LoadTexture(image->sprite);
            if (!picture) return;
            const Vector2 pixels{static_cast<float>(picture->width), static_cast<float>(picture->height)};
            item.texture = TextureIndex(image->sprite);
            item.source = {{0.0f, 0.0f}, pixels};
            if (image->preserveAspect) rect = FitAspect(rect, pixels);
        }
        if (!PlaceQuad(item, rect, map, view)) return;
        ShareEdges(item, rect, toScreen, placed.toCanvas);
        list_.items.push_back(item);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(placed.graphic)) {
        if (raw->texture.empty()) return;
        const TextureInfo* texture = resources.LoadTexture(raw->texture);
        if (!texture) return;
        const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        item.kind = DrawKind::RawImage;
        item.texture = TextureIndex(raw->texture);
        item.source = {{raw->uvRect.min.x * w, (1.0f - raw->uvRect.max.y) * h},
                       {raw->uvRect.max.x * w, (1.0f - raw->uvRect.min.y) * h}};
        if (PlaceQuad(item, rect, map, view)) list_.items.push_back(item);
    } else if (const auto* text = dynamic_cast<const Text*>(placed.graphic)) {
        const std::vector<TextRun>& runs = text->Runs();
        if (runs.empty() || !PlaceQuad(item, rect, map, view)) return;
        // Letters stand upright in the rectangle, so their size follows its vertical scale.
        const float scale = map.ApplyVector({0.0f, 1.0f}).Length();
        item.kind = DrawKind::Text;
        item.font = FontIndex(text->font.empty() ? std::string(Text::DEFAULT_FONT) : text->font);
        item.fontSize = text->fontSize * scale;
        item.lineSpacing = text->lineSpacing;
        item.alignment = text->alignment;
        item.firstRun = static_cast<uint32_t>(list_.textRuns.size());
        item.runCount = static_cast<uint32_t>(runs.size());
        const uint32_t base = static_cast<uint32_t>(list_.text.size());
        list_.text += text->PlainText();
        for (const TextRun& run : runs) {
            const float units = run.absoluteSize > 0.0f ? run.absoluteSize : text->fontSize * run.sizeScale;
            list_.textRuns.push_back({base + run.offset, run.length, units * scale, run.bold || text->bold, run.lineBreak});
        }
        list_.items.push_back(item);
    }
}

// --- tables -------------------------------------------------------------------------------

int32_t DrawListBuilder::TextureIndex(const std::string& path) {
    auto it = textureIndex_.find(path);
    if (it != textureIndex_.end()) return it->second;
    const auto index = static_cast<int32_t>(list_.textures.size());
    list_.textures.push_back(path);
    textureIndex_.emplace(path, index);
    return index;
}

int32_t DrawListBuilder::FontIndex(const std::string& path) {
    auto it = fontIndex_.find(path);
    if (it != fontIndex_.end()) return it->second;
    const auto index = static_cast<int32_t>(list_.fonts.size());
    list_.fonts.push_back(path);
    fontIndex_.emplace(path, index);
    return index;
}

}  // namespace engine
