#include "platform/engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "tests/engine/expect_geometry.h"

namespace engine {
namespace {

using testing::ExpectRect;

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = engine.CreateNode("Canvas")->AddComponent<Canvas>();
        canvas->referenceResolution = {1920, 1080};
    }

    RectTransform* Element(const char* name, Node* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                           Vector2 anchoredPosition, Vector2 sizeDelta) {
        auto* rect = engine.CreateNode(name, parent)->AddComponent<RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->pivot = pivot;
        rect->anchoredPosition = anchoredPosition;
        rect->sizeDelta = sizeDelta;
        return rect;
    }

    Engine engine;
    Canvas* canvas = nullptr;
};

TEST_F(UiLayoutTest, TheScaleFactorFollowsTheScreenByWidthHeightOrABlend) {
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    const Case cases[] = {
        {{1920, 1080}, 0, 1},    {{960, 540}, 0, 0.5f},   {{960, 540}, 1, 0.5f},
        {{2048, 1536}, 0, 2048.0f / 1920}, {{2048, 1536}, 1, 1536.0f / 1080},
        {{3840, 540}, 0.5f, 1},  // twice as wide, half as high: the blend keeps the size
    };
    for (const Case& c : cases) {
        engine.SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    ExpectRect(canvas->CanvasRect(), {0, 0}, {3840, 540});

    canvas->referenceResolution = {0, 0};  // no reference: a fixed factor
    canvas->scaleFactor = 2;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    MemoryLogSink log(engine.GetLog());
    canvas->scaleFactor = 0;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    EXPECT_EQ(log.Count("Canvas scale"), 1u);
}

TEST_F(UiLayoutTest, AnchoredElementsKeepTheirPlaceOnTwoScreenSizes) {
    Node* root = canvas->GetNode();
    // A close button in the top right corner, 20 units in; a strip along the bottom with 40
    // units of margin each side; a centred dialog with a button in its lower half.
    RectTransform* close = Element("close", root, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
    RectTransform* strip = Element("strip", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-80, 150});
    RectTransform* dialog = Element("dialog", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
    RectTransform* ok = Element("ok", dialog->GetNode(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {200, 80});
    struct Case {
        Vector2 screen;
        Rect close, strip, dialog, ok;  // screen pixels
    };
    const Case cases[] = {
        {{1920, 1080},
         {{1800, 960}, {1900, 1060}},
         {{40, 10}, {1880, 160}},
         {{560, 240}, {1360, 840}},
         {{860, 270}, {1060, 350}}},
        // Half the size: everything at half, in the same places relative to the screen.
        {{960, 540},
         {{900, 480}, {950, 530}},
         {{20, 5}, {940, 80}},
         {{280, 120}, {680, 420}},
         {{430, 135}, {530, 175}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x);
        engine.SetScreenSize(c.screen);
        ExpectRect(close->ScreenRect(), c.close.min, c.close.max);
        ExpectRect(strip->ScreenRect(), c.strip.min, c.strip.max);
        ExpectRect(dialog->ScreenRect(), c.dialog.min, c.dialog.max);
        ExpectRect(ok->ScreenRect(), c.ok.min, c.ok.max);
    }
    // The own-space rectangle has the pivot at the origin.
    ExpectRect(ok->GetRect(), {-100, 0}, {100, 80});
    ExpectRect(strip->GetRect(), {-920, 0}, {920, 150});
}

TEST_F(UiLayoutTest, ANodesScaleAndTurnActAboutThePivotOnItsWholeSubtree) {
    engine.SetScreenSize({1920, 1080});
    RectTransform* dialog = Element("dialog", canvas->GetNode(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
    RectTransform* ok = Element("ok", dialog->GetNode(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {200, 80});
    dialog->GetNode()->SetLocalScale({0.5f, 0.5f, 1});  // an entry animation half-way
    ExpectRect(dialog->ScreenRect(), {760, 390}, {1160, 690});
    ExpectRect(ok->ScreenRect(), {910, 405}, {1010, 445});
    dialog->GetNode()->SetLocalScale({1, 1, 1});
    dialog->GetNode()->SetLocalRotation(90);
    ExpectRect(dialog->ScreenRect(), {660, 140}, {1260, 940});

    // A node's own local position does not move it: the rectangle places it.
    dialog->GetNode()->SetLocalRotation(0);
    dialog->GetNode()->SetLocalPosition({500, 500, 0});
    ExpectRect(dialog->ScreenRect(), {560, 240}, {1360, 840});
}

TEST_F(UiLayoutTest, AWorldSpaceCanvasIsARectangleInItsNodesSpaceSeenByACamera) {
    engine.SetScreenSize({1920, 1080});
    Node* eye = engine.CreateNode("Main Camera");
    eye->SetPosition({0, 0, -50});
    eye->AddComponent<Camera>();  // 108 pixels a unit

    Node* sign = engine.CreateNode("sign");
    sign->SetPosition({-4, 2, 0});
    sign->SetLocalScale({0.01f, 0.01f, 1});
    auto* world = sign->AddComponent<Canvas>();
    world->renderMode = Canvas::RenderMode::WorldSpace;
    auto* size = sign->AddComponent<RectTransform>();
    size->sizeDelta = {500, 200};
    size->pivot = {0, 0};
    RectTransform* button = Element("button", sign, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});

    ExpectRect(world->CanvasRect(), {0, 0}, {500, 200});
    ExpectRect(button->CanvasRect(), {400, 100}, {500, 200});
    // The button's top right corner is the sign's: world (1, 4); it is 1 x 1 unit.
    ExpectRect(button->ScreenRect(), {960, 540 + 3 * 108}, {960 + 108, 540 + 4 * 108}, 1e-3f);
}

TEST_F(UiLayoutTest, OutsideACanvasThereIsNoLayout) {
    auto* loose = engine.CreateNode("loose")->AddComponent<RectTransform>();
    EXPECT_EQ(loose->GetCanvas(), nullptr);
    ExpectRect(loose->GetRect(), {-50, -50}, {50, 50});
    ExpectRect(loose->ScreenRect(), {0, 0}, {0, 0});
    // A disabled canvas lays nothing out either.
    RectTransform* inside = Element("inside", canvas->GetNode(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    EXPECT_EQ(inside->GetCanvas(), canvas);
    canvas->SetEnabled(false);
    EXPECT_EQ(inside->GetCanvas(), nullptr);
}

TEST_F(UiLayoutTest, AControlMadeInCodeGetsItsRectangleOnce) {
    engine.SetScreenSize({1920, 1080});
    Node* button = engine.CreateNode("MoreApps", canvas->GetNode());
    // Without a RectTransform the node fills the canvas; with the added one it is centred.
    RectTransform* rect = RectTransform::GetOrAdd(*button);
    EXPECT_EQ(RectTransform::GetOrAdd(*button), rect);
    EXPECT_EQ(button->ComponentCount(), 1u);
    ExpectRect(rect->ScreenRect(), {910, 490}, {1010, 590});
    rect->anchorMin = rect->anchorMax = rect->pivot = {1, 0};  // flush in the bottom right corner
    ExpectRect(rect->ScreenRect(), {1820, 0}, {1920, 100});
}

}  // namespace
}  // namespace engine
