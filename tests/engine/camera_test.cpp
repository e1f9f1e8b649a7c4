/*
 * Checks the camera's conversions between screen pixels, viewport fractions and world units, and
 * the rules around them. The chain under test runs from a pixel through the camera's viewport
 * rectangle to a 0 to 1 fraction, then through the orthographic size, the aspect ratio and the
 * node's position and rotation to a world point, and back again. In each space z holds the
 * distance in front of the camera, except in world space, where it is the real z. Further tests
 * cover the order in which active cameras are listed, views with no area, and which authored field
 * values are accepted or refused.
 */
#include "platform/engine/core/camera.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine_components.h"
#include "tests/engine/expect_geometry.h"

namespace engine {
namespace {

using testing::ExpectNear;

class CameraTest : public ::testing::Test {
protected:
    // The node belongs to the engine, so the returned pointer is borrowed and tests never delete
    // it. The depth is the listing order among cameras and has nothing to do with the node's z.
    Camera* MakeCamera(Vector3 position, int32_t depth = 0) {
        Node* node = engine.CreateNode("Main Camera");
        node->SetPosition(position);
        Camera* camera = node->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }
    Engine engine;
};

struct ScreenCase {
    Vector2 screen;
    Vector3 screenPoint;
    Vector3 world;
};

TEST_F(CameraTest, ScreenAndWorldAtFullHdAndHd) {
    // A camera at z -50 with orthographic size 5 sees 17.78 x 10 units on any 16:9 screen.
    const float halfW = 5.0f * 16.0f / 9.0f;
    // For the fourth row, 1440 / 1920 is three quarters across, a quarter of the width right of
    // centre, or halfW / 2; 270 / 1080 is a quarter up, which is 2.5 below centre. A z of 50 from
    // a camera at -50 lands on world z 0, and 60 lands on 10.
    const ScreenCase cases[] = {
        {{1920, 1080}, {960, 540, 50}, {0, 0, 0}},
        {{1920, 1080}, {0, 0, 0}, {-halfW, -5, -50}},
        {{1920, 1080}, {1920, 1080, 60}, {halfW, 5, 10}},
        {{1920, 1080}, {1440, 270, 50}, {halfW / 2, -2.5f, 0}},
        {{1280, 720}, {640, 360, 50}, {0, 0, 0}},
        {{1280, 720}, {0, 720, 50}, {-halfW, 5, 0}},
        {{1280, 720}, {320, 540, 50}, {-halfW / 2, 2.5f, 0}},
    };
    Camera* camera = MakeCamera({0, 0, -50});
    for (const ScreenCase& c : cases) {
        engine.SetScreenSize(c.screen);
        EXPECT_NEAR(camera->ViewSize().x, 17.7777f, 1e-3f);
        EXPECT_NEAR(camera->ViewSize().y, 10.0f, 1e-6f);
        ExpectNear(camera->ScreenToWorldPoint(c.screenPoint), c.world);
        // The tolerance is wider because the result is in pixels: at 1080 lines one world unit is
        // 108 pixels, so float error grows by that factor.
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screenPoint, 1e-2f);
    }
}

TEST_F(CameraTest, TheViewWidthFollowsTheScreensShapeAndItsHeightStays) {
    // Half the view's width is orthographicSize x width / height: the screen's corners are
    // the view's corners on a tablet, a wide screen, a phone and a screen taller than wide.
    struct Shape {
        Vector2 screen;
        float halfWidth;
    };
    // The ratios are written out by hand instead of being computed from the screen, so that the
    // test does not repeat the camera's own formula. The tablet gives 5 * 4 / 3 = 6.67 units to
    // each side, the tall phone just 2.31.
    const Shape shapes[] = {
        {{1024, 768}, 5.0f * 4.0f / 3.0f},
        {{1280, 720}, 5.0f * 16.0f / 9.0f},
        {{1560, 720}, 5.0f * 19.5f / 9.0f},
        {{720, 1560}, 5.0f * 9.0f / 19.5f},
    };
    Camera* camera = MakeCamera({3, 1, -50});
    for (const Shape& shape : shapes) {
        engine.SetScreenSize(shape.screen);
        EXPECT_NEAR(camera->ViewSize().x, 2.0f * shape.halfWidth, 1e-4f) << shape.screen.x << " x " << shape.screen.y;
        EXPECT_FLOAT_EQ(camera->ViewSize().y, 10.0f);
        // The camera sits at (3, 1), so the bottom edge is 1 - 5 = -4 and the top edge 1 + 5 = 6
        // whatever the width.
        ExpectNear(camera->ScreenToWorldPoint({0, 0, 50}), {3 - shape.halfWidth, -4, 0}, 1e-4f);
        ExpectNear(camera->ScreenToWorldPoint({shape.screen.x, shape.screen.y, 50}), {3 + shape.halfWidth, 6, 0}, 1e-4f);
        const Vector3 world{3.7f, -2.2f, 0.0f};
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world, 1e-4f);
    }
}

