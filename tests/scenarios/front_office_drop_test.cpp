/*
 * Picks up props with one or two fingers, lets go of them over the floor, the counter, the back
 * wall and the room's edge, and checks where they come to rest. Parent gives the entity that holds
 * a prop and is null on a floor, where the prop's node sits directly under the room, so the two
 * are checked separately. Carry serves where only the resting place matters; Drag, then checks,
 * then Up serves where the held state matters too. Smaller z is nearer the viewer.
 */
#include <algorithm>

#include "tests/scenarios/front_office_fixture.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using scenario_testing::CounterProp;
using scenario_testing::FrontOffice;

// Adds nothing to FrontOffice but a name, under which googletest groups and filters these tests.
class FrontOfficeDrops : public FrontOffice {};

TEST_F(FrontOfficeDrops, TheAuthoredPropsComeToRestOnTheirShelvesAndFloors) {
    struct Rest {
        const char* prop;
        const char* holder;  // empty: stands on a floor under the room
        float bottom;
    };
    for (Rest r : {Rest{"Mug", "Wall Shelf", 2.1f}, Rest{"Red Book", "Wall Shelf", 2.1f},
                   Rest{"Blue Book", "Upper Shelf", -0.25f}, Rest{"Stapler", "", -1.8f},
                   Rest{"Pen Cup", "", -4.2f}, Rest{"Folder", "", -3.6f}}) {
        IObject* prop = Prop(r.prop);
        ASSERT_NE(prop, nullptr);
        IEntity* holder = prop->Parent();
        // A prop on a floor has no parent entity, which becomes an empty string here and so
        // matches the empty holder in the table.
        EXPECT_EQ(holder ? holder->GetNode()->Name() : std::string(), r.holder) << r.prop;
        EXPECT_NEAR(prop->Bottom(), r.bottom, 1e-3f) << r.prop;
    }
    // On a floor the depth comes from the height: the pen cup stands lowest, so nearest.
    auto* ground = MainGround();
    EXPECT_NEAR(Prop("Pen Cup")->Position().z, ground->GetZOrder(-4.2f), 1e-4f);
    EXPECT_LT(Prop("Pen Cup")->Position().z, Prop("Folder")->Position().z);
}

TEST_F(FrontOfficeDrops, AMugPickedFromTheShelfIsCarriedAndDroppedOnTheFloor) {
    IObject* mug = Prop("Mug");
    IEntity* shelf = mug->Parent();
    ASSERT_NE(shelf, nullptr);
    Drag(0, mug, {-5, -3.5f});
    EXPECT_TRUE(mug->IsSelected());
    EXPECT_EQ(mug->Parent(), nullptr) << "left the shelf when picked";
    // While held, a prop sits at one fixed drag depth whatever its height; the depth taken from
    // the floor comes back only after the release.
    EXPECT_EQ(mug->Position().z, Core::Systems::InteractiveSystem::DRAG_Z_ORDER);
    EXPECT_NEAR(Centre(mug).x, -5.0f, 0.05f) << "it followed the finger";
    EXPECT_NEAR(Centre(mug).y, -3.5f, 0.05f);
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Object_Selected"), 1);

    Up(0, {-5, -3.5f});
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(mug->IsSelected());
    EXPECT_EQ(mug->Parent(), nullptr);
    EXPECT_EQ(mug->GetNode()->Parent(), room->GetNode()) << "a floor keeps it under the room";
    EXPECT_NEAR(Centre(mug).x, -5.0f, 0.05f) << "the floor leaves it where it was let go";
    EXPECT_NEAR(mug->Position().z, MainGround()->GetZOrder(mug->Bottom()), 1e-4f);
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Tapped "), 0) << "a carry is no tap";
}

