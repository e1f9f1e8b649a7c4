/*
 * Exercises props in a character room: the kinds their release filters accept, the entities they
 * take as a hovering hand, and how they are hidden and brought back when regenerated or eaten.
 * Entities are added before Start, after which the tests call the prop directly and read its node,
 * parent and room registration. The Regenerate tests share a donut and a plate from SetUp and
 * advance simulated time through backend, because the prop returns after a delay.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/characters/character_fixture.h"

namespace {

using namespace characters_testing;

/// The identifier and release filter each prop class has after Init.
struct FilterCase {
    const char* name;
    int32_t id;
    std::set<int32_t> filter;
};

class PropFilterTest : public ::testing::TestWithParam<FilterCase>, public CharacterRoom {};

TEST_P(PropFilterTest, InitSetsTheKindAndTheReleaseFilter) {
    const FilterCase& c = GetParam();
    std::string name = c.name;
    // A name other than hat, glasses or food falls through to IOSimple, which is how the simple
    // case gets its prop.
    IOSimple* prop = name == "hat"          ? AddProp<IOHat>("Prop", {0, 0, 0})
                     : name == "glasses"    ? AddProp<IOGlasses>("Prop", {0, 0, 0})
                     : name == "food"       ? static_cast<IOSimple*>(AddProp<IOEatable>("Prop", {0, 0, 0}))
                                            : AddProp<IOSimple>("Prop", {0, 0, 0});
    Start();
    EXPECT_EQ(prop->id, c.id);
    // Walking kinds 0 to 199 catches an extra match as well as a missing one: for the hat, 102
    // must match while 103 and 104 must not.
    for (int32_t kind = 0; kind < 200; ++kind)
        EXPECT_EQ(prop->onReleaseFilter.IsMatch(kind), c.filter.count(kind) > 0) << "kind " << kind;
}

const std::set<int32_t> SIMPLE_FILTER{3, 5, 7, 9, 101};
std::set<int32_t> With(int32_t extra) {
    std::set<int32_t> s = SIMPLE_FILTER;
    s.insert(extra);
    return s;
}

INSTANTIATE_TEST_SUITE_P(Classes, PropFilterTest,
                         ::testing::Values(FilterCase{"simple", 8, SIMPLE_FILTER}, FilterCase{"food", 8, With(104)},
                                           FilterCase{"hat", 10, With(102)},
                                           FilterCase{"glasses", 11, With(103)}),
                         [](const auto& info) { return std::string(info.param.name); });

/// An entity that claims the hand's identifier without being a hand.
class FakeHand : public IEntity {
public:
    using IEntity::IEntity;
    void Init() override { id = Core::ID::CHARACTER_HAND; }
};

// The fake has the hand's id but not its type, so a check by id alone would wrongly accept it. The
// null call must return false rather than crash.
TEST(PropHover, OnlyARealHandIsClaimedAsTheHoverTarget) {
    CharacterRoom r;
    Monster m = r.AddCharacter("Blue", {0, 0, 0});
    auto* cup = r.AddProp<IOSimple>("Cup", {-8, 5, 0});
    auto* fake = r.Boxed(r.roomNode, "Fake", {6, 0, 0}, {1, 1})->AddComponent<FakeHand>();
    r.Start();
    EXPECT_TRUE(cup->OnHover(m.left));
    EXPECT_FALSE(cup->OnHover(fake)) << "nothing there to reach for the prop";
    EXPECT_FALSE(cup->OnHover(m.mouth));
    EXPECT_FALSE(cup->OnHover(m.character));
    EXPECT_FALSE(cup->OnHover(nullptr));
}

class RegenerateTest : public ::testing::Test, public CharacterRoom {
protected:
    IOSimple* donut = nullptr;
    engine::Node* plate = nullptr;
    void SetUp() override {
        donut = AddProp<IOSimple>("Donut", {-3, 0, 0});
        plate = Child(roomNode, "Plate", {4, 1, 0});
    }
};

TEST_F(RegenerateTest, HidesTheProp2SecondsThenShowsItUnderTheGivenNode) {
    Start();
    engine::TaskHandle task = room->StartTask(donut->Regenerate(plate, {0.5f, 0.25f, -0.1f}));
    EXPECT_FALSE(donut->GetNode()->ActiveSelf());
    EXPECT_EQ(room->GetIEntityByInstanceId(donut->GetInstanceID()), nullptr) << "out of the room while hidden";
    // The two waits bracket the delay: at 1.95 s the prop must still be hidden, at 2.05 s it must
    // be back.
    backend.RunSeconds(1.95f);
    EXPECT_FALSE(donut->GetNode()->ActiveSelf());
    backend.RunSeconds(0.1f);
    EXPECT_TRUE(donut->GetNode()->ActiveSelf());
    EXPECT_EQ(donut->GetNode()->Parent(), plate);
    EXPECT_EQ(donut->LocalPosition(), Vector3(0.5f, 0.25f, -0.1f));
    EXPECT_EQ(donut->Parent(), nullptr) << "its parent entity is not changed";
    EXPECT_EQ(room->GetIEntityByInstanceId(donut->GetInstanceID()), donut);
}

TEST_F(RegenerateTest, APropDestroyedWhileHiddenEndsTheTaskQuietly) {
    Start();
    room->StartTask(donut->Regenerate(plate, {0, 0, 0}));
    // The prop goes while the task is still waiting, and 2.5 s runs past the moment it would have
    // been shown.
    engine.Destroy(donut->GetNode());
    backend.RunSeconds(2.5f);
    EXPECT_EQ(plate->ChildCount(), 0u);
}

TEST_F(RegenerateTest, AParentNodeThatIsGoneLeavesThePropUnderItsOwnParent) {
    Start();
    engine::Node* before = donut->GetNode()->Parent();
    room->StartTask(donut->Regenerate(plate, {1, 2, 0}));
    // With the plate gone the task still shows the prop and applies the position, now relative to
    // the parent it had before.
    engine.Destroy(plate);
    backend.RunSeconds(2.5f);
    EXPECT_TRUE(donut->GetNode()->ActiveSelf());
    EXPECT_EQ(donut->GetNode()->Parent(), before);
    EXPECT_EQ(donut->LocalPosition(), Vector3(1, 2, 0));
}

TEST_F(RegenerateTest, OnConsumeHidesTheFood) {
    auto* cookie = AddProp<IOEatable>("Cookie", {6, 0, 0});
    Start();
    cookie->OnConsume();
    EXPECT_FALSE(cookie->GetNode()->ActiveSelf());
}

}  // namespace