TEST_F(CameraTest, ConversionsFollowTheCameraNode) {
    Camera* camera = MakeCamera({10, 2, -50});
    // No screen size is set here: the numbers rely on the engine starting at 1920 x 1080, where
    // (960, 540) is the centre. A z of 0 means the camera's own plane.
    ExpectNear(camera->ScreenToWorldPoint({960, 540, 0}), {10, 2, -50});
    // The point is 5 units above the camera, exactly the orthographic size, so it lies on the top
    // edge at 1.0.
    ExpectNear(camera->WorldToViewportPoint({10, 7, 0}), {0.5f, 1.0f, 50});
    ExpectNear(camera->ViewportToWorldPoint({0, 0.5f, 50}), {10 - 8.8889f, 2, 0});

    camera->orthographicSize = 2.5f;
    // Halving the orthographic size halves both directions: half the width drops from 8.8889 to
    // 4.4444 and the top edge is 2 + 2.5 = 4.5.
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 0}), {10 + 4.4444f, 4.5f, -50});

    // A camera turned a quarter to the left has the screen's right edge pointing up the world.
    camera->GetNode()->SetLocalRotation(90.0f);
    // The right edge is 4.4444 along the camera's own x axis, which now points along world y, so
    // the distance is added to y and x stays at 10.
    ExpectNear(camera->ViewportToWorldPoint({1, 0.5f, 0}), {10, 2 + 4.4444f, -50});
    ExpectNear(camera->WorldToViewportPoint({10, 2 + 4.4444f, -50}), {1, 0.5f, 0});
    // Scale of the node does not change the view.
    camera->GetNode()->SetLocalScale({3, 3, 3});
    ExpectNear(camera->ViewportToWorldPoint({1, 0.5f, 0}), {10, 2 + 4.4444f, -50});
}

TEST_F(CameraTest, ViewportConversionsAreInverseOfEachOther) {
    Camera* camera = MakeCamera({-3, 1, -50});
    // On the 1920 x 1080 screen this rectangle covers pixels 480 to 1440 across and 108 to 972 up.
    camera->viewport = {{0.25f, 0.1f}, {0.75f, 0.9f}};
    // The last point lies outside the viewport, so the round trip also proves that nothing is
    // clamped to the 0 to 1 range.
    const Vector3 screens[] = {{480, 108, 0}, {1440, 972, 5}, {960, 540, 50}, {0, 0, 1}};
    for (Vector3 s : screens) {
        ExpectNear(camera->ViewportToScreenPoint(camera->ScreenToViewportPoint(s)), s, 1e-2f);
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s)), s, 1e-2f);
    }
    // The viewport's lower corner maps to 0 and its upper corner to 1, and z passes through
    // unchanged.
    ExpectNear(camera->ScreenToViewportPoint({480, 108, 7}), {0, 0, 7});
    ExpectNear(camera->ScreenToViewportPoint({1440, 972, 0}), {1, 1, 0});
}

