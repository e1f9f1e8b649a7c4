/*
 * Plays the consent, parental gate and rate-us panels from tap to result, with a recorder standing
 * in for whatever would open a web address. Launch builds a fresh engine, log and backend on one
 * preference file, so calling it again acts as a restart in which only saved values survive. Taps
 * go to screen positions, not to nodes, so a panel lying on top takes the touch meant for the one
 * behind it. Node pointers belong to the engine that made them and must not be used after another
 * Launch.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/app.h"
#include "platform/engine/content_check.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/ui/text.h"
#include "screen_fixture.h"
#include "platform/engine/ui/toggle.h"
#include "platform/headless/headless_backend.h"
#include "services/consent/consent_dialog.h"
#include "services/dialogs/ui_manager.h"
#include "services/parental_gate/parental_gate.h"
#include "services/plugin/plugin_manager.h"
#include "platform_android/recording_opener.h"

namespace {

using ToviPlugin::ConsentDialog;
using testing_support::RecordingOpener;
using ToviPlugin::PluginManager;

/// The panels of the services, played through pointer events on their buttons as a person
/// would: the user interface takes the pointer, the button under it is clicked.
class ServicesPanelsScenario : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time from sharing a preference
    // file.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("mps-panels-scenario-" + std::to_string(::getpid()));
    // Shared with the plugin layer; the test keeps its own reference so that it can read what was
    // opened.
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    // Held by pointer so that Launch can replace it within a test. The log and the backend refer
    // to it, so they have to be reset before it is.
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::MemoryLogSink> log;
    std::unique_ptr<headless::HeadlessBackend> backend;

    void SetUp() override {
        // Clears leftovers of an earlier process with the same id, so that the first launch starts
        // without saved consent.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        app::RegisterComponents();
        // Set before the first launch, so that the recorder is in place before a panel can open
        // anything.
        native_plugin::SetUrlOpener(opener);
        Launch();
    }
    void TearDown() override {
        backend.reset();
        log.reset();
        engine.reset();
        // The opener is global and outlives the fixture, so it is taken out again for the tests
        // that follow.
        native_plugin::SetUrlOpener(nullptr);
        std::filesystem::remove_all(folder);
    }

    /// A new run of the game on the same preference file.
    void Launch() {
        backend.reset();
        log.reset();
        engine = std::make_unique<engine::Engine>();
        log = std::make_unique<engine::MemoryLogSink>(engine->GetLog());
        backend = std::make_unique<headless::HeadlessBackend>(*engine, 1.0f / 60.0f);
        engine::AddDocumentRoots(engine->GetResources(), MPS_CONTENT_DIR);
        engine->GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        // Preferences are loaded before the plugin manager is created and before the first frame,
        // so code that runs from then on finds the saved values.
        engine->Prefs().Load(folder / "prefs.json");
        PluginManager::Instance(*engine);
        backend->RunFrame();
    }

    // Looks the root up afresh on each call, because panels come and go; null means that no such
    // panel is in the scene.
    engine::Node* Root(const std::string& name) { return engine->ActiveScene().FindRoot(name); }

    /// A finger taps the middle of the node's rectangle on the screen.
    void Tap(engine::Node* node) { scenarios::TapInterface(*backend, node); }
    void TapDigits(engine::Node* gate, const std::string& digits) { scenarios::TapGateDigits(*backend, gate, digits); }
    void RunSeconds(float s) { backend->RunSeconds(s); }
};

TEST_F(ServicesPanelsScenario, AParentOpensThePolicyBehindTheGateThenAcceptsAndConsentIsKept) {
    ASSERT_FALSE(ConsentDialog::IsConsentAgreed(engine->Prefs()));
    ASSERT_TRUE(engine::Documents(*engine).Instantiate(ConsentDialog::TEMPLATE));
    backend->RunFrame();
    engine::Node* consent = Root("Consent PrivacyPolicy");
    ASSERT_NE(consent, nullptr);
    auto* toggle = consent->FindPath("Panel/Agreement/Toggle")->GetComponent<engine::Toggle>();
    EXPECT_FALSE(toggle->IsOn());

    Tap(consent->FindPath("Panel/Privacy Policy"));
    engine::Node* gate = Root("Parental Gate");
    ASSERT_NE(gate, nullptr) << "the link asks the gate first";
    auto* question = gate->FindPath("Panel/Question Area/Question")->GetComponent<engine::Text>();
    // rfind with a start of 0 can match only at the beginning, which makes this a test for the
    // prefix.
    EXPECT_EQ(question->text.rfind("What is ", 0), 0u) << question->text;
    // Copied while the gate exists, since the gate is gone once it has been answered.
    const std::string answer = gate->GetComponent<ToviPlugin::ParentalGate>()->answer;

    // While the gate is open it covers the consent panel behind it.
    Tap(consent->FindPath("Panel/Accept"));
    EXPECT_TRUE(consent->ActiveSelf());
    EXPECT_FALSE(ConsentDialog::IsConsentAgreed(engine->Prefs()));

    // A wrong answer is shaken off and cleared.
    std::string wrong(answer.size(), answer[0] == '9' ? '8' : '9');
    TapDigits(gate, wrong);
    RunSeconds(2.0f);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(gate->FindPath("Panel/Answer Area/Answer")->GetComponent<engine::Text>()->text, "");

    TapDigits(gate, answer);
    RunSeconds(1.2f);
    EXPECT_EQ(Root("Parental Gate"), nullptr);
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], consent->GetComponent<ConsentDialog>()->policyURL);

    Tap(consent->FindPath("Panel/Agreement/Toggle"));
    EXPECT_TRUE(toggle->IsOn());
    // The reference turns false once the node is destroyed, which the raw pointer could not show.
    // Accepting hides the panel at once and destroys it within the next 1.1 seconds, and the two
    // checks tell these steps apart.
    engine::Ref<engine::Node> panel(consent);
    Tap(consent->FindPath("Panel/Accept"));
    EXPECT_TRUE(panel && !panel->ActiveSelf());
    RunSeconds(1.1f);
    EXPECT_FALSE(panel);

    // Destroys the old engine, so consent and toggle are dangling from here on; only the
    // preference file carries over.
    Launch();
    EXPECT_TRUE(ConsentDialog::IsConsentAgreed(engine->Prefs())) << "the next start has the agreement";
}

TEST_F(ServicesPanelsScenario, TheGatesExitAndTheRateUsButtonsAnswerThroughTaps) {
    // Every answer is appended, so a callback that fires twice shows up as an extra entry and
    // fails the comparison.
    std::vector<bool> gateAnswers, rateAnswers;
    PluginManager* plugin = PluginManager::Instance(*engine);
    plugin->ui()->showParentalDialog(5, 6, [&](bool ok) { gateAnswers.push_back(ok); });
    backend->RunFrame();
    Tap(Root("Parental Gate")->FindPath("Panel/Exit"));
    EXPECT_EQ(gateAnswers, std::vector<bool>{false});
    EXPECT_EQ(Root("Parental Gate"), nullptr);

    plugin->ui()->ShowRateUsDialog([&](bool rate) { rateAnswers.push_back(rate); });
    RunSeconds(1.0f);  // after the pop-in
    Tap(Root("RateUs")->FindPath("Dialog/Later"));
    // Asking again after Later must bring up a new dialog with its own callback. The two answers
    // then stand in order, false for Later and true for Ok.
    plugin->ui()->ShowRateUsDialog([&](bool rate) { rateAnswers.push_back(rate); });
    RunSeconds(1.0f);
    Tap(Root("RateUs")->FindPath("Dialog/Ok"));
    EXPECT_EQ(rateAnswers, (std::vector<bool>{false, true}));
    EXPECT_EQ(Root("RateUs"), nullptr);
}

}  // namespace
