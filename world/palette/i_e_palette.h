#pragma once

#include <string>
#include <vector>

#include "framework/entities/i_object.h"
#include "framework/library/lerp_function.h"
#include "framework/systems/i_palette_toggle.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "world/palette/character_palette_data.h"

namespace engine {
class Node;
}

namespace Core::Systems {
class InteractiveSystem;
}

namespace Core::Enitites {

/// The character palette: a strip along the bottom of the screen holding one copy of every
/// character. It slides in and out (and moves the room's camera to a height of its own while
/// shown), scrolls sideways under a finger with soft and hard limits and a fling, lets a
/// finger pull an unlocked character up out of it into the room, and takes characters
/// dropped back on it into the slot their x falls in.
///
/// It is a static draggable object: a finger on it never moves the palette, it moves
/// `contents`, the node that holds the copies. The copies are children of `contents` and
/// belong to no room, so the room neither updates them nor offers them touches or drops.
/// There is one palette for the whole play screen; SwitchISystem moves it under the
/// camera of the current room.
class IEPalette : public IObject, public Systems::IPaletteToggle {
public:
    /// How far up (world units) a finger must move from where it went down on a character
    /// before the character comes out of the strip.
    static constexpr float DRAG_THRESHOLD = 0.5f;
    /// The palette's local z under the room's camera.
    static constexpr float CAMERA_LOCAL_Z = 10.0f;
    /// World units per second of the palette's and the camera's slides.
    static constexpr float SLIDE_SPEED = 15.0f;
    /// Fraction of the way to its target the strip moves each frame once no finger holds it.
    static constexpr float EASE_BACK = 0.1f;
    /// A fling moves the strip's target by this many times the last drag step.
    static constexpr float FLING = 5.0f;
    /// Distance from the view's left edge to the toggle button.
    static constexpr float TOGGLE_BUTTON_INSET = 2.5f;
    static constexpr const char* TAP_PALETTE_BUTTON_SOUND = "Audio/pallete";

    explicit IEPalette(engine::Node& node);

    // --- scene data -------------------------------------------------------------------
    /// Resource paths of the character templates offered, in authoring order ("prefabs").
    std::vector<std::string> prefabs;
    /// The node that holds the copies and scrolls sideways ("contents").
    engine::Ref<engine::Node> contents;
    /// Whether the strip is shown; the authored value is the initial state ("isShowing").
    bool isShowing = false;
    /// Horizontal distance between neighbouring characters ("offsetBetweenObjects").
    float offsetBetweenObjects = 3.0f;
    /// Height of the strip's boxes ("height").
    float height = 5.0f;
    /// The palette's local position under the camera while shown ("showPosition").
    engine::Vector2 showPosition{0.0f, 0.0f};
    /// Its local position while hidden ("hidePosition").
    engine::Vector2 hidePosition{0.0f, -10.0f};
    /// The room camera's y while the strip is shown ("showPositionCamera").
    float showPositionCamera = 0.0f;
    /// The show/hide button: replaced at Init by the node of the first canvas below the
    /// palette ("toggleButton").
    engine::Ref<engine::Node> toggleButton;
    /// Pictures of the toggle button's image while the strip is hidden and while it is
    /// shown ("showButtonSprite", "hideButtonSprite"); empty leaves the image alone.
    std::string showButtonSprite;
    std::string hideButtonSprite;

    // --- state, read by tests and state dumps -----------------------------------------
    const std::vector<engine::Ref<IObject>>& List() const { return list; }
    bool IsInitialized() const { return isInitialized; }
    int32_t DragPointerId() const { return dragPointerId; }
    IObject* DragObject() const { return dragObject.Get(); }
    const CharacterPaletteData& CharSelected() const { return charSelected; }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    float LeftLimit() const { return leftLimit; }
    float RightLimit() const { return rightLimit; }
    float LeftLimitSoft() const { return leftLimitSoft; }
    float RightLimitSoft() const { return rightLimitSoft; }
    float OrigCamPos() const { return origCamPos; }

    // --- overrides, in the order the behaviour happens --------------------------------
    /// Once in the whole game: makes the copies, lays them out, sizes the boxes to the
    /// room's view and places the toggle button.
    void Init() override;
    /// Takes a character dropped on the shown strip into the slot its x falls in; refuses
    /// while hidden.
    bool OnHandleInteractee(IObject* interactee) override;
    /// Moves `contents` towards its target: exactly with the finger, easing back within the
    /// soft limits afterwards, never past the hard limits.
    void IUpdate() override;
    /// Starts tracking a finger on the strip; null while another finger is tracked.
    IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Pulls the touched, unlocked character out once the finger is DRAG_THRESHOLD above
    /// where it went down, handing the finger to it; otherwise scrolls the strip.
    IObject* OnPointerDrag(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// A tap on a locked character starts its unlock flow; a moving finger flings the strip.
    IObject* OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId) override;

    // --- operations -------------------------------------------------------------------
    bool IsShowing() const override { return isShowing; }
    /// Shows a hidden strip or hides a shown one, sliding (with `lerp`) or at once, and
    /// moves the room's camera to the matching height.
    void TogglePalette(bool lerp) override;
    /// The toggle button's binding: TogglePalette with a slide.
    void OnToggleButton() { TogglePalette(true); }
    /// Moves the palette to `room`: under its camera, hidden, with every copy initialized
    /// by that room once and kept out of it.
    void SwitchISystem(Systems::InteractiveSystem* room);
    /// Takes `object` out of the strip into the room the palette serves, as a finger pulling
    /// it up does, but with no finger to carry it on; nothing for an object not in the strip.
    void TakeOut(IObject* object);

    void Fields(engine::FieldVisitor& visitor) override;
    void StateFields(engine::FieldVisitor& visitor) override;

private:
    void AddIObject(IObject* object, int index);
    void RemoveIObject(IObject* object);
    IObject* GetDragObject(engine::Vector2 worldPoint);
    void UpdatePositions(const Library::LerpFunction& motion);
    /// Takes the object and every entity below it out of whatever room they are in.
    static void LeaveRooms(IObject* object);
    void ShowToggleButtonState();
    float ViewWidth() const;

    engine::Task SlidePalette(engine::Vector3 target);
    engine::Task SlideCamera(float targetY);

    std::vector<engine::Ref<IObject>> list;
    int32_t dragPointerId = EMPTY;
    engine::Vector2 dragStart;
    engine::Ref<IObject> dragObject;
    float origCamPos = 0.0f;
    Library::LerpFunction direct;
    Library::LerpFunction bounceBack;
    bool isInitialized = false;
    engine::Vector3 targetPosition;
    engine::Vector3 newContentPosition;
    float leftLimit = 0.0f;
    float rightLimit = 0.0f;
    float leftLimitSoft = 0.0f;
    float rightLimitSoft = 0.0f;
    float lastTouchX = 0.0f;
    float currentTouchX = 0.0f;
    std::string tapPalleteButtonSound;
    CharacterPaletteData charSelected;
    engine::TaskHandle slideCoroutine;
    engine::TaskHandle cameraCoroutine;
};

}  // namespace Core::Enitites