TEST_F(CameraTest, TwoCamerasSideBySideEachMapTheirHalfOfTheScreen) {
    Camera* left = MakeCamera({0, 0, -50}, 0);
    Camera* right = MakeCamera({100, 0, -50}, 1);
    left->viewport = {{0, 0}, {0.5f, 1}};
    right->viewport = {{0.5f, 0}, {1, 1}};

    // The two pixel rectangles meet at x = 960 with no gap or overlap.
    EXPECT_EQ(left->PixelRect().max, (Vector2{960, 1080}));
    EXPECT_EQ(right->PixelRect().min, (Vector2{960, 0}));
    // Each half is 960 x 1080: 8.89 units wide at orthographic size 5.
    EXPECT_NEAR(left->ViewSize().x, 8.8889f, 1e-3f);
    EXPECT_NEAR(left->Aspect(), 960.0f / 1080.0f, 1e-6f);

    ExpectNear(left->ScreenToWorldPoint({480, 540, 50}), {0, 0, 0});
    // Half the width is 5 * 960 / 1080 = 4.4444, because the aspect comes from the camera's pixel
    // rectangle and not from the whole screen.
    ExpectNear(left->ScreenToWorldPoint({960, 1080, 50}), {4.4444f, 5, 0});
    ExpectNear(right->ScreenToWorldPoint({1440, 540, 50}), {100, 0, 0});
    ExpectNear(right->ScreenToWorldPoint({960, 0, 50}), {100 - 4.4444f, -5, 0});
    // Measured inside the right half: (1440 - 960) / 960 = 0.5 across and 810 / 1080 = 0.75 up.
    ExpectNear(right->ScreenToViewportPoint({1440, 810, 0}), {0.5f, 0.75f, 0});
    ExpectNear(right->WorldToScreenPoint({100, 0, 0}), {1440, 540, 50});
}

TEST_F(CameraTest, AllActiveListsEnabledCamerasByDepthThenInstanceId) {
    Camera* back = MakeCamera({0, 0, -50}, 5);
    Camera* front = MakeCamera({0, 0, -50}, -1);
    Camera* tied = MakeCamera({0, 0, -50}, 5);
    // One vector serves all listings, so each call has to replace its contents instead of
    // appending.
    std::vector<Camera*> list;
    Camera::AllActive(engine, list);
    // The lowest depth comes first. The two cameras at depth 5 keep creation order because the
    // earlier one has the lower instance id.
    EXPECT_EQ(list, (std::vector<Camera*>{front, back, tied}));

    // There are two separate ways out of the list: a disabled component and an inactive node.
    tied->SetEnabled(false);
    back->GetNode()->SetActive(false);
    Camera::AllActive(engine, list);
    EXPECT_EQ(list, (std::vector<Camera*>{front}));

    back->GetNode()->SetActive(true);
    back->depth = -7;  // depth read at each listing
    Camera::AllActive(engine, list);
    EXPECT_EQ(list, (std::vector<Camera*>{back, front}));

    engine.Destroy(back->GetNode());
    // The listing is read after a step, once the destruction has been carried out. The pointer
    // back must not be used from here on.
    engine.Step(0.02f);
    Camera::AllActive(engine, list);
    EXPECT_EQ(list, (std::vector<Camera*>{front}));
}

TEST_F(CameraTest, ADegenerateViewWarnsOnceAndGivesTheViewsCentre) {
    MemoryLogSink log(engine.GetLog());
    Camera* camera = MakeCamera({4, 3, -50});
    engine.SetScreenSize({0, 0});
    // With no screen area there is nothing to divide by, so x and y fall back to the view's
    // centre, while z is still the camera's z plus the given distance.
    ExpectNear(camera->ScreenToWorldPoint({10, 10, 0}), {4, 3, -50});
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 50});
    camera->ScreenToWorldPoint({20, 20, 0});
    // Three conversions failed in a row but share one warning, which keeps a per-frame caller from
    // flooding the log.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);

    engine.SetScreenSize({1920, 1080});
    // A sound conversion comes between the two failures, and the next bad view, now caused by the
    // orthographic size, is reported anew.
    ExpectNear(camera->ScreenToWorldPoint({960, 540, 0}), {4, 3, -50});
    camera->orthographicSize = 0.0f;
    camera->ScreenToWorldPoint({10, 10, 0});
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2u);
}

