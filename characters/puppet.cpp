/*
 * Turns a node's movement between fixed steps into arm swing and runs an eye blink on a clock of
 * its own. Awake finds the parts and draws the blink times; FixedUpdate then picks a target angle
 * per arm, turns the arm part of the way there and checks whether the eyes are due to switch. The
 * swing starts from the arm's present rotation, so a step builds on the one before it. Part
 * references may be empty, and the code tests them before use.
 */
#include "characters/puppet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/library/transform_extension.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"

namespace Core::Enitites::Character {

using Library::Extensions::TransformExtension;

namespace {
constexpr float DEG_TO_RAD = 3.14159265358979323846f / 180.0f;
constexpr float MIN_EYES_OPEN = 1.5f, MAX_EYES_OPEN = 2.5f;
constexpr float MIN_EYES_CLOSED = 0.15f, MAX_EYES_CLOSED = 0.25f;

engine::Node* Part(engine::Node* root, const std::vector<std::string>& path) {
    return TransformExtension::FindByHierarchy(root, path);
}

// An empty reference is skipped, so a puppet without that part still runs.
void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (engine::Node* n = node.Get()) n->SetActive(shown);
}

void RefuseOutsideCircle(engine::FieldVisitor& visitor, const char* name, float value) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The upper limit is 359 itself, so 359.5 is refused.
    if (!(value >= 0.0f && value <= 359.0f)) visitor.Refuse(name, "an angle from 0 to 359 degrees");
}
}  // namespace

float Angle360(float degrees) {
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 on the next line, while 725
    // gives 5.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // Adding 360 to a tiny negative number can round to exactly 360, which would break the
    // half-open range, so that case becomes 0.
    return a >= 360.0f ? 0.0f : a;
}

float NlerpAngle(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Unit quaternions of rotations about z: (z, w) = (sin(a / 2), cos(a / 2)).
    float z0 = std::sin(from * 0.5f * DEG_TO_RAD), w0 = std::cos(from * 0.5f * DEG_TO_RAD);
    float z1 = std::sin(to * 0.5f * DEG_TO_RAD), w1 = std::cos(to * 0.5f * DEG_TO_RAD);
    // A quaternion and its negative are the same rotation. A negative dot product means the pair
    // lies the long way round, so one is flipped. From 350 to 10 at t = 0.5, the half angles 175
    // and 5 give a negative dot; after the flip z cancels out and the result is 0, not 180.
    if (z0 * z1 + w0 * w1 < 0.0f) {
        z1 = -z1;
        w1 = -w1;
    }
    float z = z0 + (z1 - z0) * t, w = w0 + (w1 - w0) * t;
    // atan2 is indifferent to the length, so normalising changes nothing here.
    float degrees = 2.0f * std::atan2(z, w) / DEG_TO_RAD;
    // Twice atan2 spans -360 to 360, so one turn at most is taken off or added to reach (-180,
    // 180].
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

Puppet::Puppet(engine::Node& node) : engine::Component(node) {}

void Puppet::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("IdleRotation", IdleRotation);
    // Checked after the Field call, so that a value the visitor stores there is the one tested.
    RefuseOutsideCircle(visitor, "IdleRotation", IdleRotation);
    visitor.Field("minRotation", minRotation);
    RefuseOutsideCircle(visitor, "minRotation", minRotation);
    visitor.Field("maxRotation", maxRotation);
    RefuseOutsideCircle(visitor, "maxRotation", maxRotation);
    visitor.Field("movementSpeed", movementSpeed);
    visitor.Field("idleSpeed", idleSpeed);
}

void Puppet::Awake() {
    engine::Node* root = GetNode();
    eyesOpenGO = Part(root, {"Body", "Head", "Face", "Eyes", "Open State"});
    eyesClosedGO = Part(root, {"Body", "Head", "Face", "Eyes", "Closed State"});
    mouthOpen = Part(root, {"Body", "Head", "Face", "Mouth", "Open State"});
    mouthClosed = Part(root, {"Body", "Head", "Face", "Mouth", "Closed State"});
    leftHand = Part(root, {"Body", "Hands", "Left", "Empty State"});
    rightHand = Part(root, {"Body", "Hands", "Right", "Empty State"});
    leftHandHolding = Part(root, {"Body", "Hands", "Left", "Holding State"});
    rightHandHolding = Part(root, {"Body", "Hands", "Right", "Holding State"});

    currPosition = root->Position();
    // Set outright instead of eased, so the arms don't swing into place when the character
    // appears.
    if (engine::Node* arm = leftHand.Get()) arm->SetRotation(IdleRotation);
    if (engine::Node* arm = rightHand.Get()) arm->SetRotation(-IdleRotation);
    engine::Random& random = GetCore().GetRandom();
    eyesOpenTime = random.Range(MIN_EYES_OPEN, MAX_EYES_OPEN);
    eyesClosedTime = random.Range(MIN_EYES_CLOSED, MAX_EYES_CLOSED);
    canBlink = true;
}

