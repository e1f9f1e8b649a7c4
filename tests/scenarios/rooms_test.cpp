// The five room templates, placed side by side as the play screen places them, and each
// room's own screen played through the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "framework/entities/i_object.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/content_check.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/data/document.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/headless/headless_backend.h"
#include "police_station/food/i_o_any_thing_catcher.h"
#include "police_station/food/i_o_any_thing_holder.h"
#include "police_station/food/i_o_plate.h"
#include "screen_fixture.h"
#include "tests/case_name.h"
#include "world/chairs/i_o_chair.h"
#include "world/ground/i_e_ground.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/tap/i_o_door.h"
#include "world/tap/i_o_simple_tap.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Core::Systems::InteractiveSystem;
using engine::Node;
using engine::Rect;

// One row serves both fixtures: the side-by-side one loops over the rows, and RoomScreen takes one
// row per test instance. The name does double duty, as the end of the template path and as the
// exact name the placed root must have, so a renamed root fails even when its template still
// loads.
struct RoomCase {
    const char* name;      // the template's root node, "Rooms/<name>"
    const char* screen;    // its screen for trying it out
    float x;               // where the play screen puts it
};

// The roots stand 200 apart and a room may be at most 50 wide, so a room reaches at most 25 to
// either side and neighbours keep at least 150 units between them. The order matters: rooms[i] is
// matched with ROOMS[i] by index.
const RoomCase ROOMS[] = {{"Front Office", "Scenes/FrontOffice", 0},
                          {"Jail", "Scenes/Jail", 200},
                          {"Break Room", "Scenes/BreakRoom", 400},
                          {"Photo Room", "Scenes/PhotoRoom", 600},
                          {"Garage", "Scenes/Garage", 800}};

// Slack for world positions in float. Around x = 800 neighbouring floats lie about 0.00006 apart,
// so 0.001 absorbs several roundings and still catches a misplaced edge.
constexpr float EPS = 1e-3f;

// Walks from the node itself up to its root, so one tagged ancestor exempts everything beneath it.
bool InParallax(const Node* node) {
    for (; node; node = node->Parent())
        if (node->CompareTag(Core::Systems::IOScrollingObject::PARALLAX_TAG)) return true;
    // A null node also ends here, as not in parallax.
    return false;
}

/// Every room template at once, each at its own x, after the rooms' start and two
/// seconds of settling.
class RoomsSideBySide : public ::testing::Test {
protected:
    // Must stay declared before log and backend: both are built on this engine, and members are
    // destroyed in reverse order, so they go first.
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    // Borrowed pointers to components of the active scene, filled in the order of ROOMS.
    std::vector<InteractiveSystem*> rooms;

    void SetUp() override {
        // Loading any screen first registers the component types, adds the content folders and
        // gives the templates an active scene to be placed in. The test room itself is not wanted,
        // so its root is switched off before any frame runs.
        ASSERT_TRUE(scenarios::LoadScreen(engine, "Scenes/TestRoom"));
        engine.ActiveScene().FindRoot("Test Room")->SetActive(false);
        engine::Documents documents(engine);
        for (const RoomCase& c : ROOMS) {
            // Builds a one-node document that names the template and overrides its position. For
            // the Jail row the text is {"template": "Rooms/Jail", "transform": {"position":
            // [200.000000, 0, 0]}}.
            const std::string text = R"({"template": "Rooms/)" + std::string(c.name) +
                                     R"(", "transform": {"position": [)" + std::to_string(c.x) + R"(, 0, 0]}})";
            engine::LoadResult placed = documents.InstantiateText(text, c.name);
            // A failed ASSERT leaves SetUp at once and the test framework then skips the test
            // body, so the tests can use rooms[i] without checking for null.
            ASSERT_NE(placed.node, nullptr) << c.name;
            ASSERT_EQ(placed.node->Name(), c.name);
            rooms.push_back(placed.node->GetComponent<InteractiveSystem>());
            ASSERT_NE(rooms.back(), nullptr) << c.name;
        }
        // 120 frames at the fixture's step of 1/60 s, run once after all five rooms are placed, so
        // that they start and settle together.
        backend.RunSeconds(2.0f);
    }

    // The box on the room's root is the measure for width, floor and spawn point below. It is
    // dereferenced unchecked, so a room template must carry a BoxCollider on its root node.
    static Rect RoomBox(InteractiveSystem& room) { return room.GetNode()->GetComponent<engine::BoxCollider>()->Bounds(); }
};

