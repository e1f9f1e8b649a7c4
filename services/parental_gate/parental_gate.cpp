/*
 * Runs a question panel from key presses to a single yes or no. ButtonPressed collects digits and
 * starts CheckResult once enough are typed; that coroutine either finishes the panel or shakes the
 * text and clears the digits for another try. Exit cancels a check and finishes with false. Both
 * endings go through Finish, whose flag blocks later input.
 */
#include "services/parental_gate/parental_gate.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace ToviPlugin {

ParentalGate::ParentalGate(engine::Node& node) : engine::Component(node) {}

void ParentalGate::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("answer", answer);
    visitor.Field("question", question);
    visitor.Field("message", message);
}

void ParentalGate::ButtonPressed(const std::string& num) {
    if (finished || checkCoroutine.IsRunning()) return;
    typed += num;
    if (engine::Text* text = answerText.Get()) text->text = typed;
    // With the answer "12", "1" only echoes and "2" starts the check. Length alone triggers it;
    // the comparison comes after the delay.
    if (typed.size() >= answer.size()) checkCoroutine = StartTask(CheckResult());
}

void ParentalGate::Exit() {
    if (finished) return;
    // A check that is still running must not answer after the adult has left.
    StopTask(checkCoroutine);
    Finish(false);
}

void ParentalGate::SetAnswerText(engine::Text* text) {
    answerText = engine::Ref<engine::Text>(text);
    // Digits typed before the text was attached appear at once.
    if (text) text->text = typed;
}

void ParentalGate::SetQuestionText(engine::Text* text) {
    questionText = engine::Ref<engine::Text>(text);
    if (text) text->text = question;
}

void ParentalGate::SetMessageText(const std::string& msg) {
    if (engine::Text* text = message.Get()) text->text = msg;
}

void ParentalGate::Finish(bool passed) {
    finished = true;
    // The handler is moved to a local before the node is destroyed, so the call does not depend on
    // the member, and a second call finds nothing.
    std::function<void(bool)> call = std::move(handler);
    handler = nullptr;
    GetEngine().Destroy(GetNode());
    if (call) call(passed);
}

engine::Task ParentalGate::CheckResult() {
    co_await engine::WaitSeconds{CHECK_DELAY};
    if (typed == answer) {
        if (engine::Text* text = answerText.Get()) text->color = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
        // The check still counts as running here, so leaving during the green phase reports false.
        co_await engine::WaitSeconds{CHECK_DELAY};
        Finish(true);
        co_return;
    }
    engine::Text* text = answerText.Get();
    engine::Color before = text ? text->color : engine::Color::White();
    if (text) {
        text->color = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
        if (engine::RectTransform* rect = text->GetRectTransform()) {
            engine::TaskHandle shake = StartTask(ShakeTransform(engine::Ref<engine::RectTransform>(rect)));
            // Waiting for the shake keeps this check running, so keys stay ignored until the
            // digits are cleared.
            co_await shake;
        }
    }
    typed.clear();
    // Fetched again because the text may have gone during the wait.
    if (engine::Text* after = answerText.Get()) {
        after->color = before;
        after->text.clear();
    }
}

engine::Task ParentalGate::ShakeTransform(engine::Ref<engine::RectTransform> rect) {
    if (!rect) co_return;
    const engine::Vector2 origin = rect->anchoredPosition;
    // t goes from 0 to 12.5 in steps of 0.5, one per frame, which makes 26 positions at most 10
    // units from the origin.
    for (float t = 0.0f; t <= SHAKE_END; t += SHAKE_SPEED) {
        if (!rect) co_return;
        rect->anchoredPosition = engine::Vector2{origin.x + std::sin(t) * SHAKE_AMOUNT, origin.y};
        co_await engine::NextFrame{};
    }
    // The last step leaves a small offset, as sin(12.5) is about -0.07, so the exact position is
    // put back.
    if (rect) rect->anchoredPosition = origin;
    co_await engine::WaitSeconds{CHECK_DELAY};
}

}  // namespace ToviPlugin
