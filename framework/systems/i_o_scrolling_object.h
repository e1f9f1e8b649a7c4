#pragma once

#include <cstdint>
#include <vector>

#include "framework/entities/i_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Node;
}

namespace Core::Systems {

class IInputSystem;

/// The room's background listener and camera mover. The input system offers it every
/// pointer event no object takes: a finger on empty space scrolls the room sideways, a
/// flick carries on and eases out, a finger holding an object near the left or right screen
/// edge scrolls the room too, and nodes tagged "Parallax" follow the camera at a fraction
/// of its movement. Only the camera's x changes while `lockY` is set (the default).
///
/// It is an entity of its room, but never one of the room's draggable objects: it has no
/// touch collider and stays out of the object tables. Its main collider covers the room.
class IOScrollingObject : public Enitites::IObject {
public:
    /// The parallax depth divisor: a layer at this z keeps its offset to the camera.
    static constexpr float D = 100.0f;
    /// Share of the remaining way the camera covers each frame while nothing drags the view.
    static constexpr float EASE_FACTOR = 0.1f;
    /// How many times the last drag step a flick carries the view on.
    static constexpr float FLICK_FACTOR = 5.0f;
    /// World units the target moves per auto-scroll call.
    static constexpr float AUTO_SCROLL_STEP = 0.15f;
    /// Engine tag of the nodes that move with parallax.
    static constexpr const char* PARALLAX_TAG = "Parallax";

    explicit IOScrollingObject(engine::Node& node);

    void Init() override;
    void OnRegistered() override {}
    void OnUnRegistered() override {}
    bool OnObstructInteractee(Enitites::IObject*) override { return false; }
    /// Moves the camera x towards the target, within the limits, and moves the parallax
    /// layers after it.
    void IUpdate() override;
    /// Starts dragging the view unless another pointer drags it; always takes the pointer.
    Enitites::IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Scrolls by the finger's step for the dragging pointer; answers every pointer.
    Enitites::IObject* OnPointerDrag(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Ends the drag with a flick for the dragging pointer; answers every pointer.
    Enitites::IObject* OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// The pointer is gone without lifting (its room went inactive): its drag of the view
    /// ends where it is, with no flick, and it no longer auto-scrolls.
    void CancelPointer(int32_t pointerId);
    /// Puts the view at camera x `x` at once and lets it rest there (the soft limits still
    /// hold it inside the room), as a child's scroll that ended there would.
    void ScrollTo(float x);
    /// A tap on empty space: closes the character palette when it is open. Always used.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Moves the target towards a screen edge when the pointer is beyond the threshold;
    /// `viewportNormalized` runs from -0.5 to 0.5 across the view. True when it scrolled.
    virtual bool AutoScroll(engine::Vector2 viewportNormalized, int32_t pointerId);

    /// Places every parallax layer for the camera's current world x.
    void ParallaxUpdate();

    // --- state, for the room and for diagnostics -------------------------------------
    int32_t PointerId() const { return pointerId; }
    int32_t AutoScrollPointerId() const { return autoScrollPointerId; }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    float LeftLimit() const { return leftLimit; }
    float RightLimit() const { return rightLimit; }
    float LeftLimitSoft() const { return leftLimitSoft; }
    float RightLimitSoft() const { return rightLimitSoft; }
    size_t ParallaxLayerCount() const { return parallaxTransforms.size(); }

protected:
    /// Keeps a resting finger that holds an object at a screen edge scrolling the room.
    void AutoScrollUpdate();

    /// Viewport units from the screen centre beyond which a held pointer auto-scrolls.
    float autoScrollThreshold = 0.4f;
    bool lockX = false;
    bool lockY = true;
    /// The pointer dragging the view; EMPTY when none.
    int32_t pointerId = EMPTY;
    /// The pointer, holding an object, that last auto-scrolled; EMPTY when none.
    int32_t autoScrollPointerId = EMPTY;
    /// The drag's reference point, corrected for the camera's own movement.
    engine::Vector3 lastTouch;
    engine::Vector3 currentTouch;
    /// The last drag step.
    engine::Vector3 draggedDistance;
    /// Where the camera is heading; its x is used.
    engine::Vector3 targetPosition;
    /// The camera x of the last update.
    engine::Vector3 newCamPosition;

private:
    IInputSystem* Input() const;
    /// The camera x limits for a view this wide: the view shows the room from its left end
    /// to its right end and no further; a view wider than the room stays on its centre.
    void SetLimits(float viewWidth);

    float leftLimit = 0.0f;
    float rightLimit = 0.0f;
    float leftLimitSoft = 0.0f;
    float rightLimitSoft = 0.0f;
    /// The view width the limits were set for.
    float limitsViewWidth = 0.0f;
    std::vector<engine::Vector3> originalPositions;
    std::vector<engine::Ref<engine::Node>> parallaxTransforms;
};

}  // namespace Core::Systems
