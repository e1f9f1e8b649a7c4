/*
 * Finds the gate above a key once at start and passes it the key's node name on each press, so
 * renaming the node changes what it types.
 */
#include "services/parental_gate/pg_button.h"

#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "services/parental_gate/parental_gate.h"

namespace ToviPlugin {

PGButton::PGButton(engine::Node& node) : engine::Component(node) {}

void PGButton::Start() {
    parentalGate = engine::Ref<ParentalGate>(GetNode()->GetComponentInParent<ParentalGate>(true));
    if (!parentalGate)
        GetEngine().GetLog().Warning("PGButton has no ParentalGate above it", GetNode()->Name(), GetInstanceID());
}

void PGButton::Pressed() {
    // Without a gate the press is ignored.
    if (ParentalGate* gate = parentalGate.Get()) gate->ButtonPressed(GetNode()->Name());
}

}  // namespace ToviPlugin
