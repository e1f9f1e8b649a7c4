/*
 * Checks the consent dialog: how it shows and stores consent, when it leaves the screen, and how
 * its policy link reaches the browser. A test starts a game run, creates the dialog from its
 * template and clicks its buttons by node path. The policy link goes through the parental gate
 * first, and the address then ends in a recording opener instead of a browser. The stored consent
 * lives in the run's preferences, so it is tied to the test's folder.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/button.h"
#include "platform/engine/data/document.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/toggle.h"
#include "platform_android/recording_opener.h"
#include "services/consent/consent_dialog.h"
#include "services/parental_gate/parental_gate.h"
#include "services/services_fixture.h"

namespace {

using ToviPlugin::ConsentDialog;
using ToviPlugin::ParentalGate;
using ToviPlugin::PluginManager;
using testing_support::GameRun;
using testing_support::RecordingOpener;
using testing_support::RunUntil;
using testing_support::TestFolder;

class Consent : public ::testing::Test {
protected:
    TestFolder folder;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();

    // The opener is set for the whole process, so TearDown has to take it out again before another
    // test runs.
    void SetUp() override { native_plugin::SetUrlOpener(opener); }
    void TearDown() override { native_plugin::SetUrlOpener(nullptr); }

    static ConsentDialog* Show(GameRun& run) {
        // Called for its effect, so that the plugin manager exists before the dialog is created.
        // The result isn't needed.
        PluginManager::Instance(run.engine);
        engine::LoadResult loaded = engine::Documents(run.engine).Instantiate(ConsentDialog::TEMPLATE);
        return loaded ? loaded.node->GetComponent<ConsentDialog>() : nullptr;
    }
    static void Click(engine::Node* root, const std::string& path) {
        root->FindPath(path)->GetComponent<engine::Button>()->Click();
    }
    /// Answers the open parental gate, rightly or by leaving it.
    static void AnswerGate(GameRun& run, bool pass) {
        engine::Node* gateNode = testing_support::SceneRoot(run.engine, "Parental Gate");
        ASSERT_NE(gateNode, nullptr);
        run.backend.RunFrame();
        if (!pass) {
            Click(gateNode, "Panel/Exit");
            // Leaving returns without waiting for the gate to close, so the caller has to run the
            // frames for that.
            return;
        }
        // Types the answer one key at a time: the character '7' clicks "Panel/Keys/7".
        for (char digit : gateNode->GetComponent<ParentalGate>()->answer) Click(gateNode, "Panel/Keys/" + std::string(1, digit));
        ASSERT_TRUE(RunUntil(run, [&] { return testing_support::SceneRoot(run.engine, "Parental Gate") == nullptr; }));
    }
};

TEST_F(Consent, TheToggleShowsWhetherConsentWasAlreadyGiven) {
    // Without consent first: both runs use the same folder, and a key stored by the other turn
    // could carry over.
    for (bool agreed : {false, true}) {
        GameRun run(folder);
        // The presence of the key counts as consent, whatever its text.
        if (agreed) run.engine.Prefs().SetString(ConsentDialog::CONSENT_AGREEMENT, "anything");
        EXPECT_EQ(ConsentDialog::IsConsentAgreed(run.engine.Prefs()), agreed);
        ConsentDialog* dialog = Show(run);
        ASSERT_NE(dialog, nullptr);
        run.backend.RunFrame();
        EXPECT_EQ(dialog->privacyPolicy->IsOn(), agreed);
    }
}

TEST_F(Consent, AcceptingRecordsTheKeyHidesThePanelAtOnceAndRemovesItASecondLater) {
    GameRun run(folder);
    ConsentDialog* dialog = Show(run);
    int actions = 0;
    dialog->action = [&] { ++actions; };
    // A Ref turns false once its node is destroyed, so it can still be asked after the panel is
    // gone.
    engine::Ref<engine::Node> panel(dialog->GetNode());
    run.backend.RunFrame();

    Click(panel.Get(), "Panel/Accept");
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden in the same frame";
    EXPECT_EQ(actions, 1);
    // The stored text is a fixed date in year 1, not the time of the click.
    EXPECT_EQ(run.engine.Prefs().GetString(ConsentDialog::CONSENT_AGREEMENT), "01/01/0001 00:00:00");
    engine::Log log;
    // A second Preferences object reads the file afresh, which shows that the consent is on disk
    // and not just in memory.
    engine::Preferences saved(log, folder.path / "prefs.json");
    EXPECT_TRUE(ConsentDialog::IsConsentAgreed(saved)) << "saved at once";

    double accepted = run.engine.Time().time;
    run.backend.RunSeconds(0.9f);
    EXPECT_TRUE(panel) << "still there before the second is up";
    ASSERT_TRUE(RunUntil(run, [&] { return !panel; }));
    // The panel goes at the first frame after the second is up, so the tolerance leaves room for
    // the length of a frame.
    EXPECT_NEAR(run.engine.Time().time - accepted, 1.0, 0.04);
}

TEST_F(Consent, ThePolicyLinkOpensThePageOnlyForAnAdultWhoPassesTheGate) {
    GameRun run(folder);
    ConsentDialog* dialog = Show(run);
    engine::Ref<engine::Node> panel(dialog->GetNode());
    run.backend.RunFrame();

    Click(panel.Get(), "Panel/Privacy Policy");
    AnswerGate(run, false);
    run.backend.RunFrames(2);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(panel && panel->ActiveSelf()) << "a failed gate leaves the panel as it was";
    EXPECT_FALSE(ConsentDialog::IsConsentAgreed(run.engine.Prefs()));

    Click(panel.Get(), "Panel/Privacy Policy");
    AnswerGate(run, true);
    EXPECT_EQ(opener->opened, std::vector<std::string>{dialog->policyURL});
    EXPECT_TRUE(panel && panel->ActiveSelf());
}

TEST_F(Consent, OnlyWebAddressesAreOpened) {
    GameRun run(folder);
    PluginManager* plugin = PluginManager::Instance(run.engine);
    // Other schemes, a space inside the address, something that looks like a command-line option,
    // and no text at all. The five refusals match the five log lines counted below.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a.example/x y", "--help", ""})
        EXPECT_FALSE(plugin->OpenURL(bad)) << bad;
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(run.log.Count("OpenURL: not a web address"), 5u);
    EXPECT_TRUE(plugin->OpenURL("http://www.tovi.example/privacy"));
    EXPECT_EQ(opener->opened.size(), 1u);
}

}  // namespace
