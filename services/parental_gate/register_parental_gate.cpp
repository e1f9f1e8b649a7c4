/*
 * Makes the gate's four components and two click operations available by name to the engine's
 * registries.
 */
#include "services/parental_gate/register_parental_gate.h"

#include "platform/engine/core/operation_registry.h"
#include "platform/engine/core/type_registry.h"
#include "services/parental_gate/answer_text.h"
#include "services/parental_gate/parental_gate.h"
#include "services/parental_gate/pg_button.h"
#include "services/parental_gate/question_text.h"

namespace ToviPlugin {

void RegisterParentalGateComponents() {
    auto& types = engine::TypeRegistry::Instance();
    // These strings are the names documents use, so changing one breaks templates that mention it,
    // even though the code still compiles.
    types.RegisterComponent<ParentalGate>("ParentalGate");
    types.RegisterComponent<PGButton>("PGButton");
    types.RegisterComponent<AnswerText>("AnswerText");
    types.RegisterComponent<QuestionText>("QuestionText");
    auto& operations = engine::OperationRegistry::Instance();
    // Typing and leaving are the two actions that buttons bind to.
    operations.Register<PGButton>("Pressed", &PGButton::Pressed);
    operations.Register<ParentalGate>("Exit", &ParentalGate::Exit);
}

}  // namespace ToviPlugin