void Puppet::FixedUpdate() {
    const float deltaTime = GetCore().Time().fixedDeltaTime;
    SwingArms(deltaTime);
    Blink(deltaTime);
}

void Puppet::SwingArms(float deltaTime) {
    engine::Node* node = GetNode();
    currPosition = node->LocalPosition();
    const float dx = currPosition.x - prevPosition.x;
    const float dy = currPosition.y - prevPosition.y;
    // Only this step's displacement counts, so slow movement below the threshold is treated as
    // standing still.
    isCharacterIdle = -movementThreshold < dy && dy < movementThreshold && -movementThreshold < dx &&
                      dx < movementThreshold;
    if (isCharacterIdle) {
        leftTargetRotation = IdleRotation;
        rightTargetRotation = -IdleRotation;
    } else {
        // Sideways movement turns both arms the same way, against the motion; vertical movement
        // turns them in opposite senses. With speed 10, a step of dx = 0.5 and dy = 0.2 gives x =
        // -5 and y = 2: -3 for the left arm and -7 for the right.
        const float x = -dx * movementSpeed;
        const float y = dy * movementSpeed;
        if (engine::Node* arm = leftHand.Get()) {
            float a = Angle360(arm->Rotation()) + x + y;
            // maxRotation is the lower limit here and minRotation the upper one. With 300 and 340,
            // a sum of 290 becomes 300 and 350 becomes 340.
            leftTargetRotation = a < maxRotation ? maxRotation : (a > minRotation ? minRotation : a);
        }
        if (engine::Node* arm = rightHand.Get()) {
            float b = Angle360(arm->Rotation()) + x - y;
            // Mirroring swaps the limits: 300 and 340 on the left become an upper limit of 60 and
            // a lower one of 20 on the right.
            float upper = 360.0f - maxRotation, lower = 360.0f - minRotation;
            rightTargetRotation = b > upper ? upper : (b < lower ? lower : b);
        }
    }
    // Stored on idle steps as well, so the next difference covers a single step.
    prevPosition = node->LocalPosition();

    // The fraction of the remaining turn made in this step: 0.02 s at speed 10 gives 0.2.
    // NlerpAngle caps it at 1, so a large speed can't overshoot. The hand offset joins the target
    // after the limits were applied, so a bent arm may go beyond them.
    const float t = deltaTime * (isCharacterIdle ? idleSpeed : movementSpeed);
    if (engine::Node* arm = leftHand.Get())
        arm->SetRotation(NlerpAngle(arm->Rotation(), leftTargetRotation + leftHandOffset, t));
    if (engine::Node* arm = rightHand.Get())
        arm->SetRotation(NlerpAngle(arm->Rotation(), rightTargetRotation + rightHandOffset, t));
}

void Puppet::Blink(float deltaTime) {
    if (!canBlink) return;
    GameTimeElapsed += deltaTime;
    // nextBlink starts at 0, so the first step with time on the clock closes the eyes.
    if (GameTimeElapsed <= nextBlink) return;
    if (eyesState == EyesState::EyesOpen) {
        SetEyes(EyesState::EyesClosed);
        // Added to the scheduled time and not to the clock, so step rounding doesn't build up.
        // With 0.2 closed and 2.0 open, the switches fall due at 0, 0.2, 2.2 and 2.4.
        nextBlink += eyesClosedTime;
    } else {
        SetEyes(EyesState::EyesOpen);
        nextBlink += eyesOpenTime;
    }
}

void Puppet::SetEyes(EyesState state) {
    const bool open = state == EyesState::EyesOpen;
    Show(eyesOpenGO, open);
    Show(eyesClosedGO, !open);
    eyesState = state;
}

void Puppet::OpenMouth(bool open) {
    Show(mouthOpen, open);
    Show(mouthClosed, !open);
}

void Puppet::Sleep() {
    // Freezes the puppet clock as well, since Blink returns before advancing it.
    canBlink = false;
    SetEyes(EyesState::EyesClosed);
}

void Puppet::StartEyesBlinking() { canBlink = true; }

}  // namespace Core::Enitites::Character
