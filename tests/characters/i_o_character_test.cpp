/*
 * Checks a whole character as a draggable object: its set-up, the events of a pick-up, which
 * interactors it is offered to, and the change between standing and sitting. Takers of a chosen
 * kind stand in for chairs, walls and the palette, and write to the journal when asked. A release
 * over an accepting chair puts the state manager into "Sitting", and the next press puts it back
 * to "Default". Tests read the state by its node name and the pose by which torso node is active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/i_o_character_state.h"
#include "tests/characters/character_fixture.h"

namespace {

using namespace characters_testing;
using framework_testing::Taker;

class CharacterTest : public ::testing::Test, public CharacterRoom {
protected:
    Monster blue;
    void SetUp() override { blue = AddCharacter("Blue", {0, 0, 0}); }
    // Follows the manager and its current state without null checks, so it belongs after Start().
    std::string State() const { return blue.character->stateManager->currentState->GetNode()->Name(); }
};

TEST_F(CharacterTest, InitGivesTheCharactersKindSoundsStatesAndBodyPartsToUpdate) {
    Start();
    IOCharacter* c = blue.character;
    EXPECT_EQ(c->id, Core::ID::CHARACTER);
    ASSERT_NE(c->stateManager.Get(), nullptr);
    EXPECT_EQ(State(), "Default");
    EXPECT_TRUE(blue.stand->ActiveSelf());
    EXPECT_FALSE(blue.sit->ActiveSelf());
    // AddCharacter lays out no States node, so these three have to be made by the character's own
    // components.
    for (const char* name : {"Default", "Sitting", "Sleeping"}) {
        engine::Node* state = blue.Find(std::string("States/") + name);
        ASSERT_NE(state, nullptr) << name;
        EXPECT_NE(state->GetComponent<IOCharacterState>(), nullptr) << name;
    }
    // The order matters in this comparison. Head and eyes are absent from the list, yet the loop
    // after it requires them to be registered with the room like the other parts.
    std::vector<IEntity*> parts;
    for (const auto& ref : c->ChildEntities()) parts.push_back(ref.Get());
    EXPECT_EQ(parts, (std::vector<IEntity*>{blue.left, blue.right, blue.mouth})) << "hands, then the mouth";
    for (IEntity* part : {static_cast<IEntity*>(blue.left), static_cast<IEntity*>(blue.right),
                          static_cast<IEntity*>(blue.mouth), static_cast<IEntity*>(blue.head),
                          static_cast<IEntity*>(blue.eyes)})
        EXPECT_EQ(room->GetIEntityByInstanceId(part->GetInstanceID()), part) << part->GetNode()->Name();
}

TEST_F(CharacterTest, PickingUpPlaysThePickSoundAndLogsTheSelectionsInOrder) {
    Start();
    DragTo(blue.character, {3, 1});
    EXPECT_EQ(blue.character->AudioSourceClip(), IOCharacter::DEFAULT_PICK_CLIP);
    // The character is still held at this point, so no line about a release or a placement can be
    // among the two.
    ASSERT_EQ(events.lines.size(), 2u);
    EXPECT_EQ(events.lines[0].rfind("Object_Selected: Name=Blue", 0), 0u);
    EXPECT_EQ(events.lines[1], "Character_Selected: Name=Blue");
}

/// Which kinds of interactor a released character is offered to.
struct OfferCase {
    const char* name;
    int32_t kind;
    bool taken;
};

// Stands apart from CharacterTest and builds its own character, so it can use TestWithParam
// directly.
class CharacterOfferTest : public ::testing::TestWithParam<OfferCase>, public CharacterRoom {};

TEST_P(CharacterOfferTest, OnlyFloorsWallsPaletteChairsAndCountersAreOffered) {
    Monster m = AddCharacter("Blue", {0, 0, 0});
    AddTaker("Taker", {6, 1, 1}, GetParam().kind)->GetNode()->GetComponent<engine::BoxCollider>()->SetSize({3, 3});
    Start();
    // The character's box centre is 1.5 above its node, so dragging the centre to (6, 1.5) brings
    // the node to (6, 0), over the taker.
    DropAt(m.character, {6, 1.5f});
    bool asked = std::find(journal.begin(), journal.end(), "ask Taker") != journal.end();
    EXPECT_EQ(asked, GetParam().taken);
    // A taken character gets the taker as its parent; one that was not offered ends with none.
    EXPECT_EQ(m.character->Parent() != nullptr, GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CharacterOfferTest,
                         ::testing::Values(OfferCase{"ground", Core::ID::GROUND, true},
                                           OfferCase{"wall", Core::ID::WALL, true},
                                           OfferCase{"palette", Core::ID::PALETTE, true},
                                           OfferCase{"chair", Core::ID::CHAIR, true},
                                           OfferCase{"counter", Core::ID::COUNTER_SURFACE, true},
                                           OfferCase{"shelf", Core::ID::GROUNDSURFACE, false},
                                           OfferCase{"hand", Core::ID::CHARACTER_HAND, false},
                                           OfferCase{"head", Core::ID::CHARACTER_HEAD, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, AChairSeatsTheCharacterAndAPickUpStandsItUpBeforeItMoves) {
    AddTaker("Chair", {6, 1, 1}, Core::ID::CHAIR)->GetNode()->GetComponent<engine::BoxCollider>()->SetSize({3, 3});
    Start();
    DropAt(blue.character, {6, 1.5f});
    EXPECT_EQ(State(), "Sitting");
    EXPECT_TRUE(blue.sit->ActiveSelf());
    EXPECT_FALSE(blue.stand->ActiveSelf());

    Vector3 before = blue.node->Position();
    Vector2 centre = Centre(blue.character);
    // The press is made with no frame after it, so the change of state and pose has to happen
    // within the pointer call. The x check shows that standing up does not shift the character by
    // itself.
    blue.character->OnPointerDown(centre, 2);
    EXPECT_EQ(State(), "Default") << "stands at once";
    EXPECT_TRUE(blue.stand->ActiveSelf());
    EXPECT_FALSE(blue.sit->ActiveSelf());
    EXPECT_NEAR(blue.node->Position().x, before.x, 1e-5f) << "before it is moved";
}

// Being seated takes both a chair and its consent. The first drop has the chair but no consent,
// the second has consent but only a wall, and neither may leave "Default".
TEST_F(CharacterTest, ACharacterNotTakenByAChairKeepsStanding) {
    AddTaker("Wall", {6, 1, 1}, Core::ID::WALL)->GetNode()->GetComponent<engine::BoxCollider>()->SetSize({3, 3});
    AddTaker("Refusing Chair", {-6, 1, 1}, Core::ID::CHAIR, false)
        ->GetNode()
        ->GetComponent<engine::BoxCollider>()
        ->SetSize({3, 3});
    Start();
    DropAt(blue.character, {-6, 1.5f});
    EXPECT_EQ(State(), "Default") << "a chair that refuses seats nobody";
    DropAt(blue.character, {6, 1.5f});
    EXPECT_EQ(State(), "Default");
}

TEST_F(CharacterTest, ACharacterInThePaletteIsRefusedByEveryCandidateAndLandsOnTheFloor) {
    Taker* palette = AddTaker("Palette", {-10, 0, 0}, Core::ID::PALETTE);
    AddTaker("Chair", {6, 1, 1}, Core::ID::CHAIR)->GetNode()->GetComponent<engine::BoxCollider>()->SetSize({3, 3});
    Start();
    // Sets the palette as parent by hand and then places the character over a chair that would
    // accept it. The parent is therefore the only reason for the chair not to be asked.
    blue.character->SetParent(palette);
    blue.node->SetPosition({6, 0, 0});
    journal.clear();
    // Releases without a drag, because a pick-up first could change the parent that this test
    // depends on.
    blue.character->OnReleased();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ask Chair"), 0) << "the chair beneath was never asked";
    EXPECT_EQ(journal.back(), "floor");
    EXPECT_EQ(State(), "Default");
}

TEST_F(CharacterTest, ATapIsUsedUpByTheCharacter) {
    Start();
    EXPECT_TRUE(blue.character->OnTap(Centre(blue.character), 1));
}

// The character is seated before it is made static, so that there is a pose to leave. The drag
// must then have two separate results: the position stays exactly equal, while the state change
// and one line of each selection event still happen.
TEST_F(CharacterTest, AStaticCharacterStaysPutButStillStandsUpAndReportsThePick) {
    AddTaker("Chair", {6, 1, 1}, Core::ID::CHAIR)->GetNode()->GetComponent<engine::BoxCollider>()->SetSize({3, 3});
    Start();
    DropAt(blue.character, {6, 1.5f});
    ASSERT_EQ(State(), "Sitting");
    blue.character->SetStatic(true);
    events.lines.clear();
    Vector3 before = blue.node->Position();
    DragTo(blue.character, {0, 0});
    EXPECT_EQ(blue.node->Position(), before);
    EXPECT_EQ(State(), "Default");
    EXPECT_EQ(Count("Object_Selected"), 1);
    EXPECT_EQ(Count("Character_Selected"), 1);
}

// The fixture still builds a Mouth node here, but without a box or a mouth component, so only two
// parts are left to update.
TEST_F(CharacterTest, ACharacterWithoutAMouthUpdatesItsHandsAlone) {
    Monster mute = AddCharacter("Mute", {8, 0, 0}, {.mouth = false});
    Start();
    ASSERT_EQ(mute.character->ChildEntities().size(), 2u);
    auto* cup = AddProp<IOSimple>("Cup", {-8, 5, 0});
    backend.RunFrame();
    // With the character at x 8, its left hand's box spans x 6.5 .. 7.5, y 0.5 .. 1.5. The cup
    // centred at (7, 1.2) spans x 6.75 .. 7.25, y 0.95 .. 1.45, fully inside it and far from
    // Blue's hands.
    DragTo(cup, {7, 1.2f});
    EXPECT_EQ(mute.puppet->leftHandOffset, -IEHand::REACH_DEGREES) << "its hands still reach";
}

}  // namespace