TEST_F(FrontOfficeDrops, APropForCountersIsDroppedOnTheCounterAndStandsOnIt) {
    // Counters take what lists them, as glasses do; a plain prop is not one of those.
    engine::Node* node = engine.CreateNode("Glass", room->GetNode());
    node->SetLocalPosition({-2, -4.4f, -8});
    // The box is 0.6 high, so the bottom lies 0.3 below the centre. The drop further down aims the
    // centre 0.25 above the counter's top, which puts the bottom 0.05 inside it.
    node->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.6f});
    auto* glass = node->AddComponent<CounterProp>();
    IEntity* counter = Entity("Counter/Counter Top");
    ASSERT_NE(counter, nullptr);
    backend.RunFrame();
    // Cleared after the glass has had its first frame, so the single Interaction counted below
    // comes from the drop.
    analytics.clear();

    // Let go with the glass's bottom a little inside the counter's top.
    Carry(glass, {0.5f, counter->Top() + 0.3f - 0.05f});
    EXPECT_EQ(glass->Parent(), counter);
    EXPECT_NEAR(glass->Bottom(), counter->Top(), 1e-3f);
    float localZ = glass->LocalPosition().z;
    // The depth is relative to the counter and may lie from -0.31 to -0.20, with 1e-5 allowed for
    // rounding; negative is in front.
    EXPECT_GE(localZ, -0.3f - 0.01f - 1e-5f);
    EXPECT_LE(localZ, -0.3f + 0.1f + 1e-5f);
    EXPECT_LT(glass->Position().z, counter->GetNode()->Position().z) << "in front of the counter";
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Interaction"), 1);
}

TEST_F(FrontOfficeDrops, APropCarriedPastTheRoomsEdgeIsPulledBackInside) {
    IObject* book = Prop("Blue Book");
    ScrollBy(6);
    ASSERT_NEAR(CameraX(), 6.0f, 1e-3f);
    // Carry it along the floor to the right edge of the screen and hold it there: the room
    // scrolls to its end.
    Drag(0, book, {CameraX() + HALF_VIEW - 0.01f, -3.0f}, 12, 0);
    // The target is worked out from the camera again each frame, so the finger stays on one pixel
    // while the room scrolls. At the end it is at about x = 20.99, and a book centred on it has
    // nearly half its width past 21.
    for (int i = 0; i < 180; ++i) {
        Move(0, {CameraX() + HALF_VIEW - 0.01f, -3.0f});
        backend.RunFrame();
    }
    EXPECT_NEAR(CameraX(), ROOM_RIGHT - HALF_VIEW, 1e-2f) << "scrolled to the room's end";
    EXPECT_GT(book->Right(), ROOM_RIGHT) << "sticks out past the edge while held";
    float y = book->Position().y;
    Up(0, {CameraX() + HALF_VIEW - 0.01f, -3.0f});
    backend.RunSeconds(1.0f);
    EXPECT_NEAR(book->Right(), ROOM_RIGHT, 1e-3f) << "moved in until its side is on the edge";
    EXPECT_NEAR(book->Position().y, y, 1e-3f) << "keeping its height";
}

TEST_F(FrontOfficeDrops, APropLetGoHighAboveTheFloorFallsToTheWallsFoot) {
    // Nothing that takes it lies below (the counter takes only what lists counters): the
    // back wall drops it to its foot, at the depth the floor has there, in front of the
    // wall's pictures and under the room.
    IObject* folder = Prop("Folder");
    IEntity* wall = Entity("Walls/Back Wall");
    ASSERT_NE(wall, nullptr);
    Carry(folder, {-2, 4});
    EXPECT_EQ(folder->GetNode()->Parent(), room->GetNode());
    EXPECT_NEAR(folder->Bottom(), wall->Bottom(), 1e-3f);
    EXPECT_NEAR(Centre(folder).x, -2.0f, 0.05f) << "straight down";
    EXPECT_NEAR(folder->Position().z, MainGround()->GetZOrder(folder->Bottom()), 1e-4f);
    // Starts above any real depth, so the loop ends with the smaller z of the two pictures, and
    // being in front of that one means being in front of both.
    float nearestWall = 1e9f;
    for (engine::Node* picture : {room->GetNode()->FindPath("Walls/Wall 3"), room->GetNode()->FindPath("Walls/Window 1")})
        nearestWall = std::min(nearestWall, picture->Position().z);
    EXPECT_LT(folder->Position().z, nearestWall);
}

