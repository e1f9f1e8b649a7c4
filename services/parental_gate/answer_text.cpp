/*
 * Hands the Text on its own node to the nearest gate above as the echo of typed digits; without a
 * gate it does nothing.
 */
#include "services/parental_gate/answer_text.h"

#include "platform/engine/core/node.h"
#include "platform/engine/ui/text.h"
#include "services/parental_gate/parental_gate.h"

namespace ToviPlugin {

AnswerText::AnswerText(engine::Node& node) : engine::Component(node) {}

void AnswerText::Start() {
    if (auto* gate = GetNode()->GetComponentInParent<ParentalGate>(true))
        gate->SetAnswerText(GetNode()->GetComponent<engine::Text>());
}

}  // namespace ToviPlugin
