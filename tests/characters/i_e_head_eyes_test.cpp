/*
 * Checks where hats and glasses come to rest on a character, the order they are drawn in, and
 * which part accepts which kind of prop. A prop is dropped with its box centred on a part, then
 * its parent, local position and sprite order are read back. The table-driven test covers the
 * refusals as well, where the prop must end up on the room's floor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/rest_point.h"
#include "tests/characters/character_fixture.h"

namespace {

using namespace characters_testing;

class WearTest : public ::testing::Test, public CharacterRoom {
protected:
    Monster blue;
    void SetUp() override { blue = AddCharacter("Blue", {0, 0, 0}); }
    // Needs a sprite renderer on the prop's own node, which AddProp puts there; the result is not
    // checked for null.
    static int Order(IEntity* prop) { return prop->GetNode()->GetComponent<engine::SpriteRenderer>()->sortingOrder; }
    static constexpr Vector2 OVER_HEAD{0, 3.0f};
    static constexpr Vector2 OVER_EYES{0, 2.4f};
};

// The head's hat point (0, 1.2, -0.1) minus the hat's rest point (0, -0.3) gives (0, 1.5), while
// the depth of -0.1 comes from the head alone.
TEST_F(WearTest, AHatOnTheHeadRestsByItsRestPointAndDrawsAtFifty) {
    auto* hat = AddProp<IOHat>("Hat", {-8, 5, 0}, {0.6f, 0.2f});
    hat->GetNode()->AddComponent<Core::RestPoint>()->restPoint = {0, -0.3f};
    Start();
    EXPECT_EQ(hat->id, Core::ID::HAT);
    DropAt(hat, OVER_HEAD);
    EXPECT_EQ(hat->Parent(), blue.head);
    EXPECT_EQ(hat->GetNode()->Parent(), blue.head->GetNode());
    EXPECT_NEAR(hat->LocalPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(hat->LocalPosition().y, 1.5f, 1e-5f);
    EXPECT_NEAR(hat->LocalPosition().z, -0.1f, 1e-6f);
    EXPECT_EQ(Order(hat), 50);
}

// Unlike a hand, the eyes do not refuse a second prop: both pairs end up as their children, at the
// same point and with the same order. These props have no rest point component, so the local
// position is the eyes' own point unchanged.
TEST_F(WearTest, GlassesOnTheEyesDrawJustBelowAHatAndASecondPairGoesToTheSamePoint) {
    auto* first = AddProp<IOGlasses>("Glasses", {-8, 5, 0}, {0.6f, 0.2f});
    auto* second = AddProp<IOGlasses>("Sunglasses", {8, 5, 0}, {0.6f, 0.2f});
    blue.eyes->spectRestPoint = {0, 0.05f, -0.1f};
    Start();
    EXPECT_EQ(first->id, Core::ID::GLASSES);
    DropAt(first, OVER_EYES);
    DropAt(second, OVER_EYES);
    for (IOGlasses* pair : {first, second}) {
        EXPECT_EQ(pair->Parent(), blue.eyes) << pair->GetNode()->Name();
        EXPECT_NEAR(pair->LocalPosition().y, 0.05f, 1e-5f);
        EXPECT_NEAR(pair->LocalPosition().z, -0.1f, 1e-6f);
        EXPECT_EQ(Order(pair), 49);
    }
}

TEST_F(WearTest, TakenOffAWornPropDrawsAtZeroAgain) {
    auto* hat = AddProp<IOHat>("Hat", {-8, 5, 0}, {0.6f, 0.2f});
    Start();
    DropAt(hat, OVER_HEAD);
    ASSERT_EQ(Order(hat), 50);
    DropAt(hat, {6, 0});
    EXPECT_NE(hat->Parent(), blue.head);
    EXPECT_EQ(Order(hat), 0);
}

/// Where each prop kind goes when let go over each part of the character.
struct WhereCase {
    const char* name;
    const char* prop;  // "hat", "glasses" or "simple"
    Vector2 at;
    const char* taker;  // the part's node name, or "floor"
};

class WearWhereTest : public WearTest, public ::testing::WithParamInterface<WhereCase> {};

TEST_P(WearWhereTest, EachPropGoesOnlyWhereItsFilterAllows) {
    const WhereCase& c = GetParam();
    std::string kind = c.prop;
    // Small enough to touch one part at a time. Centred at y 2.4 the prop spans 2.3 .. 2.5, inside
    // the eyes' box and below the head's, which starts at 2.7.
    Vector2 size{0.3f, 0.2f};
    // Any word other than the first two gives a plain prop. The mixed pointer types meet as
    // IOSimple*, which relies on hats and glasses deriving from it.
    IOSimple* prop = kind == "hat"          ? AddProp<IOHat>("Prop", {-8, 5, 0}, size)
                     : kind == "glasses"    ? AddProp<IOGlasses>("Prop", {-8, 5, 0}, size)
                                            : AddProp<IOSimple>("Prop", {-8, 5, 0}, size);
    Start();
    DropAt(prop, c.at);
    // A missing parent is read as the floor. The journal check that follows confirms that the
    // floor was really asked, once, and that the prop was not just left where it was dropped.
    std::string taker = prop->Parent() ? prop->Parent()->GetNode()->Name() : "floor";
    if (taker == "floor") {
        EXPECT_EQ(journal, (std::vector<std::string>{"floor"}));
    }
    EXPECT_EQ(taker, c.taker);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, WearWhereTest,
    ::testing::Values(WhereCase{"hat_over_head", "hat", {0, 3.0f}, "Head"},
                      WhereCase{"hat_over_hand", "hat", {-1, 1}, "Left"},
                      WhereCase{"hat_over_mouth", "hat", {0, 1.9f}, "floor"},
                      WhereCase{"hat_over_eyes", "hat", {0, 2.4f}, "floor"},
                      WhereCase{"glasses_over_eyes", "glasses", {0, 2.4f}, "Eyes"},
                      WhereCase{"glasses_over_head", "glasses", {0, 3.0f}, "floor"},
                      WhereCase{"simple_over_head", "simple", {0, 3.0f}, "floor"},
                      WhereCase{"simple_over_body", "simple", {0, 0.3f}, "floor"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