TEST_F(FrontOfficeDrops, TwoFingersCarryTwoPropsAtOnce) {
    IObject* penCup = Prop("Pen Cup");
    IObject* folder = Prop("Folder");
    engine::Vector2 a = Centre(penCup), b = Centre(folder);
    Down(0, a);
    Down(1, b);
    backend.RunFrame();
    for (int i = 1; i <= 12; ++i) {
        // Both fingers move before the frame runs, so each frame has to handle the two drags
        // together.
        Move(0, a + engine::Vector2{-3, 0.5f} * (i / 12.0f));
        Move(1, b + engine::Vector2{2, -0.5f} * (i / 12.0f));
        backend.RunFrame();
    }
    backend.RunFrames(30);
    EXPECT_TRUE(penCup->IsSelected());
    EXPECT_TRUE(folder->IsSelected());
    EXPECT_NEAR(Centre(penCup).x, a.x - 3, 0.05f);
    EXPECT_NEAR(Centre(folder).x, b.x + 2, 0.05f);
    EXPECT_EQ(CameraX(), 0.0f) << "fingers on props do not scroll the room";
    Up(1, b + engine::Vector2{2, -0.5f});
    backend.RunFrame();
    EXPECT_FALSE(folder->IsSelected());
    EXPECT_TRUE(penCup->IsSelected()) << "each finger holds its own";
    Up(0, a + engine::Vector2{-3, 0.5f});
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(penCup->IsSelected());
    EXPECT_NEAR(Centre(penCup).x, a.x - 3, 0.05f);
}

TEST_F(FrontOfficeDrops, ASecondFingerOnAHeldPropScrollsTheRoomInstead) {
    IObject* folder = Prop("Folder");
    Drag(0, folder, {2, -3});
    // Finger 1 lands on the folder that finger 0 already holds, so the folder must not take it and
    // the touch must go to the scrolling view.
    Down(1, {2, -3});
    backend.RunFrame();
    EXPECT_EQ(room->InputSystem()->GetPointerEventListener(1), &View());
    for (int i = 1; i <= 10; ++i) {
        // Move converts through the current camera, so as the room scrolls right the finger
        // travels further left on the screen than the 2 units written here. The check below
        // therefore asks for a minimum, not an exact distance.
        Move(1, {2 - 0.2f * i, -3});
        backend.RunFrame();
    }
    EXPECT_GT(CameraX(), 1.5f) << "the second finger dragged the room";
    EXPECT_TRUE(folder->IsSelected()) << "the first finger still holds the folder";
    Up(1, {0, -3});
    Up(0, {2, -3});
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(folder->IsSelected());
}

TEST_F(FrontOfficeDrops, PausingWhileHoldingDropsThePropAsIfTheFingerLifted) {
    IObject* penCup = Prop("Pen Cup");
    Drag(0, penCup, {-6, -3});
    ASSERT_TRUE(penCup->IsSelected());
    backend.Pause(true);
    // No Up has been sent, so the pause alone must end the hold and let the pen cup settle.
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(penCup->IsSelected());
    EXPECT_NEAR(penCup->Position().z, MainGround()->GetZOrder(penCup->Bottom()), 1e-4f) << "released onto the floor";
    // The resting place is recorded before resuming, to show that finger 0's later Move and Up,
    // which come without a new Down, shift nothing.
    engine::Vector3 rest = penCup->Position();
    backend.Pause(false);
    Move(0, {-2, -3});  // the finger was still down; its later events move nothing
    backend.RunFrame();
    Up(0, {-2, -3});
    backend.RunSeconds(0.5f);
    EXPECT_EQ(penCup->Position(), rest);
    EXPECT_FALSE(penCup->IsSelected());
}

}  // namespace
