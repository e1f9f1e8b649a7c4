/*
 * Hands the Text on its own node to the nearest gate above, which writes the question into it;
 * without a gate it does nothing.
 */
#include "services/parental_gate/question_text.h"

#include "platform/engine/core/node.h"
#include "platform/engine/ui/text.h"
#include "services/parental_gate/parental_gate.h"

namespace ToviPlugin {

QuestionText::QuestionText(engine::Node& node) : engine::Component(node) {}

void QuestionText::Start() {
    if (auto* gate = GetNode()->GetComponentInParent<ParentalGate>(true))
        gate->SetQuestionText(GetNode()->GetComponent<engine::Text>());
}

}  // namespace ToviPlugin
