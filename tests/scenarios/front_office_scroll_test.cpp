/*
 * Plays finger gestures on the front office and checks how the camera's x answers them: dragging
 * the wall, flicking it, holding a prop at the screen's edge and tapping. Gestures are given in
 * screen pixels and results are read in world units, with the camera's ScreenToWorldPoint or PX
 * linking the two. Every pointer event is followed by at least one frame, so the room handles them
 * one at a time. Dragging the finger left moves the camera right.
 */
#include <algorithm>
#include <cmath>

#include "tests/scenarios/front_office_fixture.h"

namespace {

using Core::Enitites::IObject;
using scenario_testing::FrontOffice;

class FrontOfficeScrolling : public FrontOffice {
protected:
    static constexpr float PX = 108.0f;  // pixels per world unit
    engine::Node* Outside() { return room->GetNode()->FindChild("Outside"); }
};

// Twenty steps of 0.25 * 108 = 27 pixels move the finger 540 pixels to the left, which is 5 world
// units, so the camera must end at x 5 and the view outside at 2.5.
TEST_F(FrontOfficeScrolling, DraggingTheWallScrollsTheRoomUnderTheFinger) {
    engine::Vector2 finger{960, 700};
    engine::Vector2 grabbed = room->Camera()->ScreenToWorldPoint({finger.x, finger.y, 0}).XY();
    backend.PointerDown(0, finger);
    backend.RunFrame();
    for (int i = 0; i < 20; ++i) {
        finger.x -= 0.25f * PX;
        backend.PointerMove(0, finger);
        backend.RunFrame();
        // The finger's pixel is turned into a world point again after each frame, because the
        // camera has moved; if the scroll matches the finger, the answer stays the point first
        // grabbed.
        engine::Vector2 under = room->Camera()->ScreenToWorldPoint({finger.x, finger.y, 0}).XY();
        ASSERT_NEAR(under.x, grabbed.x, 1e-3f) << "the wall point stays under the finger, step " << i;
    }
    EXPECT_NEAR(CameraX(), 5.0f, 1e-3f);
    EXPECT_EQ(room->Camera()->GetNode()->Position().y, 0.0f);
    backend.PointerMove(0, finger);  // rest, so that lifting does not flick
    backend.RunFrame();
    backend.PointerUp(0, finger);
    backend.RunSeconds(1.0f);
    EXPECT_NEAR(CameraX(), 5.0f, 1e-3f);
    EXPECT_NEAR(Outside()->Position().x, 2.5f, 1e-3f) << "the view outside moves at half the speed";
}

TEST_F(FrontOfficeScrolling, AFlickCarriesTheRoomOnAndEasesOut) {
    engine::Vector2 finger{1400, 700};
    backend.PointerDown(0, finger);
    backend.RunFrame();
    for (int i = 0; i < 4; ++i) {
        finger.x -= 0.5f * PX;
        backend.PointerMove(0, finger);
        backend.RunFrame();
    }
    backend.PointerUp(0, finger);
    backend.RunFrame();
    // Four steps of 0.5 units drag the room 2.0, and lifting without a rest adds five times the
    // last step, so the target is 2.0 + 2.5 = 4.5 while the camera is still on its way.
    EXPECT_NEAR(View().TargetPosition().x, 2.0f + 5 * 0.5f, 1e-3f);
    // The huge first step lets the first frame pass the slowing-down check, which has nothing
    // earlier to compare with.
    float previous = CameraX(), previousStep = 1e9f;
    for (int i = 0; i < 30; ++i) {
        backend.RunFrame();
        float step = CameraX() - previous;
        ASSERT_GT(step, 0.0f) << "still moving, frame " << i;
        ASSERT_LT(step, previousStep) << "slowing down, frame " << i;
        previous = CameraX();
        previousStep = step;
    }
    backend.RunSeconds(2.0f);
    EXPECT_NEAR(CameraX(), 4.5f, 1e-3f);
}

TEST_F(FrontOfficeScrolling, FlicksStopAtTheRoomsEnds) {
    for (float direction : {1.0f, -1.0f}) {
        // Each swipe drags 4 * 1.5 = 6 units before its flick, so six of them ask for at least 36.
        // The second direction starts from the end the first one reached and has to cross the
        // whole room.
        for (int swipe = 0; swipe < 6; ++swipe) {
            engine::Vector2 finger{960 + direction * 600, 700};
            backend.PointerDown(0, finger);
            backend.RunFrame();
            for (int i = 0; i < 4; ++i) {
                finger.x -= direction * 1.5f * PX;
                backend.PointerMove(0, finger);
                backend.RunFrame();
            }
            backend.PointerUp(0, finger);
            backend.RunSeconds(0.5f);
            // Checked after each swipe, so running past the end and easing back later would not go
            // unnoticed.
            ASSERT_LE(std::abs(CameraX()), ROOM_RIGHT - HALF_VIEW + 1e-3f);
        }
        backend.RunSeconds(1.0f);
        EXPECT_NEAR(CameraX(), direction * (ROOM_RIGHT - HALF_VIEW), 1e-2f) << "shows the room's end, no further";
    }
}

TEST_F(FrontOfficeScrolling, HoldingAPropAtTheScreenEdgeScrollsTheRoomAndCarriesTheProp) {
    IObject* folder = Prop("Folder");
    engine::Vector2 from = Centre(folder);
    backend.PointerDown(0, Screen(from));
    backend.RunFrame();
    engine::Vector2 edge{1920 * 0.97f, Screen(from).y};
    for (int i = 1; i <= 10; ++i) {
        backend.PointerMove(0, Screen(from) + (edge - Screen(from)) * (i / 10.0f));
        backend.RunFrame();
    }
    float before = CameraX();
    backend.RunSeconds(1.0f);  // the finger rests at the edge
    EXPECT_GT(CameraX(), before + 3.0f) << "about nine units a second of target";
    // Worked out after the scroll, since the same pixel stands for a different world point once
    // the camera has moved.
    float fingerWorldX = room->Camera()->ScreenToWorldPoint({edge.x, edge.y, 0}).x;
    EXPECT_NEAR(Centre(folder).x, fingerWorldX, 1.2f) << "the prop keeps up with the moving room, trailing by its lag";

    backend.RunSeconds(3.0f);
    EXPECT_NEAR(CameraX(), ROOM_RIGHT - HALF_VIEW, 1e-2f) << "up to the room's end";
    EXPECT_TRUE(folder->IsSelected());

    // Back towards the middle: the room stops scrolling.
    backend.PointerMove(0, {960, edge.y});
    backend.RunSeconds(0.5f);
    float settled = CameraX();
    backend.RunSeconds(0.5f);
    // The first half second lets the easing run out; after that the camera must not move at all,
    // hence no tolerance.
    EXPECT_EQ(CameraX(), settled);
    backend.PointerUp(0, {960, edge.y});
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(folder->IsSelected());
    // The finger lifted at pixel 960, the middle of the 1920-pixel width, and that is the camera's
    // own x.
    EXPECT_NEAR(Centre(folder).x, CameraX(), 0.1f) << "dropped where the finger let go";
}

TEST_F(FrontOfficeScrolling, ATapOnTheWallIsLoggedAsATapOnTheView) {
    backend.PointerDown(0, {500, 800});
    backend.RunFrame();
    backend.PointerUp(0, {500, 800});
    backend.RunFrame();
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Tapped "), 1);
    EXPECT_EQ(CameraX(), 0.0f);
}

}  // namespace
