/*
 * Maps points between screen pixels, viewport fractions and world space for an orthographic view,
 * lists the running cameras in drawing order, and reads the authored settings. Viewport space is
 * the hub: the screen-to-world and world-to-screen conversions are each two conversions joined
 * there. Every conversion asks ViewUsable first, because the pixel size and view size it divides
 * by or scales with may be zero. The view is recomputed from the screen size, the public fields
 * and the node's transform on each call, so nothing has to be refreshed after a change.
 */
#include "platform/engine/core/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace engine {

namespace {

// Turns counter-clockwise: (1, 0) by 90 degrees becomes (0, 1), up to rounding. Zero degrees
// returns the input exactly, with no trigonometry.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float rad = degrees * DEG2RAD;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

}  // namespace

Camera::Camera(Node& node) : Component(node) {}

Camera::~Camera() = default;

// --- view -----------------------------------------------------------------------------------

Rect Camera::PixelRect() const {
    const Vector2 screen = GetCore().ScreenSize();
    // A viewport from x 0.5 to 1 on a screen 800 pixels wide covers pixels 400 to 800.
    return {{viewport.min.x * screen.x, viewport.min.y * screen.y}, {viewport.max.x * screen.x, viewport.max.y * screen.y}};
}

float Camera::Aspect() const {
    const Vector2 size = PixelRect().Size();
    // An empty rect gives 0 instead of a division by zero, and ViewSize then has no width.
    return size.x > 0.0f && size.y > 0.0f ? size.x / size.y : 0.0f;
}

// With orthographicSize 5 and a 1920 by 1080 pixel rect, the view is about 17.78 by 10 units.
Vector2 Camera::ViewSize() const { return {2.0f * orthographicSize * Aspect(), 2.0f * orthographicSize}; }

bool Camera::SeesDepth(float distanceInFront) const {
    return distanceInFront >= nearClipPlane && distanceInFront <= farClipPlane;
}

bool Camera::ViewUsable() const {
    const Vector2 size = PixelRect().Size();
    const bool usable = size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y) &&
                        orthographicSize > 0.0f && std::isfinite(orthographicSize);
    // A sound view re-arms the warning, so each bad spell logs one line however many points are
    // converted during it.
    if (usable) {
        warnedDegenerate_ = false;
    } else if (!warnedDegenerate_) {
        warnedDegenerate_ = true;
        GetCore().GetLog().Warning("Camera has an empty view (viewport, screen size or orthographicSize)",
                                     GetNode()->Name(), GetInstanceID());
    }
    return usable;
}

// --- conversions ----------------------------------------------------------------------------

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    if (!ViewUsable()) return {0.5f, 0.5f, screen.z};
    const Rect rect = PixelRect();
    const Vector2 size = rect.Size();
    return {(screen.x - rect.min.x) / size.x, (screen.y - rect.min.y) / size.y, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect rect = PixelRect();
    if (!ViewUsable()) return Vector3(rect.Center(), v.z);
    const Vector2 size = rect.Size();
    return {rect.min.x + v.x * size.x, rect.min.y + v.y * size.y, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector3 eye = GetNode()->Position();
    if (!ViewUsable()) return eye;
    const Vector2 view = ViewSize();
    // Viewport (0.5, 0.5) is the eye itself. In a view of 20 by 10 units, (1, 1) lies at local
    // (10, 5) before the camera's rotation.
    const Vector2 local{(v.x - 0.5f) * view.x, (v.y - 0.5f) * view.y};
    const Vector2 world = eye.XY() + Rotate(local, GetNode()->Rotation());
    return {world.x, world.y, eye.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 eye = GetNode()->Position();
    if (!ViewUsable()) return {0.5f, 0.5f, world.z - eye.z};
    const Vector2 view = ViewSize();
    // Undoes ViewportToWorldPoint in reverse order: take away the eye, then turn by the opposite
    // angle. Swapping the two would turn the point about the world's origin.
    const Vector2 local = Rotate(world.XY() - eye.XY(), -GetNode()->Rotation());
    return {local.x / view.x + 0.5f, local.y / view.y + 0.5f, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    if (!ViewUsable()) return GetNode()->Position();
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    if (!ViewUsable()) {
        const Vector3 eye = GetNode()->Position();
        return Vector3(PixelRect().Center(), world.z - eye.z);
    }
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// --- registry -------------------------------------------------------------------------------

void Camera::AllActive(EngineCore& engine, std::vector<Camera*>& out) {
    out.clear();
    engine.Running<Camera>().AppendTo(out);
    // Few cameras, and depth may change at any time: sort on each read.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // The id settles equal depths because std::sort may reorder ties, and cameras could
        // otherwise swap places between calls.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->GetInstanceID() < b->GetInstanceID();
    });
}

void Camera::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    // A view of no height maps every screen point to the camera's centre: refused, so that
    // the content check finds it before a run does.
    float size = orthographicSize;
    visitor.Field("orthographicSize", size);
    // The value goes through a local copy, so a refused one leaves the old size in place. NaN
    // fails this comparison too and is refused.
    if (size > 0.0f) {
        orthographicSize = size;
    } else {
        visitor.Refuse("orthographicSize", "half the view's height must be above 0, got " + std::to_string(size));
    }
    visitor.Field("depth", depth);
    // Written as [x, y, width, height].
    std::vector<float> rect{viewport.min.x, viewport.min.y, viewport.max.x - viewport.min.x,
                            viewport.max.y - viewport.min.y};
    visitor.Field("viewport", rect);
    // The count is tested before any element is used by index. An authored [0.5, 0, 0.5, 1]
    // becomes min (0.5, 0) and max (1, 1).
    bool sound = rect.size() == 4;
    for (float f : rect) sound = sound && std::isfinite(f);
    if (sound) {
        viewport = {{rect[0], rect[1]}, {rect[0] + rect[2], rect[1] + rect[3]}};
    } else {
        GetCore().GetLog().Warning("Camera viewport must be four finite numbers [x, y, width, height]; kept the old one",
                                     GetNode()->Name(), GetInstanceID());
        visitor.Refuse("viewport", "expected four finite numbers [x, y, width, height]");
    }
    visitor.Field("backgroundColor", backgroundColor);
    visitor.Field("nearClipPlane", nearClipPlane);
    visitor.Field("farClipPlane", farClipPlane);
}

}  // namespace engine
