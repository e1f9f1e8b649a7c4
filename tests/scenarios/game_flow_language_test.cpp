/*
 * Runs the program under a German locale and checks the consent panel, the rating panel, the gate
 * and the exit question in one pass. The panels are dealt with in turn, so each is closed before
 * the next control is tapped.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_flow_fixture.h"
#include "platform/engine/ui/text.h"

namespace scenario_testing {
namespace {

/// The program on a device set to another language: the adults' texts follow it, the
/// child's screens have none to change.
class GameFlowLanguage : public GameFlow {
protected:
    // The base set-up calls this before it launches the program and puts the result in LANG,
    // having cleared LC_ALL and LC_MESSAGES, which would otherwise take precedence.
    const char* Locale() const override { return "de_DE.UTF-8"; }
    // A missing node or text component gives an empty string, so a wrong path fails the comparison
    // instead of crashing the test.
    std::string TextOf(engine::Node* root, const std::string& path) {
        engine::Node* node = root ? root->FindPath(path) : nullptr;
        EXPECT_NE(node, nullptr) << path;
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string();
    }
};

TEST_F(GameFlowLanguage, AGermanDeviceGetsGermanPanelsGateAndExitQuestionAndJaQuits) {
    engine::Node* consent = Root(ToviPlugin::ConsentDialog::TEMPLATE);
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(TextOf(consent, "Panel/Title"), "Bevor es losgeht");
    AcceptConsent();

    Tap(Find("Home Canvas/Rate Button"));
    backend->RunSeconds(1.0f);
    EXPECT_EQ(TextOf(Root("RateUs"), "Dialog/Title"), "Gefällt dir Monster Police Station?");
    Tap(Root("RateUs")->FindPath("Dialog/Ok"));
    engine::Node* gate = Root("Parental Gate");
    ASSERT_NE(gate, nullptr);
    const std::string question = gate->GetComponent<ToviPlugin::ParentalGate>()->question;
    EXPECT_EQ(question.rfind("Was ist ", 0), 0u) << question;
    EXPECT_EQ(TextOf(gate, "Panel/Message"), "Bitte einen Erwachsenen um die Antwort");
    Tap(gate->FindPath("Panel/Exit"));

    person->Tap("Ja");
    backend->BackKey();
    backend->RunFrame();
    AnswerBoxes();
    ASSERT_EQ(person->RequestCount(), 1u);
    // Requests are numbered from 1, so with a count of one this is the only box shown.
    EXPECT_EQ(person->Request(1).message, "Möchtest du das Spiel beenden?");
    EXPECT_EQ(person->Request(1).buttons, (std::vector<std::string>{"Ja", "Nein"}));
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace scenario_testing