TEST_F(RoomsSideBySide, EachRoomHoldsItsCameraFloorAndSpawnPointAroundItsOwnOrigin) {
    for (size_t i = 0; i < rooms.size(); ++i) {
        SCOPED_TRACE(ROOMS[i].name);
        InteractiveSystem& room = *rooms[i];
        const Rect box = RoomBox(room);
        EXPECT_NEAR(box.Center().x, ROOMS[i].x, EPS) << "the room's box is centred on its root";
        EXPECT_GE(box.Size().x, 40.0f);
        EXPECT_LE(box.Size().x, 50.0f);

        Node* camera = room.GetNode()->FindChild("Main Camera");
        ASSERT_NE(camera, nullptr);
        // With five cameras in one scene this catches a room that picked up a neighbour's camera
        // instead of its own.
        EXPECT_EQ(room.Camera(), camera->GetComponent<engine::Camera>()) << "the room uses its own camera";
        ASSERT_NE(room.mainGround.Get(), nullptr);
        // The floor must be a direct child of the root, not merely somewhere below it.
        EXPECT_EQ(room.mainGround->GetNode()->Parent(), room.GetNode());
        EXPECT_NEAR(room.mainGround->Left(), box.min.x, EPS) << "the floor spans the room";
        EXPECT_NEAR(room.mainGround->Right(), box.max.x, EPS);

        Node* spawn = room.GetNode()->FindChild("Spawn Point");
        ASSERT_NE(spawn, nullptr);
        // Arrivals land up to 2 units left of the point and 2 above or below it.
        const engine::Vector3 at = spawn->Position();
        // Even the leftmost arrival must land half a unit inside the wall. With the next line this
        // keeps the point between 2.5 and 8 units from the left edge: for a box from 176 to 224
        // that is x from 178.5 to 184.
        EXPECT_GE(at.x - 2.0f, box.min.x + 0.5f);
        EXPECT_LE(at.x, box.min.x + 8.0f) << "near the left entrance";
        EXPECT_GE(at.y, room.mainGround->Bottom());
        EXPECT_LE(at.y, room.mainGround->Top());
    }
}

TEST_F(RoomsSideBySide, NothingOfARoomReachesPastItsOwnWidth) {
    for (size_t i = 0; i < rooms.size(); ++i) {
        SCOPED_TRACE(ROOMS[i].name);
        InteractiveSystem& room = *rooms[i];
        const Rect box = RoomBox(room);
        std::vector<engine::BoxCollider*> colliders;
        room.GetNode()->GetComponentsInChildren(colliders, true);
        // Colliders are held to the left, right and lower edges of the room's box. The upper edge
        // is left open, so a tall collider may rise above it.
        for (engine::BoxCollider* collider : colliders) {
            const Rect b = collider->Bounds();
            EXPECT_GE(b.min.x, box.min.x - EPS) << collider->GetNode()->Name();
            EXPECT_LE(b.max.x, box.max.x + EPS) << collider->GetNode()->Name();
            EXPECT_GE(b.min.y, box.min.y - EPS) << collider->GetNode()->Name();
        }
        std::vector<engine::SpriteRenderer*> sprites;
        room.GetNode()->GetComponentsInChildren(sprites, true);
        for (engine::SpriteRenderer* sprite : sprites) {
            // Parallax layers may be wider than the room. Other sprites are held to its left and
            // right edges only, with no check on height.
            if (InParallax(sprite->GetNode())) continue;
            const Rect b = sprite->Bounds();
            EXPECT_GE(b.min.x, box.min.x - EPS) << sprite->GetNode()->Name();
            EXPECT_LE(b.max.x, box.max.x + EPS) << sprite->GetNode()->Name();
        }
    }
}

