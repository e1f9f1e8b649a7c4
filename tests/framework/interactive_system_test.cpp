/*
 * Checks a room as the register and frame-by-frame driver of the entities beneath it. Going live
 * registers and initializes them, the first frame settles the objects and provides a scrolling
 * view, and each frame then updates the objects and places the camera. Tests therefore build their
 * nodes before GoLive, and run a frame before looking at anything the start or an update does. The
 * shared journal shows the settling order, while the log and the probe counters show how often
 * each entity joined, left or was initialized.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/device/resources.h"
#include "tests/framework/room_fixture.h"

namespace {

using framework_testing::ProbeEntity;
using framework_testing::ProbeObject;
using framework_testing::RoomFixture;

class RoomTest : public ::testing::Test, public RoomFixture {};

TEST_F(RoomTest, CameraSizeIsTheFullViewInWorldUnits) {
    // Set before going live, so that the room measures this screen: a view 10 units high is 10 *
    // 1920 / 1080 = 17.78 wide.
    engine.SetScreenSize({1920, 1080});
    GoLive();
    EXPECT_NEAR(room->cameraSize.x, 17.7777f, 1e-3f);
    EXPECT_FLOAT_EQ(room->cameraSize.y, 10.0f);
    EXPECT_EQ(room->Camera(), camera);
}

TEST_F(RoomTest, EveryEntityBeneathRegistersAndInitializesOnce) {
    auto* shelf = Add<ProbeEntity>("Shelf", {2, 0, 0});
    // The cabinet carries no entity of its own, so the drawer is found only if the search goes on
    // below such nodes.
    engine::Node* deep = AddNode("Cabinet", {0, 0, 0});
    engine::Node* drawer = AddNode("Drawer", {0, 0, 0}, deep);
    auto* inDrawer = drawer->AddComponent<ProbeEntity>();
    GoLive();
    for (ProbeEntity* e : {shelf, inDrawer}) {
        EXPECT_EQ(e->inits, 1);
        EXPECT_EQ(e->registered, 1);
        EXPECT_EQ(room->GetIEntityByInstanceId(e->GetInstanceID()), e);
    }
    EXPECT_EQ(floor->inits, 1) << "the main floor joined with the room";
    EXPECT_TRUE(log.Contains("Registered and Initialized Shelf"));
    EXPECT_EQ(log.Count("Registered and Initialized Shelf"), 1u);
}

TEST_F(RoomTest, SwitchingTheRoomOffAndOnReRegistersWithoutASecondInit) {
    auto* shelf = Add<ProbeEntity>("Shelf", {2, 0, 0});
    auto* cup = Add<ProbeObject>("Cup", {1, 1, 0}, &journal);
    GoLive();
    // The first frame adds the scrolling view to the entities, so the count is taken after it; an
    // earlier one would not match the count after switching back on.
    backend.RunFrame();
    size_t entities = room->iEntities.size();
    EXPECT_EQ(room->iObjects.size(), 1u);
    EXPECT_EQ(room->touchColliders.size(), 1u);

    roomNode->SetActive(false);
    EXPECT_TRUE(room->iEntities.empty());
    EXPECT_TRUE(room->iObjects.empty());
    EXPECT_TRUE(room->touchColliders.empty());
    EXPECT_EQ(shelf->GetISystem(), room) << "the room stays remembered";
    EXPECT_TRUE(log.Contains("UnRegistered Shelf"));

    // Emptied so that what is found below can only come from the second joining.
    log.Clear();
    roomNode->SetActive(true);
    EXPECT_EQ(room->iEntities.size(), entities);
    EXPECT_EQ(room->iObjects.size(), 1u);
    EXPECT_EQ(shelf->inits, 1);
    EXPECT_EQ(cup->inits, 1);
    EXPECT_EQ(shelf->registered, 2);
    EXPECT_TRUE(log.Contains("Registered Shelf"));
    EXPECT_FALSE(log.Contains("Initialized"));
    backend.RunFrames(3);
    // The one entry is the cup's settling in the very first frame; three more frames after the
    // return add nothing.
    EXPECT_EQ(journal.size(), 1u) << "the start settle runs once in the room's life";
}

TEST_F(RoomTest, RegisteringTwiceIsOneRegistrationAndUnknownUnregisterIsSilent) {
    auto* shelf = Add<ProbeEntity>("Shelf", {2, 0, 0});
    GoLive();
    log.Clear();
    // The entity is already in the table, so neither its hook nor the log may see a second
    // joining.
    room->RegisterIEntity(shelf);
    EXPECT_EQ(shelf->registered, 1);
    EXPECT_EQ(log.Count("Registered"), 0u);

    // Created without a parent, this node is outside the room, so its entity was never registered
    // there.
    engine::Node* loose = engine.CreateNode("Loose");
    loose->AddComponent<engine::BoxCollider>();
    auto* stranger = loose->AddComponent<ProbeEntity>();
    room->UnRegisterIEntity(stranger);
    EXPECT_EQ(stranger->unregistered, 0);
    EXPECT_EQ(log.Count("UnRegistered"), 0u);
}

TEST_F(RoomTest, ObjectsAreKeyedByTheirTouchCollider) {
    auto* cup = Add<ProbeObject>("Cup", {1, 1, 0}, &journal);
    GoLive();
    auto* touch = cup->TouchCollider();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->GetNode()->Name(), "TouchCollider");
    EXPECT_EQ(touch->GetNode()->Layer(), engine.NameToLayer("Layer_9"));
    EXPECT_EQ(touch->GetNode()->Parent(), cup->GetNode());
    // A hit on a collider leads straight to its object, because both object tables use the touch
    // collider's ID. The entity table uses the entity's own ID, and the two differ, so a key from
    // one kind of table finds nothing in the other.
    EXPECT_EQ(room->iObjects.count(touch->GetInstanceID()), 1u);
    EXPECT_EQ(room->touchColliders.count(touch->GetInstanceID()), 1u);
    EXPECT_EQ(room->iEntities.count(cup->GetInstanceID()), 1u);
    EXPECT_NE(cup->GetInstanceID(), cup->GetTouchableInstanceID());
}

TEST_F(RoomTest, TouchColliderMadeOnAScaledObjectKeepsUnitWorldScale) {
    engine::Node* node = AddNode("Big Cup", {1, 1, 0});
    node->SetLocalScale({2, 2, 1});
    node->SetLocalRotation(30);
    node->GetComponent<engine::BoxCollider>()->SetSize({0.5f, 0.8f});
    auto* cup = node->AddComponent<ProbeObject>(&journal);
    GoLive();
    engine::Node* touch = cup->TouchCollider()->GetNode();
    // A child inherits its parent's scale and rotation, so the made node has to cancel them: a
    // local scale of 0.5 against 2, and -30 degrees against 30.
    EXPECT_NEAR(touch->LossyScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(touch->Rotation(), 0.0f, 1e-4f);
    EXPECT_EQ(cup->TouchCollider()->Size(), (engine::Vector2{0.5f, 0.8f}));
}

TEST_F(RoomTest, SceneGivenTouchColliderIsUsed) {
    engine::Node* node = AddNode("Cup", {1, 1, 0});
    engine::Node* given = engine.CreateNode("TouchCollider", node);
    given->SetLayer(9);
    auto* givenBox = given->AddComponent<engine::BoxCollider>();
    auto* cup = node->AddComponent<ProbeObject>(&journal);
    GoLive();
    EXPECT_EQ(cup->TouchCollider(), givenBox);
    // Still one child: the given collider was adopted and no second one was made beside it.
    EXPECT_EQ(node->ChildCount(), 1u);
}

TEST_F(RoomTest, ObjectsSettleOnceBeforeTheFirstFrameFarthestFirst) {
    // The depths are 1, 3 and 2 in the order of adding, so neither that order nor the x positions
    // would give the expected result.
    Add<ProbeObject>("Near", {0, 0, 1}, &journal);
    Add<ProbeObject>("Far", {3, 0, 3}, &journal);
    Add<ProbeObject>("Middle", {6, 0, 2}, &journal);
    GoLive();
    // Going live only registers the objects; settling waits for the first frame.
    EXPECT_TRUE(journal.empty());
    backend.RunFrame();
    EXPECT_EQ((std::vector<std::string>{"Far", "Middle", "Near"}), journal);
    backend.RunFrames(2);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(RoomTest, AnObjectAFingerTookBeforeTheFirstFrameIsNotSettledUnderIt) {
    // A finger can reach a prop in the input stage of a room's first frame, before the
    // room's start settles its props: that prop stays in the finger and settles when let go.
    Add<ProbeObject>("Far", {3, 0, 3}, &journal);
    auto* held = Add<ProbeObject>("Held", {0, 0, 1}, &journal);
    GoLive();
    // Called between going live and the first frame, this puts the object in the finger before the
    // start runs.
    ASSERT_EQ(held->OnPointerDown({0, 0}, 4), held);
    backend.RunFrame();
    EXPECT_EQ((std::vector<std::string>{"Far"}), journal);
    EXPECT_TRUE(held->IsSelected());
    // The release does the settling that the start left out, so the object is still settled
    // exactly once.
    EXPECT_EQ(held->OnPointerUp({0, 0}, 4), held);
    EXPECT_EQ((std::vector<std::string>{"Far", "Held"}), journal);
}

TEST_F(RoomTest, StartMakesAScrollingViewOutsideTheObjectTables) {
    GoLive();
    backend.RunFrame();
    auto* view = room->ScrollingListner();
    ASSERT_NE(view, nullptr);
    engine::Node* node = view->GetNode();
    EXPECT_EQ(node->Name(), "ScrollingObject");
    EXPECT_EQ(node->Parent(), roomNode);
    // A depth of 100 puts the view behind the props, so it can take touches that reach none of
    // them.
    EXPECT_EQ(node->LocalPosition(), (engine::Vector3{0, 0, 100}));
    // It is an entity but has no touch collider, hence no key for the two object tables.
    EXPECT_EQ(room->iEntities.count(view->GetInstanceID()), 1u);
    EXPECT_TRUE(room->iObjects.empty());
    EXPECT_TRUE(room->touchColliders.empty());
    EXPECT_EQ(node->FindChild("TouchCollider"), nullptr);
    EXPECT_EQ(view->id, 0);
}

TEST_F(RoomTest, AuthoredScrollingViewMeansNoneIsMade) {
    engine::Node* viewNode = AddNode("Authored View", {0, 0, 100});
    auto* authored = viewNode->AddComponent<Core::Systems::IOScrollingObject>();
    // The field is protected scene data; a document sets it by name, as here.
    struct Setter : engine::FieldVisitor {
        engine::Object* target;
        void Field(const char*, bool&) override {}
        void Field(const char*, int32_t&) override {}
        void Field(const char*, float&) override {}
        void Field(const char*, std::string&) override {}
        void Field(const char*, engine::Vector2&) override {}
        void Field(const char*, engine::Vector3&) override {}
        void Field(const char*, engine::Color&) override {}
        void Field(const char*, std::vector<int32_t>&) override {}
        void Field(const char*, std::vector<float>&) override {}
        void Field(const char*, std::vector<std::string>&) override {}
        void Field(const char*, std::vector<engine::Vector2>&) override {}
        void RefField(const char* name, engine::RefSlot slot) override {
            // The name arrives as a character pointer, so it is made a string to compare the text
            // and not the addresses.
            if (std::string(name) == "scrollingListner") slot.set(slot.ref, target);
        }
        void RefListField(const char*, std::vector<engine::RefSlot>,
                          const std::function<std::vector<engine::RefSlot>(size_t)>&) override {}
    } setter;
    setter.target = authored;
    // Has to come before the first frame, when the room decides whether it needs to make a view.
    room->Fields(setter);
    GoLive();
    backend.RunFrame();
    EXPECT_EQ(room->ScrollingListner(), authored);
    EXPECT_EQ(roomNode->FindChild("ScrollingObject"), nullptr);
}

TEST_F(RoomTest, UpdateCallsObjectsInKeyOrderAndPlacesTheCamera) {
    auto* a = Add<ProbeObject>("A", {0, 0, 0}, &journal);
    auto* b = Add<ProbeObject>("B", {2, 0, 0}, &journal);
    GoLive();
    backend.RunFrames(3);
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(b->updates, 3);

    // An arbitrary place that the room does not know about. The next update writes all three
    // coordinates from the room's own values, so x returns to 0 and the depth to -50, not just y
    // to 1.5.
    camera->GetNode()->SetLocalPosition({4, 4, 7});
    room->CameraPositionY(1.5f);
    EXPECT_EQ(camera->GetNode()->LocalPosition(), (engine::Vector3{4, 4, 7})) << "moves at the next update";
    backend.RunFrame();
    EXPECT_EQ(camera->GetNode()->LocalPosition(), (engine::Vector3{0, 1.5f, -50}));
}

/// Journals its updates and runs one queued action during its next update.
class HookObject : public ProbeObject {
public:
    HookObject(engine::Node& node, std::vector<std::string>* updates) : ProbeObject(node, nullptr), updates(updates) {}
    std::vector<std::string>* updates;
    std::function<void()> duringUpdate;
    void IUpdate() override {
        ProbeObject::IUpdate();
        // Recorded before the action runs, so an object that takes itself out still counts for
        // that pass.
        updates->push_back(GetNode()->Name());
        // The exchange empties the member before the call, so the action runs once and may safely
        // queue another for a later update.
        if (auto action = std::exchange(duringUpdate, nullptr)) action();
    }
};

TEST_F(RoomTest, ObjectsJoiningDuringTheUpdatePassWaitAndOnesLeavingAreSkipped) {
    std::vector<std::string> updates;
    auto* a = Add<HookObject>("A", {0, 0, 0}, &updates);
    auto* b = Add<HookObject>("B", {2, 0, 0}, &updates);
    auto* c = Add<HookObject>("C", {4, 0, 0}, &updates);
    auto* e = Add<HookObject>("E", {6, 0, 0}, &updates);
    GoLive();
    backend.RunFrame();
    // The script below relies on A's turn coming first and on C and E still waiting, so the key
    // order is checked before it is used.
    ASSERT_LT(a->GetTouchableInstanceID(), b->GetTouchableInstanceID());
    ASSERT_LT(b->GetTouchableInstanceID(), c->GetTouchableInstanceID());
    ASSERT_LT(c->GetTouchableInstanceID(), e->GetTouchableInstanceID());
    EXPECT_EQ(updates, (std::vector<std::string>{"A", "B", "C", "E"})) << "ascending key order";

    // A takes C out of the room, brings in a new object D (a larger key than any), and
    // puts E out and back in again, all during the pass.
    HookObject* d = nullptr;
    // Captures the locals by reference, which holds because the action runs inside the RunFrame
    // below, while they are still alive.
    a->duringUpdate = [&] {
        c->GetNode()->SetActive(false);
        d = Add<HookObject>("D", {8, 0, 0}, &updates);
        e->GetNode()->SetActive(false);
        // E leaves and rejoins before its turn. Its key was part of the pass from the beginning
        // and is registered again when reached, so it is updated once, neither skipped nor
        // doubled.
        e->GetNode()->SetActive(true);
    };
    updates.clear();
    backend.RunFrame();
    ASSERT_NE(d, nullptr);
    EXPECT_GT(d->GetTouchableInstanceID(), e->GetTouchableInstanceID());
    EXPECT_EQ(updates, (std::vector<std::string>{"A", "B", "E"}))
        << "C left before its turn; D joined during the pass and waits";

    // B takes A out after A's turn, and itself out during its own.
    b->duringUpdate = [&] {
        a->GetNode()->SetActive(false);
        b->GetNode()->SetActive(false);
    };
    updates.clear();
    backend.RunFrame();
    // A had its turn before B removed it and B was already running, so both still appear. D, which
    // joined during the last pass, now gets its first turn, at the end because of its larger key.
    EXPECT_EQ(updates, (std::vector<std::string>{"A", "B", "E", "D"}));
    updates.clear();
    backend.RunFrame();
    EXPECT_EQ(updates, (std::vector<std::string>{"E", "D"}));
}

TEST_F(RoomTest, DecorationsTaggedForSortingTakeTheirDepthFromTheFloor) {
    // Floor: centre y -3, height 4, so its bottom is -5; depth 10 from node z 0 gives startZ -10.
    engine::Node* plant = AddNode("Plant", {1, -4, 0});  // box bottom -4.5
    plant->SetTag("SortOnInitialize");
    engine::Node* poster = engine.CreateNode("Poster", roomNode);  // no box, no sprite
    poster->SetLocalPosition({2, -3, 0});
    poster->SetTag("SortOnInitialize");
    // Switched off to show that the sorting reaches inactive decorations as well.
    poster->SetActive(false);
    engine::Node* lamp = engine.CreateNode("Lamp", roomNode);
    lamp->SetLocalPosition({3, 0, 0});
    lamp->SetTag("SortOnInitialize");
    engine.GetResources().RegisterTexture("Sprites/Lamp", 100, 200);
    auto* sprite = lamp->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "Sprites/Lamp";  // bottom-centre pivot: bottom at the node's y
    engine::Node* untagged = AddNode("Chair", {4, -4, 7});
    GoLive();
    // The bottom edge sets the depth: (-4.5 + 5) / 4 is an eighth of the floor's height, so z is
    // -10 + 1.25 = -8.75.
    EXPECT_NEAR(plant->Position().z, -10 + 10 * (-4.5f + 5) / 4, 1e-5f);
    // Without a box or sprite the node's own y serves as the bottom: halfway up the floor, so z is
    // -5.
    EXPECT_NEAR(poster->Position().z, -10 + 10 * (-3.0f + 5) / 4, 1e-5f);
    // The lamp's bottom is above the floor's top at -1, and the depth simply runs on past the
    // floor's far end: 12.5 - 10 = 2.5, with no clamping.
    EXPECT_NEAR(lamp->Position().z, -10 + 10 * (0.0f + 5) / 4, 1e-5f);
    EXPECT_EQ(plant->Position().x, 1.0f);
    EXPECT_EQ(plant->Position().y, -4.0f);
    EXPECT_EQ(untagged->Position().z, 7.0f);
}

TEST_F(RoomTest, PointerEventsOnTheRoomReachItsInputSystem) {
    GoLive();
    engine.SetScreenSize({1920, 1080});
    backend.RunFrame();
    auto* input = room->InputSystem();
    // Backend pointer events are handled in the next frame, so each one is followed by RunFrame
    // before the record is read.
    backend.PointerDown(0, {960, 540});
    backend.RunFrame();
    ASSERT_NE(input->GetPointerRecord(0), nullptr);
    EXPECT_EQ(input->GetPointerRecord(0)->status, Core::Systems::TouchStatus::Down);
    EXPECT_NE(input->GetPointerEventListener(0), nullptr) << "empty space goes to the scrolling view";
    backend.PointerMove(0, {980, 540});
    backend.RunFrame();
    EXPECT_EQ(input->GetPointerRecord(0)->status, Core::Systems::TouchStatus::Dragged);
    backend.Pause(false);
    backend.RunFrame();
    EXPECT_NE(input->GetPointerEventListener(0), nullptr) << "resuming lets nothing go";
    backend.Pause(true);
    backend.RunFrame();
    // The record stays readable with its last status after the listener has been dropped, so the
    // two must be checked separately.
    EXPECT_EQ(input->GetPointerRecord(0)->status, Core::Systems::TouchStatus::Up) << "pausing lets go";
    EXPECT_EQ(input->GetPointerEventListener(0), nullptr);
}

}  // namespace
