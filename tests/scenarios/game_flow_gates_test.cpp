/*
 * Checks that the home screen's links out of the game open only after the parental gate is
 * answered correctly, and that the rating count does not depend on that answer. The tests tap the
 * real controls, answer or fail the gate through the base fixture, then read the recorded
 * addresses and the preferences. The recorder keeps its list for a whole test, so expected sizes
 * are running totals.
 */
#include <gtest/gtest.h>

#include "game_flow/game_manager.h"
#include "game_flow_fixture.h"
#include "services/plugin/tovi_plugin_config.h"

namespace scenario_testing {
namespace {

using Core::GameManager;

/// The adult controls of the home screen, each behind the parental gate, with the consent
/// given so that only the panel under test is open.
class GameFlowGates : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        AcceptConsent();
    }
    void OpenRateUs() {
        Tap(Find("Home Canvas/Rate Button"));
        backend->RunSeconds(1.0f);  // after the pop-in
        ASSERT_NE(Root("RateUs"), nullptr);
    }
    // A count that was never stored reads as 0, the same as before any rating.
    float RateNowCount() { return engine->Prefs().GetFloat(GameManager::RATEUS_COUNT, 0.0f); }
};

TEST_F(GameFlowGates, RateLaterDoesNothingAndRateNowCountsAndOpensTheStoreBehindTheGate) {
    OpenRateUs();
    Tap(Root("RateUs")->FindPath("Dialog/Later"));
    EXPECT_EQ(Root("RateUs"), nullptr);
    EXPECT_EQ(Gate(), nullptr) << "later asks nothing";
    EXPECT_EQ(RateNowCount(), 0.0f);

    OpenRateUs();
    Tap(Root("RateUs")->FindPath("Dialog/Ok"));
    // Read while the gate is still to be answered, so the count must come from the tap itself and
    // not from passing the gate.
    EXPECT_EQ(RateNowCount(), 1.0f);
    ASSERT_NE(Gate(), nullptr) << "rate now stands behind the gate";
    const int shown1 = Gate()->GetComponent<ToviPlugin::ParentalGate>()->answer.empty() ? 0 : 1;
    EXPECT_EQ(shown1, 1);
    AnswerGate(true);
    EXPECT_EQ(Gate(), nullptr);
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], ToviPlugin::ToviPluginConfig::Current().APP_STORE_URL);
}

TEST_F(GameFlowGates, RateNowCountsEvenWhenTheGateIsFailed) {
    OpenRateUs();
    Tap(Root("RateUs")->FindPath("Dialog/Ok"));
    AnswerGate(false);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(RateNowCount(), 1.0f);
}

TEST_F(GameFlowGates, TheSisterAppOpensOnlyBehindAPassedGate) {
    struct Case {
        bool right;
        size_t opened;
    };
    // The failed round has to come first: the list of opened addresses is not emptied between
    // rounds, so it holds 0 after the failure and 1 after the pass.
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.right ? "passed" : "failed");
        Tap(Find("Home Canvas/Sister App Button"));
        ASSERT_NE(Gate(), nullptr);
        // Both numbers from 3 to 7: a product from 9 to 49.
        const int product = std::stoi(Answer());
        EXPECT_GE(product, 9);
        EXPECT_LE(product, 49);
        AnswerGate(c.right);
        EXPECT_EQ(Gate(), nullptr);
        ASSERT_EQ(opener->opened.size(), c.opened);
    }
    EXPECT_EQ(opener->opened[0], std::string(GameManager::QuilloURL) + GameManager::QuilloReferalID);
}

}  // namespace
}  // namespace scenario_testing
