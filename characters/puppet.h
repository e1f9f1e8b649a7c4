#pragma once

#include <cstdint>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Node;
}

namespace Core::Enitites::Character {

enum class EyesState : int32_t { EyesOpen = 0, EyesClosed = 1 };

/// The procedural animation of a character, on the character's root node: the arms trail
/// behind the character as it moves and settle to a resting angle when it stops, the eyes
/// blink at a rhythm drawn once per character, the character can sleep with its eyes shut,
/// and the mouth opens and closes on request. Runs in the fixed step, apart from the room.
///
/// Angles are degrees about z and are authored for the left arm; the right arm mirrors
/// them. The hands bend an arm by adding an offset to its target.
class Puppet : public engine::Component {
public:
    explicit Puppet(engine::Node& node);

    // --- movement ---------------------------------------------------------------------
    /// The node's local position at the previous fixed step.
    engine::Vector3 prevPosition;
    /// The node's local position at the current step (world position until the first step).
    engine::Vector3 currPosition;

    // --- authored: "Angles are w.r.t. Left Hand", each 0 to 359 -------------------------
    /// Resting angle: the left arm rests at +IdleRotation, the right at -IdleRotation.
    float IdleRotation = 0.0f;
    /// Upper bound of the left arm's swing (the right arm's lower bound is 360 - this).
    float minRotation = 0.0f;
    /// Lower bound of the left arm's swing (the right arm's upper bound is 360 - this).
    float maxRotation = 0.0f;
    /// Degrees of swing per unit moved in a step, and the turning rate while moving.
    float movementSpeed = 10.0f;
    /// The turning rate while idle.
    float idleSpeed = 3.0f;

    // --- set by the hands -------------------------------------------------------------
    float leftHandOffset = 0.0f;
    float rightHandOffset = 0.0f;

    // --- parts (found at creation, inactive ones included; none when missing) -----------
    engine::Ref<engine::Node> eyesOpenGO;
    engine::Ref<engine::Node> eyesClosedGO;
    engine::Ref<engine::Node> mouthOpen;
    engine::Ref<engine::Node> mouthClosed;
    /// The arms drawn with an empty hand: the nodes that swing.
    engine::Ref<engine::Node> leftHand;
    engine::Ref<engine::Node> rightHand;
    /// The arms drawn holding something; shown instead by the hands, never swung.
    engine::Ref<engine::Node> leftHandHolding;
    engine::Ref<engine::Node> rightHandHolding;

    // --- blinking ---------------------------------------------------------------------
    /// Seconds the eyes stay open between blinks, and closed in a blink; drawn at creation.
    float eyesOpenTime = 1.5f;
    float eyesClosedTime = 0.25f;
    /// A step that moves strictly less than this on both axes is idle.
    float movementThreshold = 0.01f;

    // --- state ------------------------------------------------------------------------
    float leftTargetRotation = 0.0f;
    float rightTargetRotation = 0.0f;
    bool isCharacterIdle = false;
    bool canBlink = false;
    EyesState eyesState = EyesState::EyesOpen;
    /// The puppet clock's value at which the eyes switch next.
    double nextBlink = 0.0;
    /// The puppet's own clock; it stands still while blinking is off.
    double GameTimeElapsed = 0.0;

    // --- operations -------------------------------------------------------------------
    /// Shows the open mouth and hides the closed one, or the reverse.
    void OpenMouth(bool open);
    /// Stops blinking and closes the eyes until StartEyesBlinking.
    void Sleep();
    /// Blinking resumes where Sleep stopped it: the pending switch (which opens the eyes)
    /// comes after the time that remained.
    void StartEyesBlinking();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// Finds the parts, puts the arms at rest at once, draws the blink rhythm.
    void Awake() override;
    /// The arm swing, then the blink.
    void FixedUpdate() override;
    uint8_t UpdateMask() const override { return WANTS_FIXED_UPDATE; }

private:
    void SwingArms(float deltaTime);
    void Blink(float deltaTime);
    void SetEyes(EyesState state);
};

/// An angle in degrees brought into [0, 360).
float Angle360(float degrees);
/// The z angle, in degrees within (-180, 180], of the normalised linear interpolation of the
/// rotations about z by `from` and `to` degrees, along the shorter way, at fraction `t`
/// clamped to [0, 1].
float NlerpAngle(float from, float to, float t);

}  // namespace Core::Enitites::Character
