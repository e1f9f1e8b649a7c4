/*
 * Loads the notice panel document through the real loader and checks the resulting node tree: its
 * wiring, its layout on several screens and how it takes taps. Setup registers the component types
 * and document roots before loading, and puts a tap-counting room behind the panel, so a tap the
 * panel lets through shows up as a count. The last test feeds broken JSON to the same loader and
 * checks the location each error reports.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/content_check.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/input/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace engine {
namespace {

// The example notice panel of content/Templates/UI, loaded over a room that records taps.
class NoticePanelTest : public ::testing::Test {
protected:
    class RoomTaps : public Component, public PointerHandler {
    public:
        explicit RoomTaps(Node& node) : Component(node) {}
        void OnPointerDown(const PointerEventData&) override { ++downs; }
        int downs = 0;
    };

    void SetUp() override {
        RegisterEngineComponents();
        AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        Node* eye = engine.CreateNode("Main Camera");
        eye->SetPosition({0, 0, -50});
        eye->AddComponent<Camera>();
        Node* room = engine.CreateNode("room");
        // At 1920 x 1080 the camera shows 108 pixels a unit, a view of about 17.8 x 10 units, so
        // this box fills it and a tap anywhere can reach the room.
        room->AddComponent<BoxCollider>()->SetSize({40, 10});
        taps = room->AddComponent<RoomTaps>();

        LoadResult loaded = documents.Instantiate("UI/Notice Panel");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null panel.
        ASSERT_TRUE(loaded) << loaded.error->ToString();
        panel = loaded.node;
    }

    // Paths are relative to the panel's root node. Most callers use the result unchecked, so
    // renaming a node in the document breaks them here.
    Node* Find(const char* path) const { return panel->FindPath(path); }

    void Tap(Vector2 at) {
        engine.Events().Dispatch({PointerEvent::Type::Down, 0, at});
        engine.Events().Dispatch({PointerEvent::Type::Up, 0, at});
    }

    Engine engine;
    // Built from the engine, so it must stay declared after it.
    Documents documents{engine};
    RoomTaps* taps = nullptr;
    Node* panel = nullptr;
};

TEST_F(NoticePanelTest, ItLoadsWithItsGraphicsAndControlsWired) {
    ASSERT_NE(panel->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder, 100);
    const Text* title = Find("Panel/Title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->PlainText(), "Hello!");
    EXPECT_TRUE(title->Runs()[0].bold);
    EXPECT_EQ(title->alignment, TextAlignment::MiddleCenter);
    EXPECT_EQ(Find("Panel/Message")->GetComponent<Text>()->LineCount(), 2);
    const Toggle* remember = Find("Panel/Remember")->GetComponent<Toggle>();
    ASSERT_NE(remember, nullptr);
    // Compares pointers: the reference in the document must resolve to the very Image on the Check
    // node, not just to some image.
    EXPECT_EQ(remember->graphic.Get(), Find("Panel/Remember/Check")->GetComponent<Image>());
    EXPECT_FALSE(remember->IsOn());
    EXPECT_FALSE(remember->graphic->Enabled());  // off: no check mark
}

TEST_F(NoticePanelTest, TheCloseButtonSitsInThePanelsCornerOnEveryScreen) {
    for (Vector2 screen : {Vector2{1920, 1080}, Vector2{1280, 720}, Vector2{2048, 1536}}) {
        SCOPED_TRACE(screen.x);
        engine.SetScreenSize(screen);
        // The expected sizes use the canvas's own factor, so the loop tests the layout against
        // whatever scale is in force. At 1280 x 720 a factor of 2/3 makes the panel 600 pixels
        // wide and the button 80 high.
        const float scale = panel->GetComponent<Canvas>()->ScaleFactor();
        const Rect box = Find("Panel")->GetComponent<RectTransform>()->ScreenRect();
        const Rect close = Find("Panel/Close")->GetComponent<RectTransform>()->ScreenRect();
        // The panel is centred at 900 x 600 canvas units; the button 20 in from its top right.
        EXPECT_NEAR(box.Center().x, screen.x / 2, 1e-2f);
        EXPECT_NEAR(box.Size().x, 900 * scale, 1e-2f);
        EXPECT_NEAR(close.max.x, box.max.x - 20 * scale, 1e-2f);
        EXPECT_NEAR(close.max.y, box.max.y - 20 * scale, 1e-2f);
        EXPECT_NEAR(close.Size().y, 120 * scale, 1e-2f);
    }
    engine.SetScreenSize({2048, 1536});
    // Pins the factor itself on a screen of another shape: the width ratio 1.0667 and the height
    // ratio 1.4222 blend to their geometric mean, about 1.2317.
    EXPECT_NEAR(panel->GetComponent<Canvas>()->ScaleFactor(), std::sqrt(2048.0f / 1920 * 1536.0f / 1080), 1e-4f);
}

TEST_F(NoticePanelTest, ItsControlsTakeTapsAndItsDimmingCoversTheRoom) {
    // Set before the rectangles are read, because they are in screen pixels and are kept as
    // copies.
    engine.SetScreenSize({1920, 1080});
    int closes = 0;
    Find("Panel/Close")->GetComponent<Button>()->AddClickListener([&] { ++closes; });
    const Rect close = Find("Panel/Close")->GetComponent<RectTransform>()->ScreenRect();
    const Rect remember = Find("Panel/Remember")->GetComponent<RectTransform>()->ScreenRect();

    Tap(close.Center());
    Tap(remember.Center());
    // At scale 1 the panel spans x from 510 to 1410, so this point lies well outside it, yet the
    // room must not hear the tap.
    Tap({20, 20});  // the dimmed room around the panel
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Find("Panel/Remember")->GetComponent<Toggle>()->IsOn());
    EXPECT_TRUE(Find("Panel/Remember/Check")->GetComponent<Image>()->Enabled());
    EXPECT_EQ(taps->downs, 0);

    // Destroyed at once because no frame is stepped before the next tap. From here on, panel must
    // not be used.
    engine.DestroyImmediate(panel);  // closed: the room answers again
    Tap({20, 20});
    EXPECT_EQ(taps->downs, 1);
}

TEST_F(NoticePanelTest, APanelWithAMistakeIsRefusedWithItsPlaceNamed) {
    struct Case {
        const char* json;
        const char* where;
    };
    // In order: a field key that is not accepted, a pivot with one number, a plain string for
    // onClick, and a reference to a node that does not exist. The expected paths count array
    // entries from zero and, in the last case, lead through the child node.
    const Case cases[] = {
        {R"({"name": "P", "components": [{"type": "Text", "fields": {"fontsize": 3}}]})", "/components/0/fields/fontsize"},
        {R"({"name": "P", "components": [{"type": "RectTransform", "fields": {"pivot": [1]}}]})",
         "/components/0/fields/pivot"},
        {R"({"name": "P", "components": [{"type": "Button", "fields": {"onClick": "Gate.Exit"}}]})",
         "/components/0/fields/onClick"},
        {R"({"name": "P", "children": [{"name": "C", "components": [{"type": "Toggle", "fields": {"graphic": {"ref": "Nowhere"}}}]}]})",
         "/children/0/components/0/fields/graphic"},
    };
    for (const Case& c : cases) {
        LoadResult result = documents.InstantiateText(c.json, "broken panel");
        // Must stop the test on failure, since the lines below read the error, which a successful
        // load would not provide.
        ASSERT_FALSE(result) << c.json;
        EXPECT_EQ(result.error->file, "broken panel");
        EXPECT_EQ(result.error->jsonPath, c.where) << result.error->ToString();
    }
}

}  // namespace
}  // namespace engine
