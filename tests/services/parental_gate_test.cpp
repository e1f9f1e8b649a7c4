/*
 * Drives the parental gate as a person would, by clicking its keys and Exit, and checks its
 * timing, colours and answers. The fixture opens a gate through the plugin's facade, and its
 * callback collects each answer in a list, so a test can tell one answer from two. Game time moves
 * only when a test runs frames, so what is checked between two clicks without a frame happened
 * inside the click. The last two tests cover how questions are made and how the facade answers
 * when no gate can open.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/ui/button.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "services/dialogs/parental_question.h"
#include "services/dialogs/ui_manager.h"
#include "services/parental_gate/parental_gate.h"
#include "services/services_fixture.h"

namespace {

using ToviPlugin::ParentalGate;
using ToviPlugin::ParentalQuestion;
using ToviPlugin::PluginManager;
using testing_support::GameRun;
using testing_support::RunUntil;
using testing_support::TestFolder;

const engine::Color GREEN{0, 1, 0, 1};
const engine::Color RED{1, 0, 0, 1};

/// A gate opened through the facade with 3 and 4: "What is three times four?", 12.
class Gate : public ::testing::Test {
protected:
    TestFolder folder;
    // Made from the folder, so it has to be declared after it.
    GameRun run{folder};
    std::vector<bool> answers;
    // Turns false once the node is destroyed, which is how tests see that the panel has gone. The
    // raw gate pointer below is valid only as long as this holds.
    engine::Ref<engine::Node> panel;
    ParentalGate* gate = nullptr;

    void SetUp() override {
        PluginManager::Instance(run.engine)->ui()->showParentalDialog(3, 4, [this](bool ok) { answers.push_back(ok); });
        panel = engine::Ref<engine::Node>(testing_support::SceneRoot(run.engine, "Parental Gate"));
        ASSERT_TRUE(panel);
        gate = panel->GetComponent<ParentalGate>();
        ASSERT_NE(gate, nullptr);
        run.backend.RunFrame();  // the texts take the question and the typed digits
    }

    void Press(const std::string& digit) {
        engine::Node* key = panel->FindPath("Panel/Keys/" + digit);
        ASSERT_NE(key, nullptr) << digit;
        key->GetComponent<engine::Button>()->Click();
    }
    engine::Text* Answer() { return panel->FindPath("Panel/Answer Area/Answer")->GetComponent<engine::Text>(); }
    engine::Text* Question() { return panel->FindPath("Panel/Question Area/Question")->GetComponent<engine::Text>(); }
};

// The check starts when the typed text reaches the answer's length, here at the second digit.
// Green comes 0.5 seconds after that and the callback at 1.0.
TEST_F(Gate, TheRightAnswerTurnsGreenAndPassesHalfASecondLaterThenThePanelGoes) {
    EXPECT_EQ(Question()->text, "What is three times four?");
    engine::Color before = Answer()->color;
    Press("1");
    EXPECT_EQ(Answer()->text, "1");
    EXPECT_FALSE(gate->IsChecking());
    Press("2");
    EXPECT_EQ(Answer()->text, "12");
    EXPECT_TRUE(gate->IsChecking());
    double pressed = run.engine.Time().time;

    ASSERT_TRUE(RunUntil(run, [&] { return Answer()->color == GREEN; }));
    EXPECT_NEAR(run.engine.Time().time - pressed, 0.5, 0.02);
    EXPECT_NE(before, GREEN);
    EXPECT_TRUE(answers.empty());

    ASSERT_TRUE(RunUntil(run, [&] { return !answers.empty(); }));
    EXPECT_NEAR(run.engine.Time().time - pressed, 1.0, 0.04);
    EXPECT_EQ(answers, std::vector<bool>{true});
    run.backend.RunFrame();
    EXPECT_FALSE(panel) << "the panel destroys itself";
    // A further second of frames, to catch a callback that comes twice.
    run.backend.RunFrames(60);
    EXPECT_EQ(answers.size(), 1u);
}

// A wrong answer does not reach the callback. The gate shakes, stays red, then clears itself and
// takes a new try.
TEST_F(Gate, AWrongAnswerTurnsRedShakesForTwentySixFramesAndClearsForAnotherTry) {
    engine::Color before = Answer()->color;
    engine::RectTransform* rect = Answer()->GetRectTransform();
    const engine::Vector2 origin = rect->anchoredPosition;
    Press("1");
    Press("3");
    ASSERT_TRUE(RunUntil(run, [&] { return Answer()->color == RED; }));

    // The shake's positions, one a frame, from the frame it started on.
    std::vector<float> xs{rect->anchoredPosition.x};
    // The first sample equals the origin because sin(0) is 0, so the size test is needed to enter
    // the loop. The limit of 40 samples ends the test if the shake never settles.
    while (rect->anchoredPosition.x != origin.x || xs.size() == 1) {
        run.backend.RunFrame();
        xs.push_back(rect->anchoredPosition.x);
        ASSERT_LT(xs.size(), 40u);
        if (xs.size() > 2 && xs.back() == origin.x) break;
    }
    xs.pop_back();  // back at the origin
    ASSERT_EQ(xs.size(), 26u);
    // Sample k is 10 * sin(0.5 * k) from the origin: 0 at the start, about 4.79 for k = 1 and
    // about -0.66 for k = 25, after which the text is back in place.
    for (size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], origin.x + 10.0f * std::sin(0.5f * k), 1e-3f) << k;
    EXPECT_EQ(rect->anchoredPosition.y, origin.y);
    EXPECT_EQ(Answer()->color, RED) << "still red for the half second after the shake";
    EXPECT_EQ(gate->Typed(), "13");

    ASSERT_TRUE(RunUntil(run, [&] { return !gate->IsChecking(); }));
    EXPECT_EQ(Answer()->color, before);
    EXPECT_EQ(Answer()->text, "");
    EXPECT_EQ(gate->Typed(), "");
    EXPECT_TRUE(answers.empty());

    Press("1");
    Press("2");
    ASSERT_TRUE(RunUntil(run, [&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// The second digit already starts the check, so the third is dropped, not kept for the next try.
TEST_F(Gate, KeysPressedDuringTheCheckOrTheShakeChangeNothing) {
    Press("1");
    Press("3");
    Press("2");
    EXPECT_EQ(gate->Typed(), "13") << "the check started at the answer's length";
    ASSERT_TRUE(RunUntil(run, [&] { return Answer()->color == RED; }));
    run.backend.RunFrames(5);
    Press("2");
    EXPECT_EQ(gate->Typed(), "13");
    EXPECT_EQ(Answer()->text, "13");
    ASSERT_TRUE(RunUntil(run, [&] { return !gate->IsChecking(); }));
    EXPECT_EQ(gate->Typed(), "");
    EXPECT_TRUE(answers.empty());
}

// Ten frames fall within the first half second, so the check is still running. Exit answers inside
// the click, and the panel goes with the next frame.
TEST_F(Gate, ExitDuringACheckAnswersFalseOnceAndRemovesThePanel) {
    Press("1");
    Press("2");
    run.backend.RunFrames(10);
    ASSERT_TRUE(gate->IsChecking());
    panel->FindPath("Panel/Exit")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(answers, std::vector<bool>{false});
    run.backend.RunFrame();
    EXPECT_FALSE(panel);
    // Two seconds of frames, longer than a whole check, so an answer still pending would have
    // arrived.
    run.backend.RunFrames(120);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the stopped check never answers";
}

// No frame runs between the two calls, so the gate still exists at the second one and must not
// answer again.
TEST_F(Gate, ExitBeforeTypingAnswersFalse) {
    gate->Exit();
    gate->Exit();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// Numbers are multiplied while both are at most 12; one larger number is enough for a sum, as with
// 13 and 2. A 0 is asked as two and a 1 as three, so 40 and 1 give 40 + 3 = 43. Outside 0 to 999
// there is no question.
TEST(GateQuestion, SmallNumbersAreMultipliedAndLargerOnesAddedAllInWords) {
    struct Case {
        int a, b;
        const char* question;
        const char* answer;
    };
    const std::vector<Case> cases = {
        {3, 4, "What is three times four?", "12"},
        {0, 8, "What is two times eight?", "16"},
        {7, 7, "What is seven times seven?", "49"},
        {12, 12, "What is twelve times twelve?", "144"},
        {13, 2, "What is thirteen plus two?", "15"},
        {19, 17, "What is nineteen plus seventeen?", "36"},
        {48, 31, "What is forty-eight plus thirty-one?", "79"},
        {40, 1, "What is forty plus three?", "43"},
        {100, 105, "What is one hundred plus one hundred and five?", "205"},
        {999, 999, "What is nine hundred and ninety-nine plus nine hundred and ninety-nine?", "1998"},
    };
    for (const Case& c : cases) {
        auto q = ParentalQuestion::Make(c.a, c.b);
        ASSERT_TRUE(q.has_value()) << c.a << " " << c.b;
        EXPECT_EQ(q->question, c.question);
        EXPECT_EQ(q->answer, c.answer);
    }
    EXPECT_FALSE(ParentalQuestion::Make(-1, 3).has_value());
    EXPECT_FALSE(ParentalQuestion::Make(3, 1000).has_value());
}

// The first turn passes -2 with a good template, the second passes 3 and 4 with JSON that breaks
// off. No frame is run, so the false answer has to come before showParentalDialog returns.
TEST(GateFacade, NumbersOutOfRangeOrABrokenTemplateAnswerFalseAtOnce) {
    for (bool brokenTemplate : {false, true}) {
        TestFolder folder;
        if (brokenTemplate) folder.Write("ParentalGate.json", R"({"name": "Parental Gate", "components": [)");
        GameRun run(folder);
        std::vector<bool> answers;
        auto handler = [&](bool ok) { answers.push_back(ok); };
        PluginManager::Instance(run.engine)->ui()->showParentalDialog(brokenTemplate ? 3 : -2, 4, handler);
        EXPECT_EQ(answers, std::vector<bool>{false}) << brokenTemplate;
        EXPECT_GE(run.log.CountLevel(engine::LogLevel::Error), 1u);
        EXPECT_EQ(testing_support::SceneRoot(run.engine, "Parental Gate"), nullptr);
    }
}

}  // namespace
