#pragma once

#include <functional>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace ToviPlugin {

/// The parental gate panel: an arithmetic question and a keypad of digit buttons in front
/// of every action meant for adults. The dialogs facade creates it from its template, sets
/// `question`, `answer` and `handler` in the same frame, and forgets it; the panel calls
/// the handler once, true after the right answer, false when the adult leaves with Exit,
/// and destroys itself.
///
/// Typing reaches the answer's length, then the check runs: 0.5 s, then green and 0.5 s
/// later true; or red, a shake of the answer text, and the typed digits cleared for another
/// try. Keys pressed while a check runs are ignored.
class ParentalGate : public engine::Component {
public:
    static constexpr float CHECK_DELAY = 0.5f;
    static constexpr float SHAKE_SPEED = 0.5f;
    static constexpr float SHAKE_AMOUNT = 10.0f;
    static constexpr float SHAKE_END = 12.566371f;  // two full swings: t up to 4 pi

    explicit ParentalGate(engine::Node& node);

    /// The expected answer, in decimal digits ("answer").
    std::string answer;
    /// The question text ("question").
    std::string question;
    /// A message line of the panel ("message"; scene data).
    engine::Ref<engine::Text> message;
    /// The caller's handler; called at most once.
    std::function<void(bool)> handler;

    /// Appends a digit to what has been typed, unless a check is running, and starts the
    /// check once the answer's length is reached.
    void ButtonPressed(const std::string& num);
    /// Leaves the panel: handler(false), then the panel is destroyed (the close button).
    void Exit();
    /// The text that echoes the typed digits; shows them at once.
    void SetAnswerText(engine::Text* text);
    /// The text that shows the question; shows it at once.
    void SetQuestionText(engine::Text* text);
    /// Shows a message in the message line.
    void SetMessageText(const std::string& msg);

    const std::string& Typed() const { return typed; }
    bool IsChecking() const { return checkCoroutine.IsRunning(); }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    engine::Task CheckResult();
    engine::Task ShakeTransform(engine::Ref<engine::RectTransform> rect);
    void Finish(bool passed);

    engine::Ref<engine::Text> answerText;
    engine::Ref<engine::Text> questionText;
    std::string typed;
    engine::TaskHandle checkCoroutine;
    bool finished = false;
};

}  // namespace ToviPlugin
