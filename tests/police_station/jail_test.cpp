/*
 * Exercises a jail door, the cell behind it, its key and hook, and a few props that switch on a
 * tap. The door is the centre: switching it shows one of two child nodes, plays a sound and sets
 * the cell's colliders, and closing it also sends the key home. Those colliders then decide
 * whether the cell takes a drop and whether someone inside can be picked up. Apart from the state
 * record test, which calls Init itself, a test adds its props, calls Start, and then works with
 * drops, drags and direct taps on the door.
 */
#include <gtest/gtest.h>

#include <string>

#include "police_station/ids.h"
#include "police_station/jail/i_o_current_state.h"
#include "police_station/jail/i_o_door.h"
#include "police_station/jail/i_o_handler.h"
#include "police_station/jail/i_o_inside_jail.h"
#include "police_station/jail/i_o_intermediate.h"
#include "police_station/jail/i_o_keys.h"
#include "police_station/jail/i_o_simple_tap.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/physics/box_collider.h"
#include "tests/characters/character_fixture.h"

namespace {

using characters_testing::CharacterRoom;
using characters_testing::Monster;
using Core::Enitites::IOHat;
using Core::Enitites::IOSimple;
using engine::Vector2;
using engine::Vector3;
using ZirevuVuririz::IDS;

// Opens the door's audio source to the tests, which count how often it has played.
class Door : public ZirevuVuririz::IODoor {
public:
    using IODoor::IODoor;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};
// Makes the static flag public so that the fixture can set it before the room starts.
class Cell : public ZirevuVuririz::IOInsideJail {
public:
    using IOInsideJail::IOInsideJail;
    using IOInsideJail::isStatic;
};
// Opens the same flag on the hook, for the same reason.
class Hook : public ZirevuVuririz::IOHandler {
public:
    using IOHandler::IOHandler;
    using IOHandler::isStatic;
};

/// A cell door whose hinge stands at (0, -3), its box x -2 .. 2, y -3 .. 1, with the cell
/// inside it (box x -1.5 .. 1.5, y -3 .. 0.5, seat 0.5 above the floor); the key hook on the
/// wall at (8, 0) and the key hanging on it; a monster standing on the left.
class JailTest : public ::testing::Test, public CharacterRoom {
protected:
    static constexpr const char* OPEN_SOUND = "Audio/jail door open";
    static constexpr const char* CLOSE_SOUND = "Audio/jail door close";
    // Lies on the hook's rest point as seen from the front: hook (8, 0) plus rest point (0, -0.3)
    // gives (8, -0.3). This is why the key hangs there as soon as the room starts.
    static constexpr Vector3 KEY_START{8, -0.3f, -0.1f};

    Door* door = nullptr;
    Cell* cell = nullptr;
    Hook* hook = nullptr;
    ZirevuVuririz::IOKeys* key = nullptr;
    // The node the key is created under. Going home means returning here, not to the hook.
    engine::Node* props = nullptr;
    Monster blue = AddCharacter("Blue", {-10, -3, 0});

    JailTest() {
        // Registers the clips the door and the tap props play, at half a second each.
        for (const char* clip : {OPEN_SOUND, CLOSE_SOUND, "Audio/light tap"})
            engine.GetResources().RegisterAudioClip(clip, 0.5);
        engine::Node* doorNode = Boxed(roomNode, "Jail Door", {0, -3, 1}, {4, 4}, {0, 2});
        // The open picture starts hidden and the close one shown, which matches a closed door.
        Child(doorNode, "open", {}, false);
        Child(doorNode, "close");
        // The cell hangs under the door's node. Nothing here links the two; the first test checks
        // that they have found each other.
        engine::Node* cellNode = Boxed(doorNode, "Inside Jail", {0, 0, 0.5f}, {3, 3.5f}, {0, 1.75f});
        cell = cellNode->AddComponent<Cell>();
        cell->isStatic = true;
        // The 0.5 is the height of the seat above the cell's pivot, used again where a character
        // is checked to sit on it.
        cell->restPoint = {0, 0.5f, -0.2f};
        door = doorNode->AddComponent<Door>();
        door->openSound = OPEN_SOUND;
        door->closeSound = CLOSE_SOUND;

        engine::Node* hookNode = Boxed(roomNode, "Key Hook", {8, 0, 0.5f}, {0.6f, 0.6f});
        hook = hookNode->AddComponent<Hook>();
        hook->isStatic = true;
        hook->restPoint = {0, -0.3f, -0.1f};
        props = Child(roomNode, "Props");
        engine::Node* keyNode = Boxed(props, "Keys", KEY_START, {0.3f, 0.5f}, {0, 0.25f});
        key = keyNode->AddComponent<ZirevuVuririz::IOKeys>();
    }

