#include <gtest/gtest.h>

#include "framework/library/lerp_function.h"
#include "tests/case_name.h"
#include "tests/framework/two_rooms_fixture.h"

namespace {

using Core::Enitites::IEntity;
using Core::Systems::InteractiveSystem;
using Core::Systems::TouchStatus;
using engine::Vector2;
using framework_testing::DragObject;
using framework_testing::RestingShelf;
using framework_testing::TwoRooms;

/// The mouse's pointer id.
constexpr int MOUSE = -1;

class RoomSleep : public TwoRooms {
public:
    DragObject* prop = nullptr;
    DragObject* neighbour = nullptr;  // a prop of room B, under the path of A's finger there

    void Build() {
        // Stands on A's floor (top at y -3); takes shelves.
        prop = AddProp(a, "Cup", {-5, -2.5f}, {RestingShelf::KIND});
        neighbour = AddProp(b, "Book", {4, -2.5f});
    }
    void Down(const engine::Vector2 local, int id) { backend.PointerDown(id, Screen(a, local)); }
    /// Finger `id` picks the prop up at its centre and carries it to `to` (room A's units)
    /// over 30 frames, then holds it still there for 20 more; it stays down.
    void Carry(int id, Vector2 to) {
        Vector2 from = Centre(prop);
        backend.PointerDown(id, Screen(a, from));
        backend.RunFrame();
        for (int i = 1; i <= 30; ++i) {
            backend.PointerMove(id, Screen(a, from + (to - from) * (static_cast<float>(i) / 30)));
            backend.RunFrame();
        }
        backend.RunFrames(20);
    }
    /// Finger `id` taps room A's arrow, which switches to room B from inside the tap.
    void TapArrowToB(int id) {
        const Vector2 at{a.camera->GetNode()->Position().x - 6, 3};
        auto* arrow = AddButton(a, at);
        arrow->action = [this] { Switch(a, b); };
        backend.RunFrame();  // the arrow joins the room
        backend.PointerDown(id, Screen(a, at));
        backend.RunFrame();
        backend.PointerUp(id, Screen(a, at));
        backend.RunFrame();
    }
    static Vector2 Centre(IEntity* entity) {
        return {(entity->Left() + entity->Right()) * 0.5f, (entity->Bottom() + entity->Top()) * 0.5f};
    }
    size_t Taps() const {
        size_t n = 0;
        for (const std::string& line : events.lines) n += line.rfind("Tapped", 0) == 0 ? 1 : 0;
        return n;
    }
};

class RoomSleepTest : public ::testing::Test, public RoomSleep {};

struct LetGoCase {
    const char* name;
    /// Where the finger holds the prop when the room goes to sleep (room A's units).
    Vector2 holdAt;
    bool shelf;
    /// Where the prop's bottom must rest.
    float restBottom;
};

class HeldPropTest : public ::testing::TestWithParam<LetGoCase>, public RoomSleep {};

TEST_P(HeldPropTest, ARoomSwitchedAwayLetsItsHeldPropGoOntoItsOwnShelfOrFloor) {
    const LetGoCase& c = GetParam();
    Build();
    RestingShelf* shelf = AddShelf(a, {0, 1});  // top at y 1.25
    if (!c.shelf) shelf->GetNode()->SetLocalPosition({-15, 1, 0});
    Start();
    Carry(0, c.holdAt);
    ASSERT_TRUE(prop->IsSelected());
    ASSERT_EQ(a.Input().GetPointerEventListener(0), prop);
    const float heldX = prop->Position().x;

    TapArrowToB(1);  // another finger switches rooms while finger 0 still holds the prop
    ASSERT_FALSE(a.node->ActiveInHierarchy());
    ASSERT_TRUE(b.node->ActiveInHierarchy());

    EXPECT_FALSE(prop->IsSelected());
    EXPECT_EQ(prop->DraggingPointerId(), IEntity::EMPTY);
    EXPECT_FALSE(prop->MoveCoroutine().IsRunning()) << "nothing is left moving while the room sleeps";
    EXPECT_NEAR(prop->Bottom(), c.restBottom, 1e-3f) << "resting, not in the air where the finger was";
    EXPECT_NEAR(prop->Position().x, heldX, 0.05f) << "below where the finger held it";
    EXPECT_NE(prop->Position().z, InteractiveSystem::DRAG_Z_ORDER);
    EXPECT_EQ(prop->Parent(), c.shelf ? static_cast<IEntity*>(shelf) : nullptr);
    EXPECT_EQ(prop->GetNode()->Parent(), c.shelf ? shelf->GetNode() : a.node);
    EXPECT_EQ(a.Input().GetPointerRecord(0), nullptr) << "the finger's slot is free";
    EXPECT_EQ(a.Input().GetPointerRecord(1), nullptr);
    EXPECT_EQ(a.View().PointerId(), IEntity::EMPTY);
    const engine::Vector3 rest = prop->Position();

    // Finger 0 moves over room B and lifts there: the engine routes it to the room it went
    // down in, which drops it while asleep. A room that is handed such events anyway sees a
    // pointer it never saw go down, over one of its props.
    const size_t taps = Taps();
    backend.PointerMove(0, Screen(b, {4, -2.5f}));
    backend.RunFrame();
    b.system->OnDrag(Event(b, 0, {4, -2.5f}, {3, 0}));
    b.system->OnPointerUp(Event(b, 0, {4, -2.5f}, {0, 0}));
    backend.PointerUp(0, Screen(b, {4, -2.5f}));
    backend.RunFrame();
    EXPECT_FALSE(neighbour->IsSelected()) << "no phantom hold";
    EXPECT_EQ(b.Input().GetPointerEventListener(0), nullptr);
    EXPECT_EQ(Taps(), taps) << "a pointer seen only moving and lifting never taps";
    a.system->OnPointerDown(Event(a, 0, Centre(prop), {}));
    EXPECT_EQ(a.Input().GetPointerRecord(0), nullptr) << "a sleeping room takes no events";

    Switch(b, a);
    backend.RunFrames(30);
    EXPECT_EQ(prop->Position(), rest) << "waking moves nothing";

    for (int pointer : {1, MOUSE}) {
        Down(Centre(prop), pointer);
        backend.RunFrame();
        EXPECT_TRUE(prop->IsSelected()) << "pointer " << pointer;
        EXPECT_EQ(a.Input().GetPointerEventListener(pointer), prop) << "pointer " << pointer;
        backend.PointerUp(pointer, Screen(a, Centre(prop)));
        backend.RunSeconds(1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldPropTest,
                         ::testing::Values(LetGoCase{"over_the_shelf", {0, 1.3f}, true, 1.25f},
                                           LetGoCase{"high_over_empty_floor", {5, 3.5f}, false, -3.0f}),
                         tests::CaseName{});

TEST_F(RoomSleepTest, TheFingerStillDownWhenItsRoomWakesAdoptsNothingAndCanPickAgain) {
    Build();
    Start();
    Carry(0, {2, 0});
    Switch(a, b);
    backend.RunFrames(5);
    Switch(b, a);
    backend.RunFrame();
    const engine::Vector3 rest = prop->Position();

    // The engine's press of finger 0 is room A's again: its drags arrive, over the prop.
    const size_t taps = Taps();
    backend.PointerMove(0, Screen(a, Centre(prop)));
    backend.RunFrames(10);
    EXPECT_FALSE(prop->IsSelected());
    EXPECT_NE(a.Input().GetPointerEventListener(0), prop);
    EXPECT_EQ(prop->Position(), rest);
    backend.PointerUp(0, Screen(a, Centre(prop)));
    backend.RunFrame();
    EXPECT_EQ(Taps(), taps);
    EXPECT_EQ(a.Input().GetPointerRecord(0)->status, TouchStatus::Up);

    Down(Centre(prop), 0);
    backend.RunFrame();
    EXPECT_TRUE(prop->IsSelected());
    EXPECT_EQ(a.Input().GetPointerEventListener(0), prop);
}

TEST_F(RoomSleepTest, TheViewsDragAndAutoScrollEndWithoutAFlick) {
    Build();
    Start();
    // Finger 2 drags empty space; finger 0 holds the prop at the right edge of the screen.
    backend.PointerDown(2, Screen(a, {0, 2}));
    backend.RunFrame();
    for (int i = 1; i <= 3; ++i) {
        backend.PointerMove(2, Screen(a, {-0.1f * static_cast<float>(i), 2}));
        backend.RunFrame();
    }
    Carry(0, {a.View().TargetPosition().x + 8.6f, 0});
    backend.PointerMove(0, Screen(a, {a.camera->GetNode()->Position().x + 8.7f, 0}));
    backend.RunFrame();
    ASSERT_EQ(a.View().PointerId(), 2);
    ASSERT_TRUE(prop->IsSelected());
    ASSERT_EQ(a.View().AutoScrollPointerId(), 0);
    const float target = a.View().TargetPosition().x;

    Switch(a, b);
    EXPECT_EQ(a.View().PointerId(), IEntity::EMPTY);
    EXPECT_EQ(a.View().AutoScrollPointerId(), IEntity::EMPTY);
    EXPECT_FLOAT_EQ(a.View().TargetPosition().x, target) << "no flick: the finger never lifted";

    Switch(b, a);
    backend.RunFrame();
    const float camera = a.camera->GetNode()->LocalPosition().x;
    backend.RunFrames(30);
    EXPECT_NEAR(a.camera->GetNode()->LocalPosition().x, camera, 1e-3f) << "the view stays where it was left";
}

TEST_F(RoomSleepTest, AMotionUnderWayWhenTheRoomSleepsEndsAtItsEnd) {
    Build();
    Start();
    Carry(0, {8, 3.5f});
    backend.PointerUp(0, Screen(a, {8, 3.5f}));
    backend.RunFrames(3);
    ASSERT_TRUE(prop->MoveCoroutine().IsRunning()) << "falling";
    const float x = prop->Position().x;
    Switch(a, b);
    EXPECT_NEAR(prop->Bottom(), -3.0f, 1e-3f);
    EXPECT_NEAR(prop->Position().x, x, 1e-3f) << "the fall only moves sideways a little after the up";
    EXPECT_FLOAT_EQ(prop->Position().z, a.floor->GetZOrder(-3.0f));

    // A glide's finish callback runs once, when it is cut short as when it arrives.
    Switch(b, a);
    backend.RunFrame();
    int finished = 0;
    Library::LerpFunction slow = Library::LerpFunction::GetLerpFunction(&Library::Easing::Linear, 0.01f, std::nullopt);
    slow.OnFinish = [&finished](Core::Enitites::IObject*) { ++finished; };
    prop->MoveTo({-12, -2.5f, 0.5f}, slow);
    backend.RunFrames(5);
    Switch(a, b);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(prop->Position(), (engine::Vector3{-12, -2.5f, 0.5f}));
    Switch(b, a);
    backend.RunFrames(120);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(prop->Position(), (engine::Vector3{-12, -2.5f, 0.5f}));

    // A glide whose finish starts the next one: the next ends too.
    Library::LerpFunction then = slow;
    then.OnFinish = [&finished, slow](Core::Enitites::IObject* moved) {
        ++finished;
        moved->MoveTo({-14, -2.5f, 0.5f}, slow);
    };
    prop->MoveTo({-13, -2.5f, 0.5f}, then);
    backend.RunFrames(5);
    Switch(a, b);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(prop->Position(), (engine::Vector3{-14, -2.5f, 0.5f}));
    EXPECT_FALSE(prop->MoveCoroutine().IsRunning());
}

}  // namespace
