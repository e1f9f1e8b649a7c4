// Walking along the rooms of the play screen, carrying things, and its sound switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_scene_fixture.h"
#include "platform/engine/audio/audio_source.h"
#include "police_station/jail/i_o_keys.h"
#include "world/tap/i_o_simple_tap.h"

namespace {

using Core::Enitites::IObject;
using Core::Enitites::IOSceneSwitch;
using Core::SceneManager;
using engine::Vector2;
using scenario_testing::MainScene;

// Adds lookups by room and name to MainScene, a two-way check of where an object belongs, and a
// carry through the right-hand door.
class MainSceneRoomsTest : public MainScene {
protected:
    // Finds the object by its node name at whatever depth, and the first match wins. A miss is
    // recorded as a failure and gives null, so a caller must check before using the result.
    IObject* Prop(const std::string& room, const std::string& name) {
        std::vector<IObject*> objects;
        Room(room)->GetNode()->GetComponentsInChildren(objects, true);
        for (IObject* object : objects)
            if (object->GetNode()->Name() == name) return object;
        ADD_FAILURE() << "no " << name << " in " << room;
        return nullptr;
    }
    IOSceneSwitch* Switch(const std::string& room, const std::string& side) {
        engine::Node* node = Find(room, "Switch " + side);
        return node ? node->GetComponent<IOSceneSwitch>() : nullptr;
    }
    // Membership has two sides, the object's link to its room and the room's register of ids. A
    // move that updates one and forgets the other gives false.
    bool In(const std::string& room, IObject* object) {
        auto* r = Room(room);
        return object->GetISystem() == r && r->GetIEntityByInstanceId(object->GetInstanceID()) == object;
    }
    /// Carries the prop with finger 0 to the right edge of the screen and holds it there
    /// until the room has scrolled to its right end, then lets go.
    void CarryToTheRightEdge(IObject* prop) {
        engine::Rect box = prop->MainCollider()->Bounds();
        Vector2 from = box.Center();
        Down(0, from);
        backend.RunFrame();
        // Worked in pixels from here on: the room scrolls while the finger rests at the edge, so a
        // fixed world point would drift away from the edge of the screen.
        Vector2 start = Screen(from);
        // This is x = 1891.2 of 1920 and y = 540 - 270 = 270, close to the right edge and 2.5
        // units off the middle in height.
        Vector2 edge{1920.0f * 0.985f, 540.0f - 2.5f * PIXELS_PER_UNIT};
        for (int i = 1; i <= 20; ++i) {
            backend.PointerMove(0, start + (edge - start) * (static_cast<float>(i) / 20.0f));
            backend.RunFrame();
        }
        // 240 frames at 60 per second give the room 4 seconds to scroll to its end, with the
        // finger reported at the edge in each of them.
        for (int i = 0; i < 240; ++i) {
            backend.PointerMove(0, edge);
            backend.RunFrame();
        }
        backend.PointerUp(0, edge);
        backend.RunFrame();
    }
};

TEST_F(MainSceneRoomsTest, TheArrowsWalkAlongTheRoomsInARowAndBack) {
    // Starts with the room the screen opens on, so four taps give five names.
    std::vector<std::string> visited{Current()->GetNode()->Name()};
    for (int i = 0; i < 4; ++i) {
        TapArrow("Right");
        visited.push_back(Current()->GetNode()->Name());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Front Office", "Jail", "Break Room", "Photo Room", "Garage"}));
    // The last room of the row has no right arrow; Find() would report the missing node as a
    // failure.
    EXPECT_EQ(Current()->GetNode()->FindPath("Room Arrows/Arrow Right"), nullptr);
    for (int i = 0; i < 4; ++i) TapArrow("Left");
    EXPECT_EQ(Current(), Room("Front Office"));
    for (const char* name : ROOM_NAMES)
        EXPECT_EQ(Room(name)->GetNode()->ActiveInHierarchy(), Room(name) == Current()) << name;
    EXPECT_EQ(palette->GetISystem(), Current());
    // Four taps to the right and four back, with one event for each switch.
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Switch Scene"), 8);
}

TEST_F(MainSceneRoomsTest, EveryRoomsCameraScrollsOverThatRoomOnly) {
    for (int i = 0; i < 5; ++i) {
        Core::Systems::InteractiveSystem* room = Current();
        // The rooms stand at different places in one world, so the limits are taken relative to
        // the room's own origin.
        const float origin = room->GetNode()->Position().x;
        const float half = room->GetNode()->GetComponent<engine::BoxCollider>()->Size().x * 0.5f;
        // The middle of the view can move by half - halfView to either side before its edge leaves
        // the room. With a half of 15 and a halfView of 9, for example, that is 6 units.
        const float halfView = room->cameraSize.x * 0.5f;
        EXPECT_NEAR(CameraX(), origin, half - halfView + 1e-3f) << room->GetNode()->Name();
        const Vector2 from{CameraX() + 6.0f, 3.5f};
        // 40 units is meant to be more than the room can scroll, so the camera must come to rest
        // exactly at its right limit once the finger is up.
        DragFinger(from, {from.x - 40.0f, 3.5f}, 20, 10);  // far to the right
        Up(0, {from.x - 40.0f, 3.5f});
        backend.RunSeconds(2.0f);
        EXPECT_NEAR(CameraX(), origin + half - halfView, 1e-2f) << room->GetNode()->Name();
        if (i < 4) TapArrow("Right");
    }
}

TEST_F(MainSceneRoomsTest, AMugCarriedThroughTheDoorTravelsToTheJailOnToTheGarageAndBack) {
    IObject* mug = Prop("Front Office", "Mug");
    ASSERT_NE(mug, nullptr);
    // This part goes through the real door by dragging; the later rooms use the switch directly.
    CarryToTheRightEdge(mug);
    EXPECT_EQ(Current(), Room("Jail"));
    EXPECT_TRUE(In("Jail", mug));
    backend.RunSeconds(1.5f);
    // The mug may land a little to either side of the arrival point, from 2.5 units before it to
    // 0.5 past it.
    const float arrival = Find("Jail", "Arrival From Left")->Position().x;
    EXPECT_LE(mug->Position().x, arrival + 0.5f);
    EXPECT_GE(mug->Position().x, arrival - 2.5f);
    EXPECT_FALSE(mug->MoveCoroutine().IsRunning());  // come to rest on something in the jail

    // On to the garage, the mug sent along each time, and the whole way back.
    for (const char* room : {"Jail", "Break Room", "Photo Room"}) {
        // The parcel has to be handed to the switch before the arrow is tapped, because the room
        // change delivers what is waiting there.
        Switch(room, "Right")->SendParcel(mug);
        TapArrow("Right");
    }
    EXPECT_EQ(Current(), Room("Garage"));
    EXPECT_TRUE(In("Garage", mug));
    // The rooms are named by where the mug is sent from, so four steps lead from the Garage back
    // to the Front Office.
    for (const char* room : {"Garage", "Photo Room", "Break Room", "Jail"}) {
        Switch(room, "Left")->SendParcel(mug);
        TapArrow("Left");
    }
    EXPECT_EQ(Current(), Room("Front Office"));
    EXPECT_TRUE(In("Front Office", mug));
    const float back = Find("Front Office", "Arrival From Right")->Position().x;
    // Allows x from 2.6 before the arrival point to 0.6 past it.
    EXPECT_NEAR(mug->Position().x, back - 1.0f, 1.6f);
    // A delivered parcel must leave the switch, or the next change of rooms would deliver it
    // again.
    EXPECT_TRUE(Switch("Jail", "Left")->Parcels().empty());
}

TEST_F(MainSceneRoomsTest, AMugHeldWhileAnotherFingerSwitchesRoomsIsLetGoAndCanBeTakenAgain) {
    IObject* mug = Prop("Front Office", "Mug");
    ASSERT_NE(mug, nullptr);
    const Vector2 grip = mug->MainCollider()->Bounds().Center();
    Down(0, grip);
    backend.RunFrame();
    // Ten small moves bring the mug 2 units right and 3 up, so it is in the air when the room
    // changes.
    for (int i = 1; i <= 10; ++i) {
        Move(0, grip + Vector2{0.2f * static_cast<float>(i), 0.3f * static_cast<float>(i)});
        backend.RunFrame();
    }
    ASSERT_EQ(mug->DraggingPointerId(), 0);

    TapArrow("Right");  // another finger, while finger 0 still holds the mug
    ASSERT_EQ(Current(), Room("Jail"));
    // The switch itself has to end the hold, since finger 0 has not been lifted. The mug must be
    // at rest too, not stuck in the middle of a fall.
    EXPECT_EQ(mug->DraggingPointerId(), IObject::EMPTY);
    EXPECT_FALSE(mug->MoveCoroutine().IsRunning());
    EXPECT_EQ(mug->GetISystem(), Room("Front Office"));  // left behind, in its own room

    // Finger 0 goes on moving over the jail and lifts there: it holds nothing now.
    for (int i = 0; i < 10; ++i) {
        // Plain pixels, as the finger just slides across the glass. These moves and the release
        // must find nothing to drag in the new room.
        backend.PointerMove(0, {900.0f + 10.0f * static_cast<float>(i), 600.0f});
        backend.RunFrame();
    }
    backend.PointerUp(0, {1000.0f, 600.0f});
    backend.RunFrame();

    TapArrow("Left");
    ASSERT_EQ(Current(), Room("Front Office"));
    EXPECT_TRUE(In("Front Office", mug));
    const Vector2 rest = mug->MainCollider()->Bounds().Center();
    // Another finger than the first, which shows that the mug kept no tie to finger 0.
    Down(1, rest);
    backend.RunFrame();
    for (int i = 1; i <= 10; ++i) {
        Move(1, rest + Vector2{-0.1f * static_cast<float>(i), 0.2f * static_cast<float>(i)});
        backend.RunFrame();
    }
    EXPECT_EQ(mug->DraggingPointerId(), 1);
    Up(1, rest + Vector2{-1.0f, 2.0f});
    backend.RunSeconds(1.5f);
    EXPECT_EQ(mug->DraggingPointerId(), IObject::EMPTY);
    EXPECT_FALSE(mug->MoveCoroutine().IsRunning());
}

TEST_F(MainSceneRoomsTest, AMonsterFromThePaletteGoesThroughTheDoorWithItsHands) {
    TapToggle();
    IObject* monster = Entry(MiddleEntry());
    // Worked out before the drag, as pulling the monster out shortens the list and shifts the
    // indexes.
    const Vector2 from = OnEntry(MiddleEntry());
    DragFinger(from, {from.x, from.y + 5.5f}, 12, 30);
    Up(0, {from.x, from.y + 5.5f});
    backend.RunSeconds(2.0f);
    ASSERT_TRUE(In("Front Office", monster));
    TapToggle();  // the strip away, so that the monster is not let go on it
    CarryToTheRightEdge(monster);
    ASSERT_EQ(Current(), Room("Jail"));
    EXPECT_TRUE(In("Jail", monster));
    // A monster's hands are entities of their own with their own link to a room. A move that
    // changed the monster alone would leave them registered in the Front Office.
    std::vector<Core::Enitites::IEntity*> parts;
    monster->GetNode()->GetComponentsInChildren(parts);
    for (auto* part : parts)
        EXPECT_EQ(part->GetISystem(), Room("Jail")) << part->GetNode()->Name() << " in "
                                                   << (part->GetISystem() ? part->GetISystem()->GetNode()->Name() : "none");
    EXPECT_FALSE(palette->IsShowing());
}

TEST_F(MainSceneRoomsTest, TheSoundSwitchMutesEveryEntityAndARoomSwitchKeepsItOff) {
    auto* lamp = Find("Front Office", "Lamps/Ceiling Lamp 1")->GetComponent<Core::IOSimpleTap>();
    ASSERT_NE(lamp, nullptr);
    // The tap sound is shorter than the tap, so the plays are counted.
    auto* source = lamp->GetNode()->GetComponent<engine::AudioSource>();
    const Vector2 at = lamp->MainCollider()->Bounds().Center();
    // Read again before each tap, so that a check sees the plays of that tap alone.
    uint32_t plays = source->PlayCount();
    Tap(at);
    EXPECT_EQ(source->PlayCount(), plays + 1);
    backend.RunSeconds(1.0f);

    // The switch is static and outlives the scene; TearDown() turns the sound on again for the
    // tests that follow.
    SceneManager::StopAudio();
    plays = source->PlayCount();
    Tap(at);
    EXPECT_EQ(source->PlayCount(), plays);
    TapArrow("Right");
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(SceneManager::soundEnabled);
    // The jail's lamp nearest the middle of the view.
    Core::IOSimpleTap* jailLamp = nullptr;
    // The lamp nearest the middle is chosen because a tap works on what is in view, and the jail
    // is wider than one lamp's place.
    std::vector<Core::IOSimpleTap*> lamps;
    Find("Jail", "Lamps")->GetComponentsInChildren(lamps);
    for (auto* candidate : lamps)
        if (!jailLamp || std::abs(candidate->Position().x - CameraX()) < std::abs(jailLamp->Position().x - CameraX()))
            jailLamp = candidate;
    ASSERT_NE(jailLamp, nullptr);
    auto* jailSource = jailLamp->GetNode()->GetComponent<engine::AudioSource>();
    const Vector2 jailAt = jailLamp->MainCollider()->Bounds().Center();
    plays = jailSource->PlayCount();
    // Noted to tell a muted tap from one that missed the lamp: the state must change while the
    // play count does not.
    const int before = jailLamp->currentState;
    Tap(jailAt);
    EXPECT_NE(jailLamp->currentState, before);  // the tap still works, silently
    EXPECT_EQ(jailSource->PlayCount(), plays);

    SceneManager::ResumeAudio();
    // The same tap is heard again, which shows that the silence came from the switch and not from
    // this lamp.
    Tap(jailAt);
    EXPECT_EQ(jailSource->PlayCount(), plays + 1);
}

// The lamp has two states, 0 and 1, and 1 - start is the other one. Starting at 0, three taps give
// 1, 0, 1.
TEST_F(MainSceneRoomsTest, ALampTappedThreeTimesEndsInTheOtherState) {
    auto* lamp = Find("Front Office", "Lamps/Ceiling Lamp 2")->GetComponent<Core::IOSimpleTap>();
    ASSERT_NE(lamp, nullptr);
    const int start = lamp->currentState;
    const Vector2 at = lamp->MainCollider()->Bounds().Center();
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        Tap(at);
        // Some time between the taps, so that each is handled as a tap of its own.
        backend.RunSeconds(0.3f);
        states.push_back(lamp->currentState);
    }
    EXPECT_EQ(states, (std::vector<int>{1 - start, start, 1 - start}));
    // The number and what is shown must agree: the node of the current state is active and the
    // other one is not.
    EXPECT_TRUE(lamp->States[static_cast<size_t>(1 - start)]->ActiveSelf());
    EXPECT_FALSE(lamp->States[static_cast<size_t>(start)]->ActiveSelf());
}

TEST_F(MainSceneRoomsTest, TheMusicPlaysLoopedFromTheStart) {
    // SetUp() has already run for a second, so the music has had time to start by itself.
    ASSERT_NE(manager->Music(), nullptr);
    EXPECT_TRUE(manager->Music()->IsPlaying());
    EXPECT_TRUE(manager->Music()->loop);
    EXPECT_EQ(manager->Music()->clip, "Audio/music play");
}

TEST_F(MainSceneRoomsTest, TheJailKeyCarriedToAnotherRoomStillGoesHomeToItsHookInTheJail) {
    auto* frontOffice = Room("Front Office");
    auto* jail = Room("Jail");
    TapArrow("Right");
    ASSERT_EQ(Current(), jail);
    // The jail is awake at this point, and its single key has noted its hook there. Place and
    // position are copied now, before the key moves, to compare with later.
    std::vector<ZirevuVuririz::IOKeys*> keys;
    jail->GetNode()->GetComponentsInChildren(keys, false);
    ASSERT_EQ(keys.size(), 1u);
    ZirevuVuririz::IOKeys* key = keys[0];
    engine::Node* hookPlace = key->origParent.Get();
    const engine::Vector3 hookPosition = key->origPos;
    ASSERT_NE(hookPlace, nullptr);

    // Through the doorway into the front office, as a doorway hands a prop on, where that
    // room takes it in for the first time.
    TapArrow("Left");
    // The new parent is set first, because SetISystem() is then expected to find the Front Office
    // as the key's room. Joining a room must not overwrite the home noted earlier.
    key->GetNode()->SetParent(frontOffice->GetNode(), true);
    key->SetISystem();
    ASSERT_EQ(key->GetISystem(), frontOffice);
    EXPECT_EQ(key->origParent.Get(), hookPlace) << "its home is still its hook's place";

    // Back in the jail, the door closing sends it home.
    TapArrow("Right");
    // The same two steps in the same order bring the key back into the jail before it is sent
    // home.
    key->GetNode()->SetParent(jail->GetNode(), true);
    key->SetISystem();
    key->BringAtPosition();
    EXPECT_EQ(key->GetNode()->Parent(), hookPlace);
    // The noted position is relative to the hook's place, so it is compared with the local
    // position, and that only means something once the parent is right.
    EXPECT_NEAR((key->GetNode()->LocalPosition() - hookPosition).Length(), 0.0f, 1e-4f);
    EXPECT_EQ(key->GetISystem(), jail);
    EXPECT_EQ(jail->GetIEntityByInstanceId(key->GetInstanceID()), key);
    EXPECT_TRUE(frontOffice->iEntities.empty()) << "nothing registered in the sleeping front office";
}

}  // namespace
