#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace ToviPlugin {

class ParentalGate;

/// A digit key of the parental gate: its node's name ("0" to "9") is the digit it types.
/// Its button's click is bound to Pressed.
class PGButton : public engine::Component {
public:
    explicit PGButton(engine::Node& node);

    /// The gate among the key's ancestors, found before the key's first frame.
    engine::Ref<ParentalGate> parentalGate;

    /// Types this key's digit into its gate.
    void Pressed();

protected:
    void Start() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace ToviPlugin
