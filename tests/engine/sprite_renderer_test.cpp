/*
 * Checks the rectangle a sprite covers in the world and how it follows from picture size, pivot,
 * pixels per unit, source rectangle and the node's transform. The fixture places one sprite on a
 * node at (10, 1), and each test changes a few inputs and compares the bounds with values worked
 * out by hand. Inputs that leave nothing to draw must give an empty rectangle at the node's
 * position. The last test reads the source rectangle from a document instead of setting it in
 * code.
 */
#include "platform/engine/drawing/sprite_renderer.h"

#include <gtest/gtest.h>

#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "tests/engine/expect_geometry.h"

namespace engine {
namespace {

using testing::ExpectRect;

class SpriteRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 200 x 350 picture: 2 x 3.5 units at 100 pixels per unit, a standing monster.
        engine.GetResources().RegisterTexture("Sprites/Monster", 200, 350);
        node->SetPosition({10, 1, 4});
        sprite->sprite = "Sprites/Monster";
    }
    // The order of these members matters: the node is made by the engine and the sprite by the
    // node.
    Engine engine;
    Node* node = engine.CreateNode("monster");
    SpriteRenderer* sprite = node->AddComponent<SpriteRenderer>();
};

TEST_F(SpriteRendererTest, BoundsPlaceThePictureByItsPivotAndPixelsPerUnit) {
    struct Case {
        Vector2 pivot;
        float pixelsPerUnit;
        Vector2 min;
        Vector2 max;
    };
    const Case cases[] = {
        {{0.5f, 0.0f}, 100, {9, 1}, {11, 4.5f}},          // bottom centre: stands on its position
        {{0.5f, 0.5f}, 100, {9, -0.75f}, {11, 2.75f}},    // centre
        {{0.0f, 1.0f}, 100, {10, -2.5f}, {12, 1}},        // top left
        {{0.5f, 0.0f}, 50, {8, 1}, {12, 8}},              // fewer pixels per unit: larger
        {{0.25f, 0.0f}, 200, {9.75f, 1}, {10.75f, 2.75f}},
    };
    for (const Case& c : cases) {
        sprite->pivot = c.pivot;
        sprite->pixelsPerUnit = c.pixelsPerUnit;
        ExpectRect(sprite->Bounds(), c.min, c.max);
    }
    EXPECT_EQ(sprite->PictureSize(), (Vector2{200, 350}));
}

TEST_F(SpriteRendererTest, BoundsFollowTheNodesScaleRotationAndFlips) {
    sprite->pivot = {0.25f, 0.0f};
    node->SetLocalScale({2, 0.5f, 1});
    // Scaled, the picture is 4 x 1.75 units. A quarter of the width, 1, lies left of the pivot and
    // 3 lies right, giving 9 to 13.
    ExpectRect(sprite->Bounds(), {9, 1}, {13, 2.75f});
    sprite->flipX = true;  // mirrored about the pivot
    // The flip swaps the two sides: 3 units now lie left of the pivot and 1 right, so x runs from
    // 7 to 11.
    ExpectRect(sprite->Bounds(), {7, 1}, {11, 2.75f});
    sprite->flipY = true;
    // The pivot is on the bottom edge, so flipping upwards turns the picture below the node: 1 -
    // 1.75 = -0.75.
    ExpectRect(sprite->Bounds(), {7, -0.75f}, {11, 1});

    sprite->flipX = sprite->flipY = false;
    node->SetLocalScale({1, 1, 1});
    node->SetLocalRotation(90.0f);  // lying on its back: 3.5 wide, 2 high
    // The quarter turn is counter-clockwise: the height reaches left from 10 to 6.5, and the width
    // spreads 0.5 below and 1.5 above the node.
    ExpectRect(sprite->Bounds(), {6.5f, 0.5f}, {10, 2.5f});
    node->SetLocalScale({-1, 1, 1});  // a negative scale mirrors like flipX
    node->SetLocalRotation(0.0f);
    ExpectRect(sprite->Bounds(), {8.5f, 1}, {10.5f, 4.5f});
}

