#pragma once

#include <functional>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Preferences;
class Toggle;
}  // namespace engine

namespace ToviPlugin {

/// The consent panel, shown at every start until the player (or a parent) accepts the
/// privacy policy and terms. Accepting records the agreement under "CONSENT_AGREEMENT",
/// hides the panel at once and destroys it a second later; the policy link opens the
/// policy page behind the parental gate.
class ConsentDialog : public engine::Component {
public:
    static constexpr const char* CONSENT_AGREEMENT = "CONSENT_AGREEMENT";
    static constexpr const char* TEMPLATE = "Consent PrivacyPolicy";
    static constexpr float DESTROY_DELAY = 1.0f;
    /// The gate's numbers for the policy link are drawn from 0 to this, both included.
    static constexpr int GATE_LARGEST_NUMBER = 8;

    explicit ConsentDialog(engine::Node& node);

    /// Address of the privacy-policy page ("policyURL").
    std::string policyURL = "https://www.tovi.example/privacy-policy";
    /// Runs after the agreement is recorded; optional.
    std::function<void()> action;
    /// The check box that shows whether consent has been given ("privacyPolicy").
    engine::Ref<engine::Toggle> privacyPolicy;

    /// True when the store holds the agreement key.
    static bool IsConsentAgreed(const engine::Preferences& preferences);

    /// The accept button.
    void AcceptedTermsAndConditions();
    /// The privacy-policy link.
    void OpenPrivacyPolicyLink();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

/// Registers ConsentDialog and the operations its template binds.
void RegisterConsentComponents();

}  // namespace ToviPlugin
