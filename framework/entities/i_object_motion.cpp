#include <cmath>

#include "framework/entities/i_object.h"
#include "framework/library/easing.h"
#include "framework/library/vector_extension.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"

namespace Core::Enitites {

using engine::Vector3;
using Library::LerpFunction;

namespace {
/// A drop from farther than this falls with a bounce instead of sliding.
constexpr float FALL_DISTANCE = 2.0f;
constexpr float FALL_STEP = 0.04f;
/// The fall's landing sound plays at the first step past this progress.
constexpr float FALL_LANDING = 0.5f;
/// The quick slide's progress per frame, in frame times.
constexpr float QUICK_SLIDE_SPEED = 5.0f;

float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }
}  // namespace

void IObject::StopMotion() {
    if (moveCoroutine) StopTask(moveCoroutine);
    moveCoroutine = {};
}

void IObject::MoveTo(Vector3 newPos, std::optional<LerpFunction> lerpFunction, bool isLocal) {
    engine::Node* node = GetNode();
    if (isLocal) {
        Vector3 local = node->LocalPosition();
        node->SetLocalPosition({local.x, local.y, newPos.z});
    } else {
        Vector3 world = node->Position();
        node->SetPosition({world.x, world.y, newPos.z});
    }
    StopMotion();
    motionEnd = newPos;
    motionEndIsLocal = isLocal;
    motionOnFinish = lerpFunction ? lerpFunction->OnFinish : Library::IObjectDelegate{};
    engine::TaskHandle started = StartTask(MoveToCoroutine(newPos, std::move(lerpFunction), isLocal));
    // A motion that ended in its first step has already cleared the slot, and its finish
    // callback may have started the next motion there.
    if (started.IsRunning()) moveCoroutine = started;
}

engine::Task IObject::MoveToCoroutine(Vector3 end, std::optional<LerpFunction> lerpFunction, bool isLocal) {
    engine::Node* node = GetNode();
    const Vector3 start = isLocal ? node->LocalPosition() : node->Position();
    const LerpFunction motion = lerpFunction ? *lerpFunction
                                             : LerpFunction::GetLerpFunction(
                                                   &Library::Easing::Linear,
                                                   QUICK_SLIDE_SPEED * GetEngine().Time().deltaTime, std::nullopt);
    auto place = [node, isLocal](Vector3 position) {
        if (isLocal)
            node->SetLocalPosition(position);
        else
            node->SetPosition(position);
    };
    auto finish = [this, &lerpFunction] {
        // Cleared before the callback, which may start the next motion.
        moveCoroutine = {};
        motionOnFinish = {};
        if (lerpFunction && lerpFunction->OnFinish) lerpFunction->OnFinish(this);
    };
    // A motion whose progress never grows (a zero step, as before the first frame has a
    // frame time) would never arrive: it arrives at once instead.
    if (!motion.Ends()) {
        place(end);
        finish();
        co_return;
    }
    bool soundPending = motion.playGroundHitSound;
    float alpha = 0.0f;
    while (true) {
        place(Library::Extensions::Vector3Extension::Lerp(start, end, alpha, motion.function));
        if (alpha > Library::GROUND_HIT_PROGRESS && soundPending) {
            PlayGroundHitSound();
            soundPending = false;
        } else if (alpha >= 1.0f) {
            finish();
            co_return;
        }
        if (motion.wait)
            co_await engine::WaitSeconds{*motion.wait};
        else
            co_await engine::NextFrame{};
        alpha += motion.step;
    }
}

void IObject::DropTo(float worldBotton, float zOrder) {
    Vector3 target = PositionAfterSettingBottom(worldBotton);
    target.z = zOrder;
    if (std::fabs(Position().y - target.y) > FALL_DISTANCE) {
        // The fall replaces whatever motion was running, as a new MoveTo does.
        StopMotion();
        motionEnd = target;
        motionEndIsLocal = false;
        motionOnFinish = {};
        moveCoroutine = StartTask(FallFromAbove(target));
    } else {
        MoveTo(target, std::nullopt, false);
    }
}

void IObject::FinishMotion() {
    if (!moveCoroutine.IsRunning()) return;
    StopMotion();
    if (motionEndIsLocal)
        GetNode()->SetLocalPosition(motionEnd);
    else
        GetNode()->SetPosition(motionEnd);
    // Taken out first: the callback may start the next motion.
    Library::IObjectDelegate onFinish = std::move(motionOnFinish);
    motionOnFinish = {};
    if (onFinish) onFinish(this);
}

engine::Task IObject::FallFromAbove(Vector3 targetPosition) {
    bool soundPending = true;
    const Vector3 start = Position();
    float value = 0.0f;
    bool first = true;
    while (true) {
        if (!first && value > FALL_LANDING && soundPending) {
            PlayGroundHitSound();
            soundPending = false;
        }
        first = false;
        // Sideways only during the fall itself; the bounce is vertical.
        float across = value < FALL_LANDING ? value : 1.0f;
        Position({EaseOutSingleBounce(start.x, targetPosition.x, across),
                  EaseOutSingleBounce(start.y, targetPosition.y, value), targetPosition.z});
        if (value >= 1.0f) co_return;
        value = Clamp01(value + FALL_STEP);
        co_await engine::NextFrame{};
    }
}

float IObject::EaseOutSingleBounce(float start, float end, float value) {
    using namespace Library::Easing;
    float d = end - start;
    // The bounce rises against the direction of the fall, one world unit high.
    float s = -d >= 0.0f ? 1.0f : -1.0f;
    if (value < 0.5f) return start + d * EaseInQuad(0.0f, 1.0f, 2.0f * value);
    if (value < 0.75f) return end + s * EaseOutQuad(0.0f, 1.0f, (value - 0.5f) * 4.0f);
    return end + s * EaseInQuad(1.0f, 0.0f, (value - 0.75f) * 4.0f);
}

}  // namespace Core::Enitites
