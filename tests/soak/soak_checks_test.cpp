#include "tools/soak/soak_checks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "characters/i_o_character.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "tests/scenarios/screen_fixture.h"
#include "world/chairs/i_o_chair.h"

namespace {

using Core::Enitites::Character::IOCharacter;

/// The jail room from content/ with a Green Monster made from its template on the floor,
/// checked by the soak's rules with no finger down.
class SoakChecksOnTheJail : public ::testing::Test {
protected:
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::Systems::InteractiveSystem* room = nullptr;
    IOCharacter* green = nullptr;
    Core::Enitites::IOChair* chair = nullptr;

    void SetUp() override {
        engine.SetScreenSize({1920, 1080});
        ASSERT_TRUE(scenarios::LoadScreen(engine, "Scenes/Jail"));
        engine::Node* roomNode = engine.ActiveScene().FindRoot("Jail");
        ASSERT_NE(roomNode, nullptr);
        room = roomNode->GetComponent<Core::Systems::InteractiveSystem>();
        engine::LoadResult made = engine::Documents(engine).Instantiate("Characters/Green Monster", roomNode);
        ASSERT_TRUE(made);
        made.node->SetLocalPosition({0.5f, -4.2f, 0});
        backend.RunSeconds(1.0f);
        green = made.node->GetComponent<IOCharacter>();
        std::vector<Core::Enitites::IOChair*> chairs;
        roomNode->GetComponentsInChildren(chairs, false);
        for (auto* c : chairs)
            if (c->GetNode()->Name() == "Rolling Chair") chair = c;
        ASSERT_TRUE(green && chair);
    }
    std::optional<soak::Violation> Check(soak::Checks& checks) {
        return checks.Run([](int32_t) { return false; });
    }
    void Lift(float units) {
        engine::Node* node = green->GetNode();
        node->SetPosition(node->Position() + engine::Vector3{0.0f, units, 0.0f});
    }
};

TEST_F(SoakChecksOnTheJail, AMonsterStandingOnTheFloorKeepsTheRulesAndOneLiftedOffItDoesNot) {
    soak::Checks checks(engine);
    ASSERT_FALSE(Check(checks).has_value()) << Check(checks)->rule;
    Lift(6.0f);
    std::optional<soak::Violation> v = Check(checks);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->subject, "Jail/Green Monster");
    EXPECT_NE(v->rule.find("at rest in mid-air"), std::string::npos) << v->rule;
}

TEST_F(SoakChecksOnTheJail, AMonsterSeatedOnAChairSitsOnItsSeat) {
    ASSERT_TRUE(chair->OnHandleInteractee(green));
    backend.RunSeconds(1.0f);
    ASSERT_EQ(green->Parent(), chair);
    soak::Checks checks(engine);
    std::optional<soak::Violation> before = Check(checks);
    ASSERT_FALSE(before.has_value()) << before->subject << ": " << before->rule;
    Lift(2.0f);
    std::optional<soak::Violation> v = Check(checks);
    ASSERT_TRUE(v.has_value()) << "a seated monster in the air above its chair";
    EXPECT_NE(v->subject.find("Green Monster"), std::string::npos) << v->subject;
    EXPECT_NE(v->rule.find("off its seat"), std::string::npos) << v->rule;
}

}  // namespace
