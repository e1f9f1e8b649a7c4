#include <cmath>
#include <string>

#include "tests/case_name.h"
#include "tests/scenarios/front_office_fixture.h"

// A finger or a mouse can be let go anywhere, also off the window: a mouse dragged above it,
// a finger on the top bar of a tall window. Whatever the point, the prop must come to rest
// inside the room, in the camera's sight, at the depth of where it stands, and be there for
// the next finger.

namespace {

using Core::Enitites::IObject;
using scenario_testing::FrontOffice;

constexpr float SCREEN_W = 1920.0f;
constexpr float SCREEN_H = 1080.0f;

/// Where the prop should end, beyond the checks every release gets.
enum class Rest {
    WhereLetGo,     // inside the window: where it was let go, as before
    AtTheWallsFoot, // inside the window in the air: straight down to the back wall's foot
    DownTheWall,    // let go above the view: brought in under its top, then down to the wall's foot
    OnTheBottom,    // let go below the view: its bottom on the view's bottom edge
    AnywhereInView  // off to a side: the room's side or the view's, whichever is nearer
};

struct ReleaseCase {
    const char* name;
    engine::Vector2 screen;  // where the finger lifts, in pixels (y up)
    Rest rest;
};

class FrontOfficeReleaseAnywhere : public FrontOffice, public ::testing::WithParamInterface<ReleaseCase> {
protected:
    /// Picks the prop at its centre, drags it in screen steps until the finger is at
    /// `screen`, holds still for a little under the elevation's half second, lets go there
    /// and waits until the drop and the camera have settled. Returns the prop's centre as
    /// the finger lifted.
    engine::Vector2 CarryOnScreen(IObject* prop, engine::Vector2 screen) {
        engine::Vector2 from = Screen(Centre(prop));
        backend.PointerDown(0, from);
        backend.RunFrame();
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            backend.PointerMove(0, from + (screen - from) * (static_cast<float>(i) / steps));
            backend.RunFrame();
        }
        backend.RunFrames(24);
        engine::Vector2 lifted = Centre(prop);
        backend.PointerUp(0, screen);
        backend.RunSeconds(2.0f);
        return lifted;
    }

    engine::Rect RoomBounds() { return room->GetNode()->GetComponent<engine::BoxCollider>()->Bounds(); }
    engine::Camera& Camera() { return *room->Camera(); }
    engine::Rect ViewBounds() {
        engine::Vector3 c = Camera().GetNode()->Position();
        engine::Vector2 half = Camera().ViewSize() * 0.5f;
        return {{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y + half.y}};
    }
    static bool OnScreen(engine::Vector2 p) { return p.x >= 0 && p.x <= SCREEN_W && p.y >= 0 && p.y <= SCREEN_H; }
};

TEST_P(FrontOfficeReleaseAnywhere, ThePropRestsInsideTheRoomInSightAndCanBeTakenAgain) {
    const ReleaseCase& c = GetParam();
    constexpr float eps = 1e-3f;
    IObject* mug = Prop("Mug");
    ASSERT_NE(mug, nullptr);
    ASSERT_NEAR(Screen(Centre(mug)).x, 30.0f, 2.0f) << "the mug starts at the window's left edge";
    ASSERT_NEAR(Screen(Centre(mug)).y, 795.0f, 5.0f);

    engine::Vector2 letGo = CarryOnScreen(mug, c.screen);
    ASSERT_FALSE(mug->IsSelected());
    ASSERT_FALSE(mug->MoveCoroutine().IsRunning()) << "the drop has settled";
    EXPECT_EQ(mug->GetNode()->Parent(), room->GetNode()) << "nothing but the main floor took it";

    engine::Rect roomBox = RoomBounds();
    EXPECT_GE(mug->Left(), roomBox.min.x - eps);
    EXPECT_LE(mug->Right(), roomBox.max.x + eps);
    EXPECT_GE(mug->Bottom(), roomBox.min.y - eps);
    EXPECT_LE(mug->Top(), roomBox.max.y + eps);

    engine::Rect view = ViewBounds();
    EXPECT_GE(mug->Left(), view.min.x - eps) << "camera at x " << CameraX();
    EXPECT_LE(mug->Right(), view.max.x + eps) << "camera at x " << CameraX();
    EXPECT_GE(mug->Bottom(), view.min.y - eps);
    EXPECT_LE(mug->Top(), view.max.y + eps);
    float inFront = mug->Position().z - Camera().GetNode()->Position().z;
    EXPECT_TRUE(Camera().SeesDepth(inFront)) << "z " << mug->Position().z;
    EXPECT_NEAR(mug->Position().z, MainGround()->GetZOrder(mug->Bottom()), 1e-3f)
        << "the depth of where it stands, not of where it was let go";

    switch (c.rest) {
        case Rest::WhereLetGo:
            EXPECT_NEAR(Centre(mug).x, letGo.x, 1e-4f);
            EXPECT_NEAR(Centre(mug).y, letGo.y, 1e-4f);
            EXPECT_FALSE(mug->MoveCoroutine()) << "the floor only set its depth";
            break;
        case Rest::AtTheWallsFoot:
            EXPECT_NEAR(Centre(mug).x, letGo.x, 1e-4f);
            EXPECT_NEAR(mug->Bottom(), Entity("Walls/Back Wall")->Bottom(), eps);
            break;
        case Rest::DownTheWall:
            EXPECT_NEAR(mug->Bottom(), Entity("Walls/Back Wall")->Bottom(), eps) << "nothing stays in the air";
            break;
        case Rest::OnTheBottom:
            EXPECT_NEAR(mug->Bottom(), view.min.y, eps);
            break;
        case Rest::AnywhereInView:
            break;
    }

    // The next finger on it picks it up and carries it.
    engine::Vector2 at = Screen(Centre(mug));
    ASSERT_TRUE(OnScreen(at)) << at.x << ", " << at.y;
    backend.PointerDown(1, at);
    backend.RunFrame();
    EXPECT_TRUE(mug->IsSelected());
    EXPECT_EQ(room->InputSystem()->GetPointerEventListener(1), mug);
    backend.PointerUp(1, at);
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(mug->IsSelected());
}

INSTANTIATE_TEST_SUITE_P(
    ReleasePoints, FrontOfficeReleaseAnywhere,
    ::testing::Values(ReleaseCase{"above_the_window", {900, 1500}, Rest::DownTheWall},
                      ReleaseCase{"far_above_the_window", {900, 90000}, Rest::DownTheWall},
                      ReleaseCase{"far_below_the_window", {30, -5000}, Rest::OnTheBottom},
                      ReleaseCase{"far_left", {-5000, 540}, Rest::AnywhereInView},
                      ReleaseCase{"far_right", {7000, 400}, Rest::AnywhereInView},
                      ReleaseCase{"above_and_left", {-5000, 1500}, Rest::DownTheWall},
                      ReleaseCase{"above_and_right", {7000, 5000}, Rest::DownTheWall},
                      ReleaseCase{"below_and_left", {-5000, -5000}, Rest::OnTheBottom},
                      ReleaseCase{"below_and_right", {7000, -300}, Rest::OnTheBottom},
                      ReleaseCase{"inside_on_the_floor", {900, 150}, Rest::WhereLetGo},
                      ReleaseCase{"inside_in_the_air", {1200, 700}, Rest::AtTheWallsFoot}),
    tests::CaseName());

}  // namespace
