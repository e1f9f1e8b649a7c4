/*
 * Tests how a switch and a doorway move the player and queued objects from one room to another.
 * The fixture builds the front office, and Open starts it and then adds the jail, the spawn point
 * and the keeper, so each test calls Open before anything else. Objects reach the switch's queue
 * through SendParcel or by being let go in the doorway; Switch then reports, asks the keeper for
 * the target room and empties the queue into it. The tests read the outcome from the keeper's
 * requests, the analytics list, node parents and the jail's own register of entities.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/world/world_room_fixture.h"
#include "world/room_switch/i_e_doorway.h"
#include "world/room_switch/i_o_scene_switch.h"
#include "world/room_switch/i_room_keeper.h"

namespace {

using Core::Enitites::IEDoorway;
using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Core::Enitites::IOSceneSwitch;
using Core::Systems::InteractiveSystem;
using engine::Vector3;
using world_testing::Prop;

/// A keeper that switches rooms the plain way and writes down each request.
class RecordingKeeper : public Core::Systems::IRoomKeeper {
public:
    explicit RecordingKeeper(engine::Node& node) : IRoomKeeper(node) {}
    std::vector<std::string> requests;
    engine::Ref<InteractiveSystem> current;

    // The request is written down before the early return, so asking for the room that is already
    // current adds an entry but touches no node. The old room goes inactive before the new one
    // becomes active, so the keeper never has both active. The argument is dereferenced at once
    // and must not be null.
    void SetCurrentRoom(InteractiveSystem* room) override {
        requests.push_back(room->GetNode()->Name());
        if (room == current.Get()) return;
        if (InteractiveSystem* old = current.Get()) old->GetNode()->SetActive(false);
        current = room;
        room->GetNode()->SetActive(true);
    }
    InteractiveSystem* CurrentRoom() const override { return current.Get(); }
};

/// An entity below a parcel, as a character's hand is.
class Part : public IEntity {
public:
    using IEntity::IEntity;
    void Init() override { id = 101; }
};

/// The WorldRoom as "Front Office" with a second room, "Jail", 200 units to the right
/// (inactive, no floor, so that parcels stay where they arrive), its spawn point at
/// (205, 1); a switch in the front office leads there, and a doorway at the front office's
/// right edge (x 18 .. 20) carries what is let go in it.
class RoomSwitchTest : public world_testing::WorldRoom {
protected:
    // The jail's pointers and the keeper stay null until Open has run; the switch and the doorway
    // exist from the constructor on.
    engine::Node* jailNode = nullptr;
    InteractiveSystem* jail = nullptr;
    engine::Node* spawn = nullptr;
    IOSceneSwitch* toJail = nullptr;
    IEDoorway* doorway = nullptr;
    RecordingKeeper* keeper = nullptr;

    RoomSwitchTest() {
        roomNode->SetName("Front Office");
        toJail = Add<IOSceneSwitch>("To Jail", {19, 0, 5}, {1, 1});
        doorway = Add<IEDoorway>("Right Door", {19, 0, -30}, {2, 10});
        doorway->roomSwitch = toJail;
    }

    void Open() {
        Start();
        // The jail is assembled detached and already inactive, so it never becomes active on
        // joining the engine. Its InteractiveSystem is added after the box, camera and spawn point
        // are in place, and Adopt then takes over ownership, leaving only raw pointers here.
        std::unique_ptr<engine::Node> node = engine.CreateDetachedNode("Jail");
        node->SetLocalPosition({200, 0, 0});
        node->SetActive(false);
        node->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
        engine::Node* cam = engine.CreateNode("Camera", node.get());
        cam->SetLocalPosition({0, 0, -50});
        cam->AddComponent<engine::Camera>()->orthographicSize = 5;
        spawn = engine.CreateNode("Spawn", node.get());
        spawn->SetLocalPosition({5, 1, 0});
        jail = node->AddComponent<InteractiveSystem>();
        jailNode = engine.Adopt(std::move(node));
        toJail->targetScene = jail;
        toJail->spawnPoint = spawn;
        keeper = engine.CreateNode("Keeper")->AddComponent<RecordingKeeper>();
        // Set directly rather than through SetCurrentRoom, so the starting room leaves no entry in
        // the requests.
        keeper->current = room;
        // Drops whatever was reported while starting, so tests can compare the whole list.
        analytics.clear();
    }
    // Looks the entity up by instance id in the jail's register. This is separate from the node's
    // parent: an object could hang below the jail's node and still be unknown to its system.
    bool InJail(IEntity* entity) const { return jail->GetIEntityByInstanceId(entity->GetInstanceID()) == entity; }
};

TEST_F(RoomSwitchTest, ASwitchIsStaticReportsTheTargetAndHasTheKeeperChangeTheRoom) {
    Open();
    EXPECT_TRUE(toJail->IsStatic());
    toJail->Switch();
    // Whole lists are compared here and below, so a second report or request would fail too.
    EXPECT_EQ(analytics, (std::vector<std::string>{"Switch Scene"}));
    EXPECT_EQ(keeper->requests, (std::vector<std::string>{"Jail"}));
    EXPECT_TRUE(jailNode->ActiveSelf());
    EXPECT_FALSE(roomNode->ActiveSelf());
}

TEST_F(RoomSwitchTest, ParcelsArriveNearTheSpawnPointInTheTargetRoomWithTheirPartsAndTheQueueEmpties) {
    Open();
    std::vector<IObject*> parcels;
    // Thirty parcels make it very unlikely that one of the three possible offsets is missed: if
    // they are equally likely, that happens about 1.6 times in 100,000 runs.
    for (int i = 0; i < 30; ++i) {
        auto* prop = AddProp("Parcel " + std::to_string(i), {-10.0f + 0.5f * static_cast<float>(i), -3, 0});
        engine::Node* partNode = engine.CreateNode("Part", prop->GetNode());
        partNode->AddComponent<engine::BoxCollider>();
        // The child entity shows that arrival registers everything below a parcel, not just the
        // parcel itself.
        partNode->AddComponent<Part>();
        parcels.push_back(prop);
        toJail->SendParcel(prop);
    }
    // SendParcel only queues: a frame later all thirty still wait for the switch.
    backend.RunFrame();
    ASSERT_EQ(toJail->Parcels().size(), 30u);
    toJail->Switch();
    EXPECT_TRUE(toJail->Parcels().empty());
    std::set<int> offsets;
    for (IObject* parcel : parcels) {
        Vector3 at = parcel->Position();
        const float dx = at.x - 205.0f;
        // The parcels arrive at x 205, 204 or 203, compared exactly because the offsets are whole
        // numbers.
        EXPECT_TRUE(dx == 0.0f || dx == -1.0f || dx == -2.0f) << dx;
        offsets.insert(static_cast<int>(dx));
        EXPECT_LE(std::abs(at.y - 1.0f), 2.0f);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
        EXPECT_EQ(parcel->GetNode()->Parent(), jailNode);
        EXPECT_TRUE(InJail(parcel));
        EXPECT_TRUE(InJail(parcel->GetNode()->GetComponentInChildren<Part>()));
    }
    EXPECT_EQ(offsets.size(), 3u);  // every whole offset turns up among thirty

    keeper->requests.clear();
    auto* late = AddProp("Late", {0, -3, 0});
    (void)late;
    // The late prop was never sent, so this switch runs with an empty queue and with the jail
    // already current; the request is still made.
    toJail->Switch();
    EXPECT_EQ(keeper->requests, (std::vector<std::string>{"Jail"}));
    EXPECT_TRUE(toJail->Parcels().empty());
}

TEST_F(RoomSwitchTest, ASwitchToTheCurrentRoomStillReportsAndDeliversItsParcels) {
    Open();
    // This first switch makes the jail current; its traces are cleared so that only the second one
    // is measured.
    toJail->Switch();
    keeper->requests.clear();
    analytics.clear();
    auto* prop = AddProp("Cup", {0, -3, 0});
    toJail->SendParcel(prop);
    toJail->Switch();  // from the front office's switch, while the jail is current already
    EXPECT_EQ(analytics, (std::vector<std::string>{"Switch Scene"}));
    EXPECT_EQ(keeper->requests, (std::vector<std::string>{"Jail"}));
    EXPECT_TRUE(jailNode->ActiveSelf());
    EXPECT_EQ(prop->GetNode()->Parent(), jailNode);
}

TEST_F(RoomSwitchTest, AParcelDestroyedBeforeTheSwitchIsSkipped) {
    Open();
    auto* gone = AddProp("Gone", {0, -3, 0});
    auto* kept = AddProp("Kept", {1, -3, 0});
    toJail->SendParcel(gone);
    toJail->SendParcel(kept);
    // The queue still has an entry for this prop when its node is destroyed. The frame lets the
    // destruction finish before the switch goes through the queue; the survivor behind it must
    // still be delivered.
    engine.Destroy(gone->GetNode());
    backend.RunFrame();
    toJail->Switch();
    EXPECT_EQ(kept->GetNode()->Parent(), jailNode);
}

TEST_F(RoomSwitchTest, ASwitchWithoutATargetDoesNothingAndSaysWhy) {
    Open();
    toJail->targetScene = nullptr;
    toJail->Switch();
    EXPECT_TRUE(keeper->requests.empty());
    EXPECT_TRUE(analytics.empty());
    EXPECT_TRUE(log.Contains("no target room"));
}

// --- doorways -------------------------------------------------------------------------------

TEST_F(RoomSwitchTest, APropCarriedIntoTheDoorwayTravelsThroughIt) {
    Open();
    auto* cup = AddProp("Cup", {10, -3, 0});
    backend.RunSeconds(0.5f);
    // Without a real pickup the release below would prove nothing, hence the assertion.
    ASSERT_EQ(cup->OnPointerDown({10, -2.7f}, 0), cup);
    Put(cup, {19, -3, Core::Systems::InteractiveSystem::DRAG_Z_ORDER});
    cup->OnPointerUp({19, -2.7f}, 0);
    // No frame runs between the release and these checks, so the doorway must queue the cup and
    // switch within OnPointerUp itself.
    EXPECT_EQ(keeper->requests, (std::vector<std::string>{"Jail"}));
    EXPECT_EQ(cup->GetNode()->Parent(), jailNode);
    EXPECT_TRUE(InJail(cup));
    // Arrival at 203, 204 or 205 is 204 give or take 1, with 0.01 of slack.
    EXPECT_NEAR(cup->Position().x, 204.0f, 1.01f);
    EXPECT_TRUE(toJail->Parcels().empty());
}

TEST_F(RoomSwitchTest, AParcelArrivingInADoorwayStaysInTheRoomItArrivedIn) {
    Open();
    engine::Node* backNode = engine.CreateNode("To Front Office", jailNode);
    backNode->AddComponent<engine::BoxCollider>();
    auto* back = backNode->AddComponent<IOSceneSwitch>();
    back->targetScene = room;
    engine::Node* doorNode = engine.CreateNode("Left Door", jailNode);
    // The door is centred on the spawn point and spans x 201 to 209 and y -3 to 5, which covers
    // every possible arrival place. If it took the arriving cup, a second request, for the front
    // office, would appear.
    doorNode->SetLocalPosition({5, 1, -30});
    doorNode->AddComponent<engine::BoxCollider>()->SetSize({8, 8});
    doorNode->AddComponent<IEDoorway>()->roomSwitch = back;
    auto* cup = AddProp("Cup", {10, -3, 0});
    backend.RunSeconds(0.5f);
    cup->OnPointerDown({10, -2.7f}, 0);
    Put(cup, {19, -3, Core::Systems::InteractiveSystem::DRAG_Z_ORDER});
    cup->OnPointerUp({19, -2.7f}, 0);
    EXPECT_EQ(keeper->requests, (std::vector<std::string>{"Jail"}));
    EXPECT_EQ(cup->GetNode()->Parent(), jailNode);
}

TEST_F(RoomSwitchTest, WhatNoFingerCarriedStaysInTheRoom) {
    Open();
    auto* book = AddProp("Book", {19, -3, 0});
    // The book lies within the doorway's span, so its place is not what keeps it here; no pointer
    // down came before the release.
    ReleaseAt(book, {19, -3, 0});
    EXPECT_TRUE(keeper->requests.empty());
    EXPECT_EQ(book->GetNode()->Parent(), roomNode);
    EXPECT_EQ(book->GetISystem(), room);
}

TEST_F(RoomSwitchTest, ADoorwayRefusesWithoutASwitchAndWhenItLeadsToItsOwnRoom) {
    Open();
    auto* cup = AddProp("Cup", {10, -3, 0});
    backend.RunSeconds(0.5f);
    // The cup is picked up and put down once, so that it counts as held and the refusals below can
    // only come from the doorway's switch.
    cup->OnPointerDown({10, -2.7f}, 0);
    cup->OnPointerUp({10, -2.7f}, 0);
    Settle(cup);
    ASSERT_TRUE(cup->HasBeenHeld());
    doorway->roomSwitch = nullptr;
    EXPECT_FALSE(doorway->OnHandleInteractee(cup));
    doorway->roomSwitch = toJail;
    // The target is now the room the cup is already in.
    toJail->targetScene = room;
    EXPECT_FALSE(doorway->OnHandleInteractee(cup));
    EXPECT_TRUE(keeper->requests.empty());
}

}  // namespace