TEST_F(SpriteRendererTest, ASpriteWithoutAPictureHasEmptyBoundsAtItsPosition) {
    MemoryLogSink log(engine.GetLog());
    sprite->sprite.clear();
    ExpectRect(sprite->Bounds(), {10, 1}, {10, 1});
    EXPECT_EQ(sprite->PictureSize(), (Vector2{0, 0}));

    sprite->sprite = "Sprites/Missing";
    ExpectRect(sprite->Bounds(), {10, 1}, {10, 1});
    sprite->Bounds();

    sprite->sprite = "Sprites/Monster";
    sprite->pixelsPerUnit = 0.0f;
    ExpectRect(sprite->Bounds(), {10, 1}, {10, 1});
    // Asked a second time on purpose: bounds may be read often, and the same bad value must be
    // logged once, not on every call.
    sprite->Bounds();
    EXPECT_EQ(log.Count("pixelsPerUnit"), 1u);

    // A picture registered after the first miss is found on the next look.
    engine.GetResources().RegisterTexture("Sprites/Late", 100, 100);
    sprite->sprite = "Sprites/Late";
    sprite->pixelsPerUnit = 100.0f;
    ExpectRect(sprite->Bounds(), {9.5f, 1}, {10.5f, 2});
}

TEST_F(SpriteRendererTest, ChangingThePicturePathChangesTheSize) {
    engine.GetResources().RegisterTexture("Sprites/Cup", 50, 80);
    ExpectRect(sprite->Bounds(), {9, 1}, {11, 4.5f});
    sprite->sprite = "Sprites/Cup";
    // The size has to follow the new path at once: 50 x 80 pixels make 0.5 x 0.8 units.
    ExpectRect(sprite->Bounds(), {9.75f, 1}, {10.25f, 1.8f});
}

TEST_F(SpriteRendererTest, ASourceRectangleSizesTheBoundsAndIsCutToThePicture) {
    sprite->sourceRect = {{0, 0}, {100, 100}};  // the bottom left 1 x 1 units of the picture
    ExpectRect(sprite->Bounds(), {9.5f, 1}, {10.5f, 2});
    sprite->sourceRect = {{150, 300}, {400, 900}};  // reaches past the picture: 50 x 50 is left
    ExpectRect(sprite->SourceRect(), {150, 300}, {200, 350});
    // The pivot applies to the part that is left, not to the whole picture: 50 pixels are 0.5
    // units, half of it on each side of x = 10.
    ExpectRect(sprite->Bounds(), {9.75f, 1}, {10.25f, 1.5f});

    MemoryLogSink log(engine.GetLog());
    sprite->sourceRect = {{500, 0}, {600, 100}};  // wholly outside: nothing to draw
    ExpectRect(sprite->Bounds(), {10, 1}, {10, 1});
    sprite->Bounds();
    EXPECT_EQ(log.Count("sourceRect lies outside"), 1u);
}

TEST_F(SpriteRendererTest, ASourceRectangleIsAuthoredAsCornerAndSize) {
    RegisterEngineComponents();
    Documents documents(engine);
    MemoryLogSink log(engine.GetLog());
    const auto Load = [&](const char* rect) {
        const std::string json = std::string(R"({"name": "s", "components": [{"type": "SpriteRenderer", "fields": {"sourceRect": )") +
                                 rect + "}}]}";
        LoadResult loaded = documents.InstantiateText(json, "sprite");
        // A failed load returns a rectangle of -1s, which matches none of the expected values and
        // so cannot pass for the default of zeros.
        return loaded ? loaded.node->GetComponent<SpriteRenderer>()->sourceRect : Rect{{-1, -1}, {-1, -1}};
    };
    // The last two numbers are a size, so the far corner is 10 + 30 = 40 and 20 + 40 = 60.
    ExpectRect(Load("[10, 20, 30, 40]"), {10, 20}, {40, 60});
    ExpectRect(Load("[1, 2, -3, 4]"), {0, 0}, {0, 0});  // a negative size keeps the default
    ExpectRect(Load("[1, 2, 3]"), {0, 0}, {0, 0});
    // Both bad lists are reported, yet the sprite still loads with its default rectangle.
    EXPECT_EQ(log.Count("sourceRect must be four"), 2u);
}

}  // namespace
}  // namespace engine