    // Two colliders with two jobs: the touch collider lets a finger reach the cell, the main one
    // lets it receive a drop.
    bool CellTouchable() { return cell->TouchCollider()->Enabled(); }
    bool CellTakesDrops() { return cell->MainCollider()->Enabled(); }
    // A character is locked in by switching off its touch collider, so no finger can pick it up.
    bool Locked(Monster& m) { return !m.character->TouchCollider()->Enabled(); }
    /// The key let go over the middle of the door.
    void KeyIntoLock() { DropAt(key, {0, -1.0f}); }
    // The point lies inside both the cell's box and the door's box around it, so the cell has to
    // win the drop over the door.
    void PutInCell(Monster& m) { DropAt(m.character, {0.2f, -1.5f}); }
};

// --- the door ---------------------------------------------------------------------------

TEST_F(JailTest, TheDoorStartsClosedAndSilentWithTheCellShut) {
    Start();
    EXPECT_EQ(door->id, IDS::DOOR);
    EXPECT_TRUE(door->onReleaseFilter.IsMatch(IDS::KEY));
    // The fixture sets neither link, so Start must have made both: the door knows its cell and the
    // cell its door.
    EXPECT_EQ(door->jailer.Get(), cell);
    EXPECT_EQ(cell->isDoorClose.Get(), door);
    EXPECT_EQ(cell->id, IDS::CHAIR);
    EXPECT_TRUE(cell->characterOnly);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(door->close->ActiveSelf());
    EXPECT_FALSE(door->open->ActiveSelf());
    EXPECT_EQ(door->Source().PlayCount(), 0u) << "a room that opens plays no door sound";
    // Both colliders are off at the start. This differs from a door closed by a tap, which leaves
    // the cell touchable, as the table in the next test shows.
    EXPECT_FALSE(CellTouchable());
    EXPECT_FALSE(CellTakesDrops());
    EXPECT_EQ(door->OnPointerDown({0, -1}, 1), nullptr) << "never picked up";
}

TEST_F(JailTest, EachTapSwitchesTheDoorWithItsSoundAndTheCellsColliders) {
    // What must hold after one tap; the rows are gone through in order on the same door.
    struct Moment {
        bool open;
        const char* sound;
        bool cellTouchable;
        bool cellTakesDrops;
    };
    // The two cell flags are opposites in each row: an open door lets drops in, a closed one lets
    // the cell be touched.
    const Moment moments[] = {{true, OPEN_SOUND, false, true},
                              {false, CLOSE_SOUND, true, false},
                              {true, OPEN_SOUND, false, true}};
    Start();
    uint32_t plays = 0;
    // Anywhere on the door, and even off it: the door is what was tapped.
    const Vector2 points[] = {{0, -1}, {1.9f, 0.9f}, {30, 30}};
    for (size_t i = 0; i < 3; ++i) {
        const Moment& m = moments[i];
        EXPECT_TRUE(door->OnTap(points[i], 1)) << i;
        EXPECT_EQ(door->IsOpen(), m.open) << i;
        EXPECT_EQ(door->switching, m.open) << i;
        EXPECT_EQ(door->open->ActiveSelf(), m.open) << i;
        EXPECT_EQ(door->close->ActiveSelf(), !m.open) << i;
        // The count goes up by exactly one a tap, so a switch that played its sound twice would
        // fail.
        EXPECT_EQ(door->Source().PlayCount(), ++plays) << i;
        EXPECT_EQ(door->AudioSourceClip(), m.sound) << i;
        EXPECT_EQ(CellTouchable(), m.cellTouchable) << i;
        EXPECT_EQ(CellTakesDrops(), m.cellTakesDrops) << i;
    }
}

// --- the key ------------------------------------------------------------------------------

TEST_F(JailTest, TheKeyHangsUprightOnItsHookAndTiltsWhileCarried) {
    Start();
    EXPECT_EQ(key->id, IDS::KEY);
    EXPECT_EQ(key->Parent(), hook) << "let go on it at the start, it hangs there";
    EXPECT_NEAR(key->GetNode()->Rotation(), 0.0f, 1e-5f);

    // DragTo leaves the finger down, so the quarter turn is seen while the key is still being
    // carried. The finger is lifted separately below.
    DragTo(key, {4, 2});
    EXPECT_NEAR(key->GetNode()->Rotation(), 90.0f, 1e-5f);
    key->OnPointerUp({4, 2}, 1);
    backend.RunSeconds(0.5f);
    EXPECT_NEAR(key->GetNode()->Rotation(), 90.0f, 1e-5f) << "elsewhere it stays as carried";

    // Only the hook sets the key upright again; the release elsewhere, just above, kept the 90
    // degrees.
    DropAt(key, {8, 0});
    EXPECT_EQ(key->Parent(), hook);
    EXPECT_NEAR(key->GetNode()->Rotation(), 0.0f, 1e-5f);
}

TEST_F(JailTest, TheKeyGoesIntoTheClosedDoorsLockAndOpensIt) {
    Start();
    KeyIntoLock();

    // The entity parent and the node parent must both change, since one could be set without the
    // other.
    EXPECT_EQ(key->Parent(), door);
    EXPECT_EQ(key->GetNode()->Parent(), door->GetNode());
    EXPECT_FALSE(key->GetNode()->ActiveSelf()) << "hidden in the lock";
    // While it hides in the lock the room cannot find the key by its id, so closing the door has
    // to enter it again.
    EXPECT_EQ(room->GetIEntityByInstanceId(key->GetInstanceID()), nullptr) << "and out of the room's tables";
    EXPECT_EQ(door->Interactee(), key);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_TRUE(door->IsOccupied());
    EXPECT_TRUE(CellTakesDrops());
    EXPECT_EQ(door->AudioSourceClip(), OPEN_SOUND);
}

TEST_F(JailTest, AnOpenDoorRefusesTheKey) {
    Start();
    // Opened by a tap, the lock is empty, so the refusal comes from the door being open and not
    // from a key already in it.
    door->OnTap({0, 0}, 1);
    KeyIntoLock();
    EXPECT_NE(key->Parent(), door);
    EXPECT_TRUE(key->GetNode()->ActiveSelf());
    EXPECT_EQ(door->Interactee(), nullptr);
    EXPECT_TRUE(door->IsOpen());
}

TEST_F(JailTest, ClosingTheDoorBringsTheKeyHomeUprightEveryTime) {
    Start();
    KeyIntoLock();
    // The key has opened the door, so this tap is a closing one.
    door->OnTap({0, 0}, 1);

    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(key->GetNode()->ActiveSelf());
    // Home is the Props node and the first local position. The lock must have let go completely as
    // well: no child, no interactee, and the key back in the room's tables.
    EXPECT_EQ(key->GetNode()->Parent(), props);
    EXPECT_NEAR(key->LocalPosition().x, KEY_START.x, 1e-5f);
    EXPECT_NEAR(key->LocalPosition().y, KEY_START.y, 1e-5f);
    EXPECT_NEAR(key->GetNode()->Rotation(), 0.0f, 1e-5f);
    EXPECT_FALSE(door->IsOccupied());
    EXPECT_TRUE(door->children.empty()) << "the door is told the key left";
    EXPECT_EQ(room->GetIEntityByInstanceId(key->GetInstanceID()), key) << "back in the room";

    // Opened by a tap, the key carried off meanwhile: the next closing brings it home too.
    door->OnTap({0, 0}, 1);
    DragTo(key, {-5, 2});
    key->OnPointerUp({-5, 2}, 1);
    backend.RunSeconds(1.0f);
    door->OnTap({0, 0}, 1);
    EXPECT_EQ(key->GetNode()->Parent(), props);
    EXPECT_NEAR(key->Position().x, KEY_START.x, 1e-5f);
    EXPECT_NEAR(key->GetNode()->Rotation(), 0.0f, 1e-5f);
}

TEST_F(JailTest, AHandThatHeldTheKeyWhenItWentHomeIsFreeAgain) {
    auto* cup = AddProp<IOSimple>("Cup", {-4, -3, 0});
    Start();
    KeyIntoLock();
    door->OnTap({0, 0}, 1);  // closed: the key is home
    door->OnTap({0, 0}, 1);  // open again
    // The door is open at this point, so the next tap closes it and calls the key out of the hand.
    DropAt(key, Centre(blue.left));
    ASSERT_EQ(blue.left->holdingObject.Get(), key);

    door->OnTap({0, 0}, 1);

    EXPECT_EQ(key->GetNode()->Parent(), props);
    // The key now has no entity parent, though its node is under Props; the hand must not go on
    // believing that it holds the key.
    EXPECT_EQ(key->Parent(), nullptr);
    EXPECT_FALSE(blue.left->IsOccupied()) << "the hand is told";
    // The hand shows one of two child nodes, and both are checked because a half-done switch would
    // show both or neither.
    EXPECT_TRUE(blue.Shown("Body/Hands/Left/Empty State"));
    EXPECT_FALSE(blue.Shown("Body/Hands/Left/Holding State"));
    // Giving the hand something new proves that it is free in use and not only by its flags.
    DropAt(cup, Centre(blue.left));
    EXPECT_EQ(blue.left->holdingObject.Get(), cup) << "and holds again";
}

TEST_F(JailTest, AKeyHeldByAFingerWhenTheDoorClosesGoesHomeAndTheFingerHoldsNothing) {
    Start();
    KeyIntoLock();
    door->OnTap({0, 0}, 1);
    door->OnTap({0, 0}, 1);
    // Finger 7 holds the key while finger 2 taps the door, so the closing has to break a hold that
    // belongs to another finger.
    DragTo(key, {4, 2}, 7);  // a second finger taps the door meanwhile
    ASSERT_TRUE(key->IsSelected());

    door->OnTap({0, 0}, 2);

    EXPECT_FALSE(key->IsSelected());
    // The finger is still down and goes on sending events. The key must answer null to them, or it
    // would be pulled away from home.
    EXPECT_EQ(key->OnPointerDrag({5, 3}, 7), nullptr);
    // Half a second's worth of leftovers from the carry would show up in these frames, so the
    // position is checked only after them.
    backend.RunFrames(30);
    EXPECT_EQ(key->OnPointerUp({5, 3}, 7), nullptr);
    backend.RunSeconds(0.5f);
    EXPECT_EQ(key->GetNode()->Parent(), props);
    EXPECT_NEAR(key->Position().x, KEY_START.x, 1e-5f);
    EXPECT_NEAR(key->Position().y, KEY_START.y, 1e-5f);
    EXPECT_NEAR(key->GetNode()->Rotation(), 0.0f, 1e-5f);
}

// --- the cell -----------------------------------------------------------------------------

TEST_F(JailTest, ACharacterPutInTheOpenCellSitsAndLetsGoOfWhatItHoldsAndWears) {
    auto* cup = AddProp<IOSimple>("Cup", {-4, -3, 0});
    auto* hat = AddProp<IOHat>("Hat", {-6, -3, 0}, {0.6f, 0.2f});
    Start();
    DropAt(cup, Centre(blue.right));
    // The monster stands at x -10, so a hat let go at (-10, 0) comes down on its head.
    DropAt(hat, {-10, 0});
    ASSERT_EQ(blue.right->holdingObject.Get(), cup);
    ASSERT_EQ(hat->Parent(), blue.head);
    door->OnTap({0, 0}, 1);

    PutInCell(blue);
    // Gives the dropped cup and hat time to fall and stop before their resting state is checked.
    backend.RunSeconds(1.0f);

    EXPECT_EQ(blue.character->Parent(), cell);
    EXPECT_EQ(cell->interactee1.Get(), blue.character);
    EXPECT_TRUE(cell->IsOccupied());
    EXPECT_TRUE(blue.sit->ActiveSelf()) << "it sits";
    EXPECT_NEAR(blue.character->Bottom(), cell->GetNode()->Position().y + 0.5f, 1e-4f) << "on the seat";
    EXPECT_NE(cup->Parent(), blue.right);
    EXPECT_FALSE(blue.right->IsOccupied());
    EXPECT_NE(hat->Parent(), blue.head);
    EXPECT_EQ(cup->GetNode()->Parent(), roomNode) << "let go into the room";
    EXPECT_EQ(hat->GetNode()->Parent(), roomNode);
    EXPECT_FALSE(cup->MoveCoroutine().IsRunning()) << "and come to rest";
    EXPECT_EQ(cell->handL.Get(), blue.left);
    EXPECT_EQ(cell->handR.Get(), blue.right);
    EXPECT_EQ(cell->mouth.Get(), blue.mouth);
    // The casts give the three parts one common type for the list. With their main colliders off,
    // the hands and head can receive nothing, while the mouth keeps its own.
    for (Core::Enitites::IEntity* part : {static_cast<Core::Enitites::IEntity*>(blue.left),
                                           static_cast<Core::Enitites::IEntity*>(blue.right),
                                           static_cast<Core::Enitites::IEntity*>(blue.head)})
        EXPECT_FALSE(part->MainCollider()->Enabled()) << part->GetNode()->Name();
    EXPECT_TRUE(blue.mouth->MainCollider()->Enabled()) << "it can still eat and drink";

    // Tries the same in practice: the cup let go over a hand must not be taken.
    DropAt(cup, Centre(blue.left));
    EXPECT_NE(cup->Parent(), blue.left) << "its hands take nothing";
}

TEST_F(JailTest, AClosedDoorLocksTheCharacterInAndAnOpenOneLetsItOut) {
    Start();
    door->OnTap({0, 0}, 1);
    PutInCell(blue);
    // Sitting in the cell does not lock anyone in; only the closing that follows does.
    EXPECT_FALSE(Locked(blue));

    door->OnTap({0, 0}, 1);
    EXPECT_TRUE(Locked(blue));
    EXPECT_EQ(blue.character->Parent(), cell);

    door->OnTap({0, 0}, 1);
    EXPECT_FALSE(Locked(blue));
    // Leaving must undo what sitting down did: the cell forgets its guest, and hands and head get
    // their colliders back.
    DropAt(blue.character, {-10, -2});
    EXPECT_NE(blue.character->Parent(), cell);
    EXPECT_FALSE(cell->IsOccupied());
    EXPECT_EQ(cell->interactee1.Get(), nullptr);
    for (Core::Enitites::IEntity* part : {static_cast<Core::Enitites::IEntity*>(blue.left),
                                           static_cast<Core::Enitites::IEntity*>(blue.right),
                                           static_cast<Core::Enitites::IEntity*>(blue.head)})
        EXPECT_TRUE(part->MainCollider()->Enabled()) << part->GetNode()->Name();
}

TEST_F(JailTest, TheCellTakesOneCharacterOnlyAndOnlyWhileTheDoorIsOpen) {
    Monster pink = AddCharacter("Pink", {10, -3, 0});
    auto* cup = AddProp<IOSimple>("Cup", {-4, -3, 0});
    Start();

    // Behind a closed door the cell's main collider is off, so the drop never reaches it.
    PutInCell(blue);
    EXPECT_NE(blue.character->Parent(), cell) << "the door is closed";

    door->OnTap({0, 0}, 1);
    // Asks the cell directly, without a drop, so the refusal depends on what the cup is and not on
    // where it lands.
    EXPECT_FALSE(cell->OnHandleInteractee(cup)) << "not a character";
    PutInCell(blue);
    ASSERT_EQ(blue.character->Parent(), cell);
    // Blue was accepted in the same way a moment ago, so only the occupied seat can keep pink out.
    PutInCell(pink);
    EXPECT_NE(pink.character->Parent(), cell) << "occupied";
}

// --- the tap objects ------------------------------------------------------------------------

TEST_F(JailTest, ATapOnAnObjectAttachedToATapObjectGoesOnToIt) {
    engine::Node* node = Boxed(roomNode, "Cupboard", {-5, 1, 2}, {2, 2});
    // Uses the names on and off instead of open and close, to check that the second pair is looked
    // for. With off shown, the cupboard starts closed.
    Child(node, "on", {}, false);
    Child(node, "off");
    auto* cupboard = node->AddComponent<ZirevuVuririz::IOSimpleTap>();
    auto* cup = AddProp<IOSimple>("Cup", {-15, -3, 0});
    Start();
    EXPECT_EQ(cupboard->id, IDS::GROUNDSURFACE);
    EXPECT_EQ(cupboard->open.Get(), node->FindChild("on")) << "the second pair when the first is missing";
    EXPECT_FALSE(cupboard->IsOpen());
    // Setting the parent enters the cup in the cupboard's children, the list in which a tap looks
    // for something to pass itself on to. Clearing it below must empty that list.
    cup->SetParent(cupboard);
    cup->GetNode()->SetPosition({-5.5f, 0.5f, 1});

    // This tap is 0.1 to the right of the cup's pivot and 0.2 above it, so it is the cup's: the
    // answer is false and nothing switches. The next one is a whole unit away and works the
    // cupboard.
    EXPECT_FALSE(cupboard->OnTap({-5.4f, 0.7f}, 1));
    EXPECT_FALSE(cupboard->IsOpen());
    EXPECT_TRUE(cupboard->OnTap({-4.5f, 1.5f}, 1));
    EXPECT_TRUE(cupboard->IsOpen());

    cup->SetParent(nullptr);
    EXPECT_TRUE(cupboard->children.empty());
}

TEST_F(JailTest, ATapObjectWithoutStatesSaysSoAndTapsHarmlessly) {
    engine::Node* node = Boxed(roomNode, "Box", {-5, 1, 2}, {2, 2});
    // Half a pair is not enough: with open but no close there is no current state. A tap must
    // still cope with that and report itself handled.
    Child(node, "open");
    auto* box = node->AddComponent<ZirevuVuririz::IOSimpleTap>();
    Start();
    EXPECT_EQ(box->currentState.Get(), nullptr);
    EXPECT_TRUE(log.Contains("needs the children"));
    EXPECT_TRUE(box->OnTap({-5, 1}, 1));
}

TEST_F(JailTest, AnIntermediatePropSwitchesOnATapAndIsCarriedLikeAnyOther) {
    engine::Node* node = Boxed(roomNode, "Flask", {-5, -3, 0}, {0.5f, 0.8f}, {0, 0.4f});
    Child(node, "open", {}, false);
    Child(node, "close");
    auto* flask = node->AddComponent<ZirevuVuririz::IOIntermediate>();
    Start();
    // MIDBREADTH has the same number as the framework's GLASS, so whatever accepts a glass by
    // number accepts this flask too.
    EXPECT_EQ(flask->id, IDS::MIDBREADTH);
    EXPECT_TRUE(flask->onReleaseFilter.IsMatch(IDS::MIDSURFACE));
    EXPECT_FALSE(flask->IsOpen());

    // The box stands on the pivot at y -3 and is 0.8 high, so -2.6 is its middle.
    EXPECT_TRUE(flask->OnTap({-5, -2.6f}, 1));
    EXPECT_TRUE(flask->IsOpen());
    EXPECT_TRUE(node->FindChild("open")->ActiveSelf());
    EXPECT_FALSE(node->FindChild("close")->ActiveSelf());
    EXPECT_EQ(flask->AudioSourceClip(), "Audio/light tap");
    EXPECT_TRUE(flask->OnTap({-5, -2.6f}, 1));
    EXPECT_FALSE(flask->IsOpen());

    // Switching on a tap must not cost the flask its other use: a hand can still hold it.
    DropAt(flask, Centre(blue.left));
    EXPECT_EQ(blue.left->holdingObject.Get(), flask);
}

TEST_F(JailTest, AStateRecordTakesItsOwnNodesDrawingAndBoxUnlessGiven) {
    engine::Node* own = Boxed(roomNode, "Own", {}, {1, 1});
    auto* ownSprite = own->AddComponent<engine::SpriteRenderer>();
    auto* ownRecord = own->AddComponent<ZirevuVuririz::IOCurrentState>();
    engine::Node* other = Boxed(roomNode, "Given", {}, {1, 1});
    auto* givenSprite = other->AddComponent<engine::SpriteRenderer>();
    auto* givenRecord = other->AddComponent<ZirevuVuririz::IOCurrentState>();
    // Points at the sprite of another node on purpose, so that a renderer filled in by Init could
    // not be mistaken for the one given.
    givenRecord->renderer = ownSprite;

    ownRecord->Init();
    givenRecord->Init();

    EXPECT_EQ(ownRecord->renderer.Get(), ownSprite);
    EXPECT_EQ(ownRecord->collider2D.Get(), own->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(givenRecord->renderer.Get(), ownSprite) << "kept";
    EXPECT_NE(givenRecord->renderer.Get(), givenSprite);
    // Each field is filled on its own: the given renderer stays, and the collider left empty still
    // comes from the record's own node.
    EXPECT_EQ(givenRecord->collider2D.Get(), other->GetComponent<engine::BoxCollider>());
}

}  // namespace
