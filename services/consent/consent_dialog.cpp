/*
 * Records the player's consent and opens the privacy policy behind a parental question. Start only
 * shows the stored state in the check box; accepting writes the key, runs the optional action,
 * hides the panel and destroys it after a delay. Work that outlasts the dialog, the delayed
 * destruction and the gate's answer, holds copies or a Ref instead of the dialog itself. The two
 * button handlers are bound by name through the operation registry.
 */
#include "services/consent/consent_dialog.h"

#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/core/random.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/core/type_registry.h"
#include "services/dialogs/ui_manager.h"
#include "services/plugin/local_date_time.h"
#include "services/plugin/plugin_manager.h"

namespace ToviPlugin {

ConsentDialog::ConsentDialog(engine::Node& node) : engine::Component(node) {}

void ConsentDialog::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("policyURL", policyURL);
    visitor.Field("privacyPolicy", privacyPolicy);
}

bool ConsentDialog::IsConsentAgreed(const engine::Preferences& preferences) {
    return preferences.HasKey(CONSENT_AGREEMENT);
}

void ConsentDialog::Start() {
    // Set without notifying, so showing the stored state does not look like a tap to the toggle's
    // listeners.
    if (engine::Toggle* toggle = privacyPolicy.Get())
        toggle->SetIsOnWithoutNotify(IsConsentAgreed(GetEngine().Prefs()));
}

void ConsentDialog::AcceptedTermsAndConditions() {
    engine::Engine& engine = GetEngine();
    // The value is never read; its presence is the agreement.
    engine.Prefs().SetString(CONSENT_AGREEMENT, LocalDateTime{}.ToString());
    // Saved before the action runs, so the agreement is already stored whatever the action does.
    engine.Prefs().Save();
    if (action) action();

    engine::Node* panel = GetNode();
    panel->SetActive(false);
    // A hidden node runs no tasks, so the plugin's node waits out the delay.
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) {
        // With no plugin node to run the wait, the panel is destroyed without the delay.
        engine.Destroy(panel);
        return;
    }
    // The engine and node are parameters, not captures: a coroutine keeps its parameters in its
    // frame, while captures would die with this local lambda. The Ref is tested after the wait
    // because the panel may have been destroyed by then.
    auto destroyLater = [](engine::Engine& e, engine::Ref<engine::Node> node) -> engine::Task {
        co_await engine::WaitSeconds{DESTROY_DELAY};
        if (engine::Node* n = node.Get()) e.Destroy(n);
    };
    plugin->StartTask(destroyLater(engine, engine::Ref<engine::Node>(panel)));
}

void ConsentDialog::OpenPrivacyPolicyLink() {
    engine::Engine& engine = GetEngine();
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) return;
    // Range leaves out its upper end, hence the + 1: the numbers run from 0 to 8.
    int num1 = engine.GetRandom().Range(0, GATE_LARGEST_NUMBER + 1);
    int num2 = engine.GetRandom().Range(0, GATE_LARGEST_NUMBER + 1);
    std::string url = policyURL;
    // The answer may come after the dialog is gone, so the callback holds a copy of the address
    // and looks the plugin up again.
    plugin->ui()->showParentalDialog(num1, num2, [&engine, url](bool passed) {
        if (!passed) return;
        if (PluginManager* p = PluginManager::Instance(engine)) p->OpenURL(url);
    });
}

void RegisterConsentComponents() {
    engine::TypeRegistry::Instance().RegisterComponent<ConsentDialog>("ConsentDialog");
    auto& operations = engine::OperationRegistry::Instance();
    operations.Register<ConsentDialog>("AcceptedTermsAndConditions", &ConsentDialog::AcceptedTermsAndConditions);
    operations.Register<ConsentDialog>("OpenPrivacyPolicyLink", &ConsentDialog::OpenPrivacyPolicyLink);
}

}  // namespace ToviPlugin