TEST_F(RoomsSideBySide, EveryEntityBelongsToTheRoomItStandsIn) {
    for (InteractiveSystem* room : rooms) {
        SCOPED_TRACE(room->GetNode()->Name());
        std::vector<IEntity*> entities;
        room->GetNode()->GetComponentsInChildren(entities);
        // Guards the loop below, which would pass without checking anything if the search came
        // back empty.
        ASSERT_GT(entities.size(), 10u);
        for (IEntity* entity : entities) {
            // Both conditions are needed: a catcher counts as held only when its direct parent
            // node has a holder. One lying loose in the room goes on to the ordinary checks.
            if (dynamic_cast<ZirevuVuririz::IOAnyThingCatcher*>(entity) &&
                entity->GetNode()->Parent()->GetComponent<ZirevuVuririz::IOAnyThingHolder>()) {
                // Caught in a holder: out of the room's tables until a finger takes it out.
                EXPECT_EQ(entity->GetISystem(), nullptr) << entity->GetNode()->Name();
                continue;
            }
            // Checks the link from both ends: the entity names this room, and the room's table
            // finds the same entity by its instance id. A match on one side alone would leave an
            // entity that is only half registered.
            EXPECT_EQ(entity->GetISystem(), room) << entity->GetNode()->Name();
            EXPECT_EQ(room->GetIEntityByInstanceId(entity->GetInstanceID()), entity) << entity->GetNode()->Name();
        }
    }
    // The sink has listened since the fixture was built, so this also covers errors logged while
    // the templates were loaded and settling.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u);
    EXPECT_FALSE(log.Contains("Incorrect States"));
}

TEST_F(RoomsSideBySide, EveryPropComesToRestOnAFloorASurfaceOrASeat) {
    for (InteractiveSystem* room : rooms) {
        SCOPED_TRACE(room->GetNode()->Name());
        const float floorBottom = room->mainGround->Bottom();
        std::vector<IObject*> objects;
        room->GetNode()->GetComponentsInChildren(objects);
        int props = 0;
        for (IObject* object : objects) {
            // Furniture and other static objects are skipped before the count, so only movable
            // props reach the minimum of five below.
            if (object->IsStatic()) continue;
            const std::string& name = object->GetNode()->Name();
            ++props;
            EXPECT_FALSE(object->MoveCoroutine().IsRunning()) << name << " still moving";
            // The kind of place a prop rests on is read from its parent node. The branches are
            // tried in order, and a parent that matches none of them means the prop stands on the
            // floor.
            Node* holder = object->GetNode()->Parent();
            auto* surface = holder->GetComponent<Core::Enitites::IEGroundSurface>();
            // A surface that is also an IEGround is passed over here, so that a prop parented to
            // it is measured against the floor band in the last branch instead of against the
            // surface's top edge.
            if (surface && !dynamic_cast<Core::Enitites::IEGround*>(surface)) {
                // The resting height is the surface's top edge shifted by its own localY: with a
                // top at -2 and a localY of 0.1 the prop's bottom must lie within 0.01 of -1.9.
                EXPECT_NEAR(object->Bottom(), surface->Top() + surface->localY, 0.01f) << name << " on " << holder->Name();
            } else if (holder->GetComponent<Core::Enitites::IOChair>()) {
                // Seated: the chair's own tests cover the seat.
            } else if (auto* dish = holder->GetComponent<ZirevuVuririz::IOPlate>()) {
                // Food may sink into a dish, so its bottom may lie anywhere from the dish's bottom
                // to its top.
                EXPECT_GE(object->Bottom(), dish->Bottom() - EPS) << name << " in " << holder->Name();
                EXPECT_LE(object->Bottom(), dish->Top()) << name << " floats above " << holder->Name();
            } else if (auto* rack = holder->GetComponent<ZirevuVuririz::IOAnyThingHolder>()) {
                // Only the prop's centre has to be inside the rack, so its edges may stick out.
                EXPECT_TRUE(rack->MainCollider()->Bounds().Contains(object->MainCollider()->Bounds().Center())) << name << " hangs in "
                                                                                     << holder->Name();
            } else {
                // Standing on the floor (which leaves it where the scene put it in the tree): on
                // the main band or the narrow band behind it.
                EXPECT_GE(object->Bottom(), floorBottom - EPS) << name;
                EXPECT_LE(object->Bottom(), floorBottom + 3.5f) << name << " floats above the floor";
            }
        }
        EXPECT_GE(props, 5) << "a few props to play with";
    }
}

