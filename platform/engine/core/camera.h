#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

class EngineCore;

/// An orthographic camera on its node.
///
/// The camera looks along +z from its node's world position: it sees what lies between
/// `nearClipPlane` and `farClipPlane` in front of it (a camera at z -50 sees z -49.7 to 950
/// with the defaults). The view is `orthographicSize` world units from its centre to its
/// top edge; its width follows from the aspect of the camera's pixel rect, the part of the
/// engine's screen (Engine::ScreenSize) that `viewport` covers. The node's world rotation
/// turns the view; its scale does not change it.
///
/// Coordinates: screen points are pixels with the origin at the bottom left of the screen
/// and y up; viewport points run from (0, 0) at the bottom left to (1, 1) at the top right
/// of this camera's pixel rect. In every conversion z is the distance in front of the
/// camera: a world point's z minus the camera's world z.
class Camera final : public Component {
public:
    explicit Camera(Node& node);
    ~Camera() override;

    // --- authored fields ------------------------------------------------------------
    /// Half the view's height in world units ("orthographicSize"); 5 by default.
    float orthographicSize = 5.0f;
    /// Drawing and event order ("depth"): higher depths draw later and take pointer events
    /// first.
    int32_t depth = 0;
    /// The part of the screen this camera draws into, in screen fractions ("viewport",
    /// authored as [x, y, width, height]); the whole screen by default.
    Rect viewport{{0.0f, 0.0f}, {1.0f, 1.0f}};
    /// Colour the camera's pixel rect is cleared to ("backgroundColor").
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Nearest distance in front of the camera that it sees ("nearClipPlane").
    float nearClipPlane = 0.3f;
    /// Farthest distance in front of the camera that it sees ("farClipPlane").
    float farClipPlane = 1000.0f;

    // --- view -----------------------------------------------------------------------
    /// The camera's part of the screen in pixels.
    Rect PixelRect() const;
    /// Width over height of the pixel rect; 0 when the rect is empty.
    float Aspect() const;
    /// Full width and height of the view in world units.
    Vector2 ViewSize() const;
    /// True when the distance in front of the camera lies between the clip planes.
    bool SeesDepth(float distanceInFront) const;

    // --- conversions ----------------------------------------------------------------
    /// A degenerate view (an empty pixel rect, or a size that is not above 0) has no
    /// conversion: it gives the view's centre (the camera's position for world points,
    /// (0.5, 0.5) for viewport points, the pixel rect's centre for screen points), with a
    /// Warning line once until the view is sound again.
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    /// The enabled cameras on active nodes, by increasing depth (drawing order), ties by
    /// instance id, into `out` (cleared first).
    static void AllActive(EngineCore& engine, std::vector<Camera*>& out);

    /// True when the view has an area and a finite, positive size; a Warning line once
    /// otherwise, until it is sound again.
    bool ViewUsable() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
    RunningSetKey JoinsRunningSet() const override { return RunningSetKeyOf<Camera>(); }

private:

    mutable bool warnedDegenerate_ = false;
};

}  // namespace engine
