/*
 * Works out how large a canvas is in its own units and which canvas a node belongs to. CanvasRect
 * divides the screen by ScaleFactor for an overlay canvas and asks the node's RectTransform
 * otherwise. Results follow the current fields and screen size at each call; the only state kept
 * between calls is the flag that stops the scale warning from repeating.
 */
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

Canvas::Canvas(Node& node) : Component(node) {}

Canvas::~Canvas() = default;

float Canvas::ScaleFactor() const {
    if (!IsOverlay()) return 1.0f;
    const Vector2 screen = GetCore().ScreenSize();
    float factor = scaleFactor;
    if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f) {
        // Blending the logarithms keeps a screen twice as wide and half as high at scale 1
        // for match 0.5, where a linear blend would grow it.
        const float logWidth = std::log2(screen.x / referenceResolution.x);
        const float logHeight = std::log2(screen.y / referenceResolution.y);
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // With reference 800 x 600, screen 1600 x 600 and match 0.5, the logarithms are 1 and 0,
        // the blend is 0.5 and the factor is about 1.41.
        factor = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // The negated test also catches NaN, which compares false with everything. CanvasRect divides
    // by this result, so it must be finite and above 0.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        if (!warnedScale_) {
            warnedScale_ = true;
            GetCore().GetLog().Warning("Canvas scale is not above 0 (scaleFactor or referenceResolution); using 1",
                                         GetNode()->Name(), GetInstanceID());
        }
        return 1.0f;
    }
    return factor;
}

Rect Canvas::CanvasRect() const {
    if (IsOverlay()) return {{0.0f, 0.0f}, GetCore().ScreenSize() / ScaleFactor()};
    const RectTransform* rect = GetNode()->GetComponent<RectTransform>();
    return rect ? rect->RectIn({0.0f, 0.0f}) : Rect{};
}

Canvas* Canvas::RootOf(const Node& node) {
    Canvas* root = nullptr;
    // The walk goes on to the top and overwrites earlier finds, so the outermost canvas wins;
    // disabled ones are passed over.
    for (const Node* n = &node; n; n = n->Parent())
        if (Canvas* canvas = n->GetComponent<Canvas>(); canvas && canvas->Enabled()) root = canvas;
    return root;
}

void Canvas::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    // The visitor works on an integer copy, so a value such as 1 is rejected before it can reach
    // renderMode.
    int32_t mode = static_cast<int32_t>(renderMode);
    visitor.Field("renderMode", mode);
    if (mode == static_cast<int32_t>(RenderMode::ScreenSpaceOverlay) || mode == static_cast<int32_t>(RenderMode::WorldSpace)) {
        renderMode = static_cast<RenderMode>(mode);
    } else {
        GetCore().GetLog().Warning("Canvas renderMode must be 0 (screen overlay) or 2 (world space); kept " +
                                         std::to_string(static_cast<int32_t>(renderMode)),
                                     GetNode()->Name(), GetInstanceID());
    }
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("referenceResolution", referenceResolution);
    visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
    visitor.Field("scaleFactor", scaleFactor);
    // The scale inputs may just have changed, so a bad scale may warn once more.
    warnedScale_ = false;
}

}  // namespace engine