TEST_F(RoomsSideBySide, EveryRoomHasADoorAndSomethingElseToTap) {
    for (InteractiveSystem* room : rooms) {
        SCOPED_TRACE(room->GetNode()->Name());
        std::vector<Core::IOSimpleTap*> taps;
        room->GetNode()->GetComponentsInChildren(taps);
        int doors = 0;
        for (Core::IOSimpleTap* tap : taps) {
            // Doors are found by their type among the simple taps, so taps holds the doors as well
            // as everything else that can be tapped.
            if (auto* door = dynamic_cast<Core::IODoor*>(tap)) {
                ++doors;
                EXPECT_NE(door->Open.Get(), nullptr) << door->GetNode()->Name();
                EXPECT_TRUE(door->Close->ActiveSelf()) << "closed to begin with";
                EXPECT_FALSE(door->Open->ActiveSelf());
            }
        }
        EXPECT_GE(doors, 1);
        // Strictly greater, because the doors are counted in taps too: a room with one door needs
        // at least two taps to pass.
        EXPECT_GT(taps.size(), static_cast<size_t>(doors));
    }
}

/// One room's own screen, played headless.
class RoomScreen : public ::testing::TestWithParam<RoomCase> {
protected:
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    // Borrowed from the loaded scene and set in SetUp, which must succeed before InView or Screen
    // is called.
    InteractiveSystem* room = nullptr;

    void SetUp() override {
        ASSERT_TRUE(scenarios::LoadScreen(engine, GetParam().screen));
        Node* node = engine.ActiveScene().FindRoot(GetParam().name);
        ASSERT_NE(node, nullptr);
        room = node->GetComponent<InteractiveSystem>();
        backend.RunSeconds(1.0f);
    }

    // Keeps a margin of 2% at each edge of the view, so a target whose centre is barely visible
    // does not count: a viewport x of 0.01 is refused, 0.5 is accepted. The point is taken at z =
    // 0 and its depth is not looked at.
    bool InView(engine::Vector2 world) const {
        const engine::Vector3 viewport = room->Camera()->WorldToViewportPoint({world.x, world.y, 0});
        return viewport.x > 0.02f && viewport.x < 0.98f && viewport.y > 0.02f && viewport.y < 0.98f;
    }
    // The pointer works in screen coordinates, so a world position has to go through the room's
    // own camera first.
    engine::Vector2 Screen(engine::Vector2 world) const {
        return room->Camera()->WorldToScreenPoint({world.x, world.y, 0}).XY();
    }
};

TEST_P(RoomScreen, AFingerTapsEveryLampBlindAndDoorInViewToItsNextState) {
    std::vector<Core::IOSimpleTap*> taps;
    room->GetNode()->GetComponentsInChildren(taps);
    int tapped = 0;
    for (Core::IOSimpleTap* tap : taps) {
        const engine::Vector2 at = tap->TouchCollider()->Bounds().Center();
        // The view is not scrolled during this test, so targets outside the first view are
        // skipped. The count at the end makes sure that at least one was really tapped.
        if (!InView(at)) continue;
        SCOPED_TRACE(tap->GetNode()->Name());
        // State and play count are read before the press, since the checks below compare against
        // them.
        const int32_t before = tap->currentState;
        const uint32_t plays = tap->GetNode()->GetComponent<engine::AudioSource>()->PlayCount();
        backend.PointerDown(0, Screen(at));
        // Press and release each get a frame of their own, so that the room handles them as two
        // separate events.
        backend.RunFrame();
        backend.PointerUp(0, Screen(at));
        backend.RunFrame();
        // A tap moves on by one state and wraps at the end: with two states, 0 goes to 1 and 1
        // goes back to (1 + 1) % 2 = 0.
        EXPECT_EQ(tap->currentState, (before + 1) % tap->totalStates);
        // Exactly the node of the current state may be shown, so a state left switched on from
        // before the tap fails as well.
        for (size_t i = 0; i < tap->States.size(); ++i)
            EXPECT_EQ(tap->States[i]->ActiveSelf(), static_cast<int32_t>(i) == tap->currentState);
        EXPECT_GT(tap->GetNode()->GetComponent<engine::AudioSource>()->PlayCount(), plays) << "it sounds";
        // Gives whatever the tap set off half a second to run before the next target is pressed.
        backend.RunSeconds(0.5f);
        ++tapped;
    }
    EXPECT_GE(tapped, 1) << "something to tap in the first view";
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u);
}

// Makes one instance of the test for each row of ROOMS, each with a fresh engine that holds just
// that room's screen.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomScreen, ::testing::ValuesIn(ROOMS), tests::CaseName());

}  // namespace