// Supplies one float list by name.
class ViewportFields : public FieldVisitor {
public:
    // Handed over as it is, whatever its length, so a test can also supply a malformed list.
    std::vector<float> viewport;
    std::vector<std::string> visited;
    void Field(const char* name, std::vector<float>& value) override {
        visited.push_back(name);
        if (std::string(name) == "viewport") value = viewport;
    }
    void Field(const char* name, bool&) override { visited.push_back(name); }
    void Field(const char* name, int32_t&) override { visited.push_back(name); }
    void Field(const char* name, float&) override { visited.push_back(name); }
    void Field(const char* name, std::string&) override { visited.push_back(name); }
    void Field(const char* name, Vector2&) override { visited.push_back(name); }
    void Field(const char* name, Vector3&) override { visited.push_back(name); }
    void Field(const char* name, Color&) override { visited.push_back(name); }
    void Field(const char* name, std::vector<int32_t>&) override { visited.push_back(name); }
    void Field(const char* name, std::vector<std::string>&) override { visited.push_back(name); }
    void Field(const char* name, std::vector<Vector2>&) override { visited.push_back(name); }
    void RefField(const char* name, RefSlot) override { visited.push_back(name); }
    void RefListField(const char* name, std::vector<RefSlot>, const std::function<std::vector<RefSlot>(size_t)>&) override {
        visited.push_back(name);
    }
};

TEST_F(CameraTest, ViewportIsAuthoredAsXYWidthHeightAndBadListsAreRefused) {
    MemoryLogSink log(engine.GetLog());
    Camera* camera = MakeCamera({0, 0, -50});
    ViewportFields fields;
    // Authored as x, y, width and height but stored as two corners: max is (0.5 + 0.5, 0.25 + 0.5)
    // = (1, 0.75).
    fields.viewport = {0.5f, 0.25f, 0.5f, 0.5f};
    camera->Fields(fields);
    EXPECT_EQ(camera->viewport.min, (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(camera->viewport.max, (Vector2{1.0f, 0.75f}));
    // The names and their order are compared exactly, so adding, renaming or moving a camera field
    // has to be matched here.
    EXPECT_EQ(fields.visited, (std::vector<std::string>{"orthographicSize", "depth", "viewport", "backgroundColor",
                                                        "nearClipPlane", "farClipPlane"}));

    // Three numbers are one short. The list is refused as a whole, and the rectangle from the
    // first load stays.
    fields.viewport = {0, 0, 1};
    camera->Fields(fields);
    EXPECT_EQ(camera->viewport.max, (Vector2{1.0f, 0.75f}));
    EXPECT_TRUE(log.Contains("viewport"));
}

TEST_F(CameraTest, ADocumentWithAnEmptyViewIsRefusedAtTheField) {
    RegisterEngineComponents();
    struct Case {
        const char* fields;
        const char* field;
        const char* message;
    };
    // An empty field name marks a case that has to load. The 0.01 row shows that small sizes are
    // fine as long as they are above 0.
    const Case cases[] = {
        {R"({"orthographicSize": 0.01})", "", ""},
        {R"({"orthographicSize": 0})", "orthographicSize", "must be above 0"},
        {R"({"orthographicSize": -5})", "orthographicSize", "must be above 0"},
        {R"({"viewport": [0, 0, 1]})", "viewport", "four finite numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string text =
            std::string(R"({"name": "Cam", "components": [{"type": "Camera", "fields": )") + c.fields + "}]}";
        Documents documents(engine);
        std::optional<DocumentError> error = documents.ValidateText(text, "Scenes/Room.json");
        LoadResult loaded = documents.InstantiateText(text, "Scenes/Room.json");
        // Tests for the empty name by its first character, since comparing the pointers of two
        // string literals would not compare their text.
        const bool accepted = *c.field == '\0';
        EXPECT_EQ(!error, accepted) << (error ? error->ToString() : "");
        EXPECT_EQ(bool(loaded), accepted) << "loading and checking agree";
        if (accepted) continue;
        // Stops here if there is no error, because the lines below dereference it.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->jsonPath, std::string("/components/0/fields/") + c.field);
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
    }
}

}  // namespace
}  // namespace engine
