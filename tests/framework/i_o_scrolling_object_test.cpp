/*
 * Plays finger input against a scrolling view in a simulated room and checks where the camera and
 * the view's target end up. Presses, moves and lifts are given in screen pixels, and a frame is
 * run before their effect is checked. A drag moves the camera at once, while a flick or an
 * auto-scroll moves the target, which the camera then approaches frame by frame. Parallax layers
 * and listeners are created before Start(), so that they are in place when the room goes live.
 */
#include <gtest/gtest.h>

#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/i_palette_toggle.h"
#include "tests/framework/pointer_fixture.h"

namespace {

using Core::Enitites::IEntity;
using Core::Systems::IOScrollingObject;
using framework_testing::PointerRoom;
using framework_testing::RecordingListener;

// Pixels per world unit on a 1080-pixel-high screen showing 10 units.
constexpr float PX = 108.0f;
// The room is 40 units wide and the view 17.78: the camera x stays within 20 - 8.89.
constexpr float LIMIT = 20.0f - 1920.0f / 1080.0f * 5.0f;

// Has no SetUp that starts the room, so that a test can first add its own layers or listeners and
// then call Start().
class ScrollingViewTest : public ::testing::Test, public PointerRoom {
protected:
    float CameraX() const { return camera->GetNode()->LocalPosition().x; }
};

TEST_F(ScrollingViewTest, LimitsLetTheCameraShowTheRoomFromEdgeToEdge) {
    Start();
    EXPECT_NEAR(View().LeftLimit(), -LIMIT, 1e-3f);
    EXPECT_NEAR(View().RightLimit(), LIMIT, 1e-3f);
    EXPECT_EQ(View().LeftLimitSoft(), View().LeftLimit());
    EXPECT_EQ(View().RightLimitSoft(), View().RightLimit());
    EXPECT_NEAR(View().Left(), -20.0f, 1e-4f) << "the view's box is the room's";
}

TEST_F(ScrollingViewTest, DraggingEmptySpaceKeepsTheContentUnderTheFingerAndAFlickCarriesOn) {
    Start();
    DownPx(0, {960, 540});
    backend.RunFrame();
    // 960 − 108 = 852 pixels is one world unit to the left. The whole unit must be covered in this
    // frame; easing by a tenth would give 0.1.
    MovePx(0, {960 - PX, 540});
    backend.RunFrame();
    EXPECT_NEAR(CameraX(), 1.0f, 1e-3f) << "one unit left moves the camera one unit right at once";
    backend.RunFrames(3);
    EXPECT_NEAR(CameraX(), 1.0f, 1e-3f) << "a resting finger holds the view";
    // The finger is now 1.2 units from the press, 0.2 more than before, and that 0.2 is the step
    // the flick below builds on.
    MovePx(0, {960 - 1.2f * PX, 540});
    backend.RunFrame();
    EXPECT_NEAR(CameraX(), 1.2f, 1e-3f) << "the camera's own movement is not counted twice";

    UpPx(0, {960 - 1.2f * PX, 540});
    backend.RunFrame();
    // 1.2 + 5 × 0.2 = 2.2.
    EXPECT_NEAR(View().TargetPosition().x, 2.2f, 1e-3f) << "the last step of 0.2, five times over";
    // 1.2 + 0.1 × (2.2 − 1.2) = 1.3, and the next frame adds 0.1 × 0.9 to reach 1.39.
    EXPECT_NEAR(CameraX(), 1.3f, 1e-3f) << "a tenth of the remaining way per frame";
    backend.RunFrame();
    EXPECT_NEAR(CameraX(), 1.39f, 1e-3f);
    backend.RunFrames(120);
    EXPECT_NEAR(CameraX(), 2.2f, 1e-3f);
    EXPECT_EQ(View().PointerId(), IEntity::EMPTY);
}

TEST_F(ScrollingViewTest, DragsAndFlicksNeverTakeTheCameraPastTheLimits) {
    Start();
    // A finger moving left (−1) drives the camera to the right limit, so the second round has to
    // cross the whole range of 2 × 11.11 = 22.22 units. Ten drags of three units make 30, enough
    // even without the flicks.
    for (float direction : {-1.0f, 1.0f}) {
        // Swipe after swipe, each a drag of three units and a flick.
        for (int swipe = 0; swipe < 10; ++swipe) {
            DownPx(0, {960, 540});
            backend.RunFrame();
            for (int step = 1; step <= 3; ++step) {
                MovePx(0, {960 + direction * step * PX, 540});
                backend.RunFrame();
                ASSERT_LE(std::abs(CameraX()), LIMIT + 1e-3f);
            }
            UpPx(0, {960 + direction * 3 * PX, 540});
            for (int i = 0; i < 10; ++i) {
                backend.RunFrame();
                ASSERT_LE(std::abs(CameraX()), LIMIT + 1e-3f);
                // The target is checked too, because a target past the limit would show in the
                // camera only some frames later.
                ASSERT_LE(std::abs(View().TargetPosition().x), LIMIT + 1e-3f);
            }
        }
        backend.RunFrames(60);
        EXPECT_NEAR(CameraX(), -direction * LIMIT, 1e-2f) << "pushed against the limit";
    }
}

TEST_F(ScrollingViewTest, VerticalFingerMovementNeverMovesTheCamera) {
    Start();
    DownPx(0, {960, 540});
    backend.RunFrame();
    MovePx(0, {960 - PX, 540 - 3 * PX});
    backend.RunFrame();
    UpPx(0, {960 - PX, 540 - 4 * PX});
    backend.RunFrames(30);
    EXPECT_EQ(camera->GetNode()->LocalPosition().y, 0.0f);
    EXPECT_GT(CameraX(), 1.0f) << "the horizontal part scrolled and flicked";
}

TEST_F(ScrollingViewTest, ASecondFingerOnEmptySpaceIsAnsweredButChangesNothing) {
    Start();
    DownPx(0, {960, 540});
    DownPx(1, {400, 540});
    backend.RunFrame();
    // Pointer 1 has the view as its listener, yet PointerId() still names the first finger, so the
    // second one drags nothing.
    EXPECT_EQ(Input().GetPointerEventListener(1), &View());
    EXPECT_EQ(View().PointerId(), 0);
    MovePx(1, {400 - 3 * PX, 540});
    backend.RunFrame();
    EXPECT_EQ(CameraX(), 0.0f);
    UpPx(1, {400 - 3 * PX, 540});
    backend.RunFrame();
    EXPECT_EQ(View().PointerId(), 0) << "the first finger still drags the view";
    MovePx(0, {960 - PX, 540});
    backend.RunFrame();
    EXPECT_NEAR(CameraX(), 1.0f, 1e-3f);
}

// The expected values fit x = camera x × depth / 100: 10 × 50 / 100 = 5 for Far, 0 for Near and 10
// for Sky. Sky's starting x of 4 is not added, and Far keeps its y and z.
TEST_F(ScrollingViewTest, ParallaxLayersMoveByTheirDepthsShareOfTheCamerasWay) {
    engine::Node* far = engine.CreateNode("Far", roomNode);
    far->SetLocalPosition({0, 2, 50});
    engine::Node* near = engine.CreateNode("Near", roomNode);
    near->SetLocalPosition({0, 2, 0});
    engine::Node* sky = engine.CreateNode("Sky", roomNode);
    sky->SetLocalPosition({4, 3, 100});
    engine::Node* off = engine.CreateNode("Switched Off", roomNode);
    off->SetActive(false);
    for (engine::Node* node : {far, near, sky, off}) node->SetTag("Parallax");
    Start();
    EXPECT_EQ(View().ParallaxLayerCount(), 3u) << "an inactive layer takes no part";

    camera->GetNode()->SetPosition({10, 0, -50});
    View().ParallaxUpdate();
    EXPECT_NEAR(far->Position().x, 5.0f, 1e-4f);
    EXPECT_EQ(far->Position().y, 2.0f);
    EXPECT_EQ(far->Position().z, 50.0f);
    EXPECT_NEAR(near->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(sky->Position().x, 10.0f, 1e-4f) << "as if infinitely far: moves with the camera";
}

TEST_F(ScrollingViewTest, ParallaxFollowsTheCameraOneFrameLate) {
    engine::Node* far = engine.CreateNode("Far", roomNode);
    far->SetLocalPosition({0, 2, 50});
    far->SetTag("Parallax");
    Start();
    DownPx(0, {960, 540});
    backend.RunFrame();
    // Two units of camera travel. Far stands at depth 50 and so owes half of it, 1 unit, which it
    // catches up in the next frame.
    MovePx(0, {960 - 2 * PX, 540});
    backend.RunFrame();
    EXPECT_NEAR(CameraX(), 2.0f, 1e-3f);
    EXPECT_NEAR(far->Position().x, 0.0f, 1e-4f) << "placed before the camera moved";
    backend.RunFrame();
    EXPECT_NEAR(far->Position().x, 1.0f, 1e-4f);
}

/// A view whose locks a test can set, outside every room.
class LockableView : public IOScrollingObject {
public:
    using IOScrollingObject::IOScrollingObject;
    void Lock(bool x, bool y) {
        lockX = x;
        lockY = y;
    }
};

TEST_F(ScrollingViewTest, AutoScrollMovesTheTargetBeyondTheThreshold) {
    struct Case {
        engine::Vector2 offset;
        bool lockX, lockY;
        bool scrolls;
        engine::Vector2 step;
    };
    // The rows put the threshold above 0.35 and at most at 0.4, and the step at 0.15 whatever the
    // size of the offset. With both axes free, passing the threshold on one of them steps both,
    // which is why (0, 0.45) also moves x.
    const Case cases[] = {
        {{0.45f, 0.0f}, false, true, true, {0.15f, 0}},
        {{0.4f, 0.0f}, false, true, true, {0.15f, 0}},  // the threshold itself counts
        {{-0.45f, 0.3f}, false, true, true, {-0.15f, 0}},
        {{0.35f, 0.0f}, false, true, false, {0, 0}},
        {{0.0f, 0.45f}, false, true, false, {0, 0}},    // vertical is locked by default
        {{0.0f, 0.45f}, false, false, true, {0.15f, 0.15f}},  // the sign of 0 is +1
        {{0.45f, -0.45f}, true, false, true, {0, -0.15f}},
        {{0.45f, 0.45f}, true, true, false, {0, 0}},
    };
    engine::Node* node = engine.CreateNode("Loose View");
    node->AddComponent<engine::BoxCollider>();
    auto* view = node->AddComponent<LockableView>();
    for (const Case& c : cases) {
        view->Lock(c.lockX, c.lockY);
        // The target keeps the steps of earlier rows, so each row is measured from its value just
        // before the call.
        engine::Vector3 before = view->TargetPosition();
        EXPECT_EQ(view->AutoScroll(c.offset, 7), c.scrolls) << c.offset.x << ", " << c.offset.y;
        engine::Vector3 after = view->TargetPosition();
        EXPECT_NEAR(after.x - before.x, c.step.x, 1e-5f) << c.offset.x << ", " << c.offset.y;
        EXPECT_NEAR(after.y - before.y, c.step.y, 1e-5f) << c.offset.x << ", " << c.offset.y;
    }
    // The last row had both axes locked and returned false, and the pointer id is still held.
    EXPECT_EQ(view->AutoScrollPointerId(), 7);
}

TEST_F(ScrollingViewTest, AFingerRestingAtTheEdgeWithAnObjectKeepsScrollingAndCarriesIt) {
    // As wide as the room and as high as the view, so the finger stays on the crate wherever the
    // view scrolls.
    RecordingListener* crate = AddListener("Crate", {0, 0, 1}, {40, 10});
    crate->autoScrollOnDrag = true;
    Start();
    DownPx(2, {960, 540});
    backend.RunFrame();
    MovePx(2, {1920 * 0.95f, 540});
    backend.RunFrame();
    EXPECT_EQ(View().AutoScrollPointerId(), 2);
    float before = CameraX();
    size_t drags = crate->dragPoints.size();
    backend.RunFrames(10);
    EXPECT_GT(CameraX(), before + 0.5f) << "the resting finger scrolls the room";
    // One step from the drag, one in the frame of the move and ten in the frames after it: 12 ×
    // 0.15 = 1.8.
    EXPECT_NEAR(View().TargetPosition().x, 0.15f * 12, 1e-3f) << "one step for the drag, one per frame";
    ASSERT_EQ(crate->dragPoints.size(), drags + 10) << "the object is dragged along every frame";
    // The finger's pixel has not changed, but the world point under it travels with the camera, so
    // the last drag point lies to the right of the first of these ten.
    EXPECT_GT(crate->dragPoints.back().x, crate->dragPoints[drags].x) << "to where the finger now points";

    MovePx(2, {960, 540});
    backend.RunFrames(2);
    EXPECT_EQ(View().AutoScrollPointerId(), IEntity::EMPTY) << "away from the edge it stops";
    float settled = View().TargetPosition().x;
    backend.RunFrames(5);
    EXPECT_EQ(View().TargetPosition().x, settled);
}

TEST_F(ScrollingViewTest, AutoScrollStopsWhenTheFingerLetsItsObjectGo) {
    RecordingListener* crate = AddListener("Crate", {0, 0, 1}, {40, 10});
    crate->autoScrollOnDrag = true;
    Start();
    DownPx(2, {960, 540});
    backend.RunFrame();
    MovePx(2, {1920 * 0.97f, 540});
    backend.RunFrame();
    UpPx(2, {1920 * 0.97f, 540});
    backend.RunFrame();
    // Read after the release frame, so the check is about steps taken once the object has been let
    // go.
    float target = View().TargetPosition().x;
    backend.RunFrames(5);
    EXPECT_EQ(View().TargetPosition().x, target);
}

/// A palette that only keeps its state.
class ProbePalette : public IEntity, public Core::Systems::IPaletteToggle {
public:
    explicit ProbePalette(engine::Node& node) : IEntity(node) {}
    bool showing = true;
    std::vector<bool> toggles;
    void Init() override { id = 6; }
    bool IsShowing() const override { return showing; }
    void TogglePalette(bool lerp) override {
        toggles.push_back(lerp);
        showing = !showing;
    }
};

TEST_F(ScrollingViewTest, ATapOnEmptySpaceClosesAnOpenPaletteAndIsAlwaysUsed) {
    Start();
    engine::Node* node = engine.CreateNode("Palette");
    node->AddComponent<engine::BoxCollider>();
    auto* palette = node->AddComponent<ProbePalette>();
    room->SetPalette(palette);
    // The first tap finds the palette showing and toggles it, the second finds it hidden. Toggling
    // without looking at IsShowing() would open it again and leave two entries.
    for (int i = 0; i < 2; ++i) {
        DownPx(0, {300, 700});
        backend.RunFrame();
        UpPx(0, {300, 700});
        backend.RunFrame();
    }
    EXPECT_EQ(palette->toggles, (std::vector<bool>{true})) << "closed with its slide, once";
    EXPECT_FALSE(palette->showing);
    EXPECT_EQ(EventCount("Tapped "), 2u) << "the hidden palette's tap is still used by the view";
}

}  // namespace
