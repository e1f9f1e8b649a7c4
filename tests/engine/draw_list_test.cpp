/*
 * Checks what DrawListBuilder puts in a frame: which items, in what order, where on the screen,
 * and in which camera or interface pass. Tests build a small tree in the fixture's engine, call
 * Build and compare the resulting list, often changing the tree and building again with the same
 * builder. Keeping the builder matters, because state carried from one frame to the next must not
 * change the picture drawn. The step tables are cumulative: each entry starts from the tree the
 * previous one left, so reordering them changes the expected results. The last tests also count
 * allocations once the buffers have been sized by earlier frames.
 */
#include "platform/engine/drawing/draw_list_builder.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/sorting_group.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/ui/text.h"
#include "support/allocation_counter.h"

namespace engine {
namespace {

// A 1920 x 1080 screen and a camera at (0, 0, -50) of size 5: 108 pixels per world unit,
// world (0, 0) at the screen's centre.
class DrawListTest : public ::testing::Test {
protected:
    // The scale follows from the camera's half height of 5: 1080 pixels over 10 units gives 108
    // pixels a unit. The camera stands at z -50 and looks towards larger z, so a larger z means
    // farther away.
    void SetUp() override {
        Node* eye = engine.CreateNode("Main Camera");
        eye->SetPosition({0, 0, -50});
        camera = eye->AddComponent<Camera>();
        // 100 x 200 pixels: 1 x 2 units.
        engine.GetResources().RegisterTexture("Sprites/Card", 100, 200);
    }

    SpriteRenderer* Sprite(const char* name, Vector3 position, int order = 0, Node* parent = nullptr) {
        Node* node = engine.CreateNode(name, parent);
        // The position is set once the node has its parent. Tests that want a place relative to
        // the parent call SetLocalPosition afterwards.
        node->SetPosition(position);
        auto* sprite = node->AddComponent<SpriteRenderer>();
        sprite->sprite = "Sprites/Card";
        sprite->sortingOrder = order;
        return sprite;
    }

    // Node names of the first pass's items, in drawing order.
    std::vector<std::string> Order() {
        // Each call builds a frame, so calling this also moves the kept builder on by one frame.
        const DrawList& list = builder.Build();
        std::vector<std::string> out;
        if (list.passes.empty()) return out;
        const DrawPass& pass = list.passes[0];
        for (uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
            // Items carry instance ids instead of pointers, so the component is looked up again.
            // An id that no longer leads to a component shows as "?" and fails the comparison
            // instead of crashing.
            auto* component = dynamic_cast<Component*>(Object::Find(list.items[i].component));
            out.push_back(component ? component->GetNode()->Name() : "?");
        }
        return out;
    }

    // The result points into list.items. Copy the item if it has to outlive the next Build.
    const DrawItem* ItemOf(const DrawList& list, const Component* component) {
        for (const DrawItem& item : list.items)
            if (item.component == component->GetInstanceID()) return &item;
        return nullptr;
    }

    Engine engine;
    Camera* camera = nullptr;
    // Declared after the engine because it is constructed from it; members are destroyed in
    // reverse order, so the builder goes first.
    DrawListBuilder builder{engine};
};

// Order -3 comes first and order 1 last, although the latter is far away at z 10. Among the three
// at order 0, z 5 is drawn before z 0, and the two at z 0 keep the order they were created in.
TEST_F(DrawListTest, SortingOrderBeatsDepthWhichBeatsSceneOrder) {
    Sprite("near", {0, 0, 0});
    Sprite("far", {0, 0, 5});
    Sprite("far but ordered", {0, 0, 10}, 1);
    Sprite("near too", {0, 0, 0});
    Sprite("behind everything", {0, 0, 20}, -3);
    EXPECT_EQ(Order(), (std::vector<std::string>{"behind everything", "far", "near", "near too", "far but ordered"}));
}

TEST_F(DrawListTest, ASortingGroupDrawsItsSubtreeAsOneUnitAtItsOrder) {
    // A hand at order 21 holding a cup whose parts have high orders of their own: the whole
    // cup stays between what is below 21 and what is above it, and its parts keep their
    // order among themselves.
    Node* hand = engine.CreateNode("hand");
    hand->SetPosition({0, 0, 0});
    hand->AddComponent<SortingGroup>()->sortingOrder = 21;
    Sprite("cup", {0, 0, 0}, 100, hand);
    Sprite("cup shine", {0, 0, 3}, 200, hand);  // farther, but its order wins inside the group
    Sprite("cup shadow", {0, 0, -3}, -5, hand);
    Sprite("hat", {0, 0, 5}, 50);
    Sprite("table", {0, 0, -10}, 10);
    // These two share order 21 with the group, so depth decides between them and it. The group
    // counts as standing at its node's z 0: the sprite at z 1 goes before the whole cup and the
    // one at z -1 after it, whatever the depths of the cup's parts.
    Sprite("same order, farther", {0, 0, 1}, 21);
    Sprite("same order, nearer", {0, 0, -1}, 21);
    EXPECT_EQ(Order(), (std::vector<std::string>{"table", "same order, farther", "cup shadow", "cup", "cup shine",
                                                 "same order, nearer", "hat"}));

    // Nested: an inner group sorts inside the outer one by its own order.
    Node* tray = engine.CreateNode("tray", hand);
    // 150 places the tray between the cup at 100 and its shine at 200. The cookie's -100 counts
    // only inside the tray, so it does not sink below the cup shadow at -5.
    tray->AddComponent<SortingGroup>()->sortingOrder = 150;
    Sprite("tray cookie", {0, 0, 0}, -100, tray);
    EXPECT_EQ(Order(), (std::vector<std::string>{"table", "same order, farther", "cup shadow", "cup", "tray cookie",
                                                 "cup shine", "same order, nearer", "hat"}));

    // A disabled group sorts nothing: its sprites sort with everyone else.
    hand->GetComponent<SortingGroup>()->SetEnabled(false);
    // The tray's group is still enabled and holds the cookie at 150, so the lowest order left is
    // the shadow's -5 and not the cookie's -100. The shine's 200 is the highest, now that the
    // hand's 21 no longer stands for it.
    const std::vector<std::string> flat = Order();
    EXPECT_EQ(flat.front(), "cup shadow");
    EXPECT_EQ(flat.back(), "cup shine");
}

// One builder kept over a run of changes to the tree: at equal orders and depths, scene
// order alone decides, and each step must show up in the next frame.
TEST_F(DrawListTest, SceneOrderFollowsTheTreeFromFrameToFrame) {
    Node* a = Sprite("A", {0, 0, 0})->GetNode();
    SpriteRenderer* bSprite = Sprite("B", {0, 0, 0});
    Node* b = bSprite->GetNode();
    Node* b1 = Sprite("B1", {0, 0, 0}, 0, b)->GetNode();
    Node* plain = engine.CreateNode("P", b1);  // draws nothing until it gets a sprite
    Node* c = Sprite("C", {0, 0, 0})->GetNode();
    // This first frame gives the builder a previous order to start from, so the steps below test
    // updates and not a first build.
    ASSERT_EQ(Order(), (std::vector<std::string>{"A", "B", "B1", "C"}));

    // Filled in by one step and used by a later one. The lambdas capture by reference, so it must
    // live outside the table.
    Node* e = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> order;
    };
    const Step steps[] = {
        {"re-parented under an earlier node", [&] { c->SetParent(a); }, {"A", "C", "B", "B1"}},
        {"moved among its siblings", [&] { b->SetSiblingIndex(0); }, {"B", "B1", "A", "C"}},
        {"deactivated", [&] { a->SetActive(false); }, {"B", "B1"}},
        {"activated again", [&] { a->SetActive(true); }, {"B", "B1", "A", "C"}},
        {"a sprite joins on a node in the middle",
         [&] { plain->AddComponent<SpriteRenderer>()->sprite = "Sprites/Card"; },
         {"B", "B1", "P", "A", "C"}},
        {"disabled and enabled again, it joins its set last but draws in its place",
         [&] {
             // Both switches happen between two frames, so the builder sees the same sprites as
             // before, though the set that holds them may list them differently.
             bSprite->SetEnabled(false);
             bSprite->SetEnabled(true);
         },
         {"B", "B1", "P", "A", "C"}},
        {"made persistent, its scene comes first", [&] { engine.DontDestroyOnLoad(a); }, {"A", "C", "B", "B1", "P"}},
        {"destroyed with its subtree", [&] { engine.DestroyImmediate(b1); }, {"A", "C", "B"}},
        {"made under a node", [&] { e = Sprite("E", {0, 0, 0}, 0, c)->GetNode(); }, {"A", "C", "E", "B"}},
        {"made a root of its scene and moved first",
         [&] {
             // E was under C, which lies in the persistent tree of A. It stays in that scene when
             // it becomes a root, so index 0 puts it ahead of A; in the ordinary scene it would
             // have come after A and C.
             e->SetParent(nullptr);
             e->SetSiblingIndex(0);
         },
         {"E", "A", "C", "B"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Order(), step.order);
    }
}

// Covers the ways a sprite can enter or leave a group without any change to the sprite itself. At
// the start the plate sorts at 0, the table at 5, and the cup at its group's 10 in spite of its
// own 0.
TEST_F(DrawListTest, GroupMembershipFollowsTheTreeAndTheGroupsFromFrameToFrame) {
    Node* hand = engine.CreateNode("hand");
    auto* grip = hand->AddComponent<SortingGroup>();
    grip->sortingOrder = 10;
    Sprite("cup", {0, 0, 0}, 0, hand);
    Node* table = Sprite("table", {0, 0, 0}, 5)->GetNode();
    Node* plate = Sprite("plate", {0, 0, 0})->GetNode();
    ASSERT_EQ(Order(), (std::vector<std::string>{"plate", "table", "cup"}));

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> order;
    };
    // With the group off, cup and plate are both at 0 and follow the tree, ahead of the table at
    // 5. Once the table has a group at 20, its own sprite moves from 5 to 20 and ends behind the
    // hand's 10. In the last step the hand's group is nested in the table's, where the table's own
    // 5 comes before the hand's 10.
    const Step steps[] = {
        {"put in the hand, it sorts inside the group", [&] { plate->SetParent(hand); }, {"table", "cup", "plate"}},
        {"the group disabled", [&] { grip->SetEnabled(false); }, {"cup", "plate", "table"}},
        {"the group enabled again", [&] { grip->SetEnabled(true); }, {"table", "cup", "plate"}},
        {"a group added on a drawing node takes its own sprite",
         [&] { table->AddComponent<SortingGroup>()->sortingOrder = 20; },
         {"cup", "plate", "table"}},
        {"the group's node deactivated", [&] { hand->SetActive(false); }, {"table"}},
        {"activated under the other group", [&] {
             hand->SetParent(table);
             hand->SetActive(true);
         },
         {"table", "cup", "plate"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Order(), step.order);
    }
}

// A builder kept across frames starts each sort from the last frame's order; one made anew
// sorts from nothing. Over frames of small and large changes they must draw the same list.
TEST_F(DrawListTest, AKeptBuilderDrawsWhatANewOneDraws) {
    // A fixed seed makes each run repeat the same sequence of changes, so a failing frame can be
    // reproduced.
    uint64_t state = 7;
    auto next = [&state](int below) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the upper 31 bits of the state, which fit an int and vary better than the low bits
        // of such a generator. The result runs from 0 to below - 1, so below must be positive.
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(below));
    };
    std::vector<Node*> groups;
    for (int g = 0; g < 3; ++g) {
        Node* node = engine.CreateNode("group");
        // The groups sort at 0, 2 and 4, inside the range 0 to 3 of the sprites' own orders, so
        // loose sprites and groups interleave.
        node->AddComponent<SortingGroup>()->sortingOrder = g * 2;
        groups.push_back(node);
    }
    std::vector<SpriteRenderer*> sprites;
    // Every third card is a root and the others go to groups 1 and 2, twenty each. Group 0 starts
    // empty and gains cards only by re-parenting.
    for (int i = 0; i < 60; ++i)
        sprites.push_back(Sprite("card", {static_cast<float>(next(7) - 3), 0, static_cast<float>(next(6))}, next(4),
                                 i % 3 ? groups[static_cast<size_t>(i % 3)] : nullptr));

    // Copies the ids out, so the comparison does not depend on a list that a later build may
    // rewrite.
    auto ids = [](const DrawList& list) {
        std::vector<InstanceId> out;
        for (const DrawItem& item : list.items) out.push_back(item.component);
        return out;
    };
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        // Frames 9, 19, 29 and 39 change every sprite, while in the others about one in eight
        // changes. The first kind leaves little of the last order to reuse, the second nearly all
        // of it.
        const bool reshuffle = frame % 10 == 9;
        for (SpriteRenderer* sprite : sprites) {
            if (!reshuffle && next(8) != 0) continue;
            Node* node = sprite->GetNode();
            const Vector3 p = node->LocalPosition();
            switch (next(4)) {
            case 0: node->SetLocalPosition({p.x, p.y, static_cast<float>(next(6))}); break;
            case 1: sprite->sortingOrder = next(4); break;
            // Switches a depth to NaN and, when chosen again, back to 1. NaN compares false with
            // everything, which breaks the consistent ordering a sort relies on, so both builders
            // have to deal with it in the same way.
            case 2: node->SetLocalPosition({p.x, p.y, std::isnan(p.z) ? 1.0f : std::nanf("")}); break;
            default: node->SetParent(groups[static_cast<size_t>(next(3))]); break;
            }
        }
        // Moves a whole group in depth without touching any of its sprites, so the builder has to
        // notice a change that comes from the parent.
        groups[static_cast<size_t>(frame % 3)]->SetLocalPosition({0, 0, static_cast<float>(next(5))});
        const std::vector<InstanceId> kept = ids(builder.Build());
        // The new builder reads the same tree right after the kept one, with no change in between,
        // so a difference can only come from what the kept one carried over.
        DrawListBuilder fresh(engine);
        EXPECT_EQ(kept, ids(fresh.Build()));
    }
}

// The engine's count tells a reader whether the shape of the tree may have changed. Moving,
// turning, scaling and renaming must leave it alone, or cached scene order would be thrown away
// for nothing.
TEST_F(DrawListTest, TheTreeCountMovesWithItsShapeAndNotWithTransforms) {
    Node* a = engine.CreateNode("a");
    Node* b = engine.CreateNode("b");
    Node* child = engine.CreateNode("child", a);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool counts;
    };
    const Case cases[] = {
        {"moved", [&] { child->SetLocalPosition({1, 2, 3}); }, false},
        {"turned and scaled", [&] { a->SetLocalRotation(30); a->SetLocalScale({2, 2, 1}); }, false},
        {"renamed and put on a layer", [&] { a->SetName("A"); a->SetLayer(8); }, false},
        {"made", [&] { engine.CreateNode("new", b); }, true},
        {"re-parented", [&] { child->SetParent(b); }, true},
        {"put at its own sibling index", [&] { b->SetSiblingIndex(b->SiblingIndex()); }, false},
        {"put elsewhere among its siblings", [&] { b->SetSiblingIndex(0); }, true},
        {"deactivated", [&] { a->SetActive(false); }, true},
        {"switched off under an inactive parent", [&] { engine.CreateNode("under", a)->SetActive(false); }, true},
        {"made persistent", [&] { engine.DontDestroyOnLoad(b); }, true},
        {"destroyed", [&] { engine.DestroyImmediate(a); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = engine.HierarchyGeneration();
        c.change();
        // Compares for a difference only. How far the count moves for one change is left open.
        EXPECT_EQ(engine.HierarchyGeneration() != before, c.counts);
    }
}

TEST_F(DrawListTest, ItemsReportTheGroupsOrderAndTheirOwnDepth) {
    Node* hand = engine.CreateNode("hand");
    hand->AddComponent<SortingGroup>()->sortingOrder = 21;
    // Depth 2 and order 100 differ from the group node's 0 and 21, so the checks can tell which of
    // the two each value was taken from.
    SpriteRenderer* cup = Sprite("cup", {0, 0, 2}, 100, hand);
    const DrawList& list = builder.Build();
    const DrawItem* item = ItemOf(list, cup);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sortingOrder, 21);
    EXPECT_FLOAT_EQ(item->z, 2.0f);
}

TEST_F(DrawListTest, SpritesArePlacedOnTheScreenWithTheirPivotScaleRotationAndFlips) {
    SpriteRenderer* sprite = Sprite("card", {2, 1, 0});
    Node* node = sprite->GetNode();
    struct Case {
        const char* what;
        Vector2 pivot;
        Vector3 scale;
        float rotation;
        bool flipX, flipY;
        Vector2 center;  // world
        Vector2 size;    // world
        float drawnRotation;
        bool drawnFlipX, drawnFlipY;
    };
    // The centre is the position plus (0.5 - pivot) times the size, after scale, flip and turn.
    // The card is 1 x 2 at (2, 1): a bottom centre pivot adds (0, 1) and gives (2, 2), and a turn
    // of 90 makes that offset (-1, 0) and gives (1, 1). With a pivot x of 0.25 the offset is 0.25,
    // which a flip turns into -0.25, hence 1.75. A negative y scale comes out as a half turn plus
    // a horizontal flip, which is the same picture.
    const Case cases[] = {
        {"bottom centre pivot", {0.5f, 0}, {1, 1, 1}, 0, false, false, {2, 2}, {1, 2}, 0, false, false},
        {"centre pivot", {0.5f, 0.5f}, {1, 1, 1}, 0, false, false, {2, 1}, {1, 2}, 0, false, false},
        {"scaled", {0.5f, 0}, {2, 0.5f, 1}, 0, false, false, {2, 1.5f}, {2, 1}, 0, false, false},
        {"turned about the pivot", {0.5f, 0}, {1, 1, 1}, 90, false, false, {1, 1}, {1, 2}, 90, false, false},
        {"flipped about the pivot", {0.25f, 0}, {1, 1, 1}, 0, true, false, {1.75f, 2}, {1, 2}, 0, true, false},
        {"flipped upside down", {0.5f, 0}, {1, 1, 1}, 0, false, true, {2, 0}, {1, 2}, 0, false, true},
        {"mirrored by its scale", {0.25f, 0}, {-1, 1, 1}, 0, false, false, {1.75f, 2}, {1, 2}, 0, true, false},
        {"mirrored and flipped back", {0.5f, 0}, {-1, 1, 1}, 0, true, false, {2, 2}, {1, 2}, 0, false, false},
        {"upside down by its scale", {0.5f, 0}, {1, -1, 1}, 0, false, false, {2, 0}, {1, 2}, 180, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One sprite serves all cases, so every input is set each time and nothing carries over
        // from the case before.
        sprite->pivot = c.pivot;
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        node->SetLocalScale(c.scale);
        node->SetLocalRotation(c.rotation);
        const DrawList& list = builder.Build();
        ASSERT_EQ(list.items.size(), 1u);
        const DrawItem& item = list.items[0];
        EXPECT_EQ(item.kind, DrawKind::Sprite);
        // The screen's origin is the bottom left corner and y grows upwards: world (2, 2) lands at
        // (960 + 216, 540 + 216) = (1176, 756).
        EXPECT_NEAR(item.center.x, 960 + 108 * c.center.x, 1e-3f);
        EXPECT_NEAR(item.center.y, 540 + 108 * c.center.y, 1e-3f);
        EXPECT_NEAR(item.size.x, 108 * c.size.x, 1e-3f);
        EXPECT_NEAR(item.size.y, 108 * c.size.y, 1e-3f);
        // The remainder brings the difference into -180 to 180, so angles a full turn apart, such
        // as -180 and 180, count as equal.
        EXPECT_NEAR(std::remainder(item.rotation - c.drawnRotation, 360.0f), 0.0f, 1e-3f);
        EXPECT_EQ(item.flipX, c.drawnFlipX);
        EXPECT_EQ(item.flipY, c.drawnFlipY);
    }
}

TEST_F(DrawListTest, TheCamerasPlaceAndTurnIsTakenOff) {
    SpriteRenderer* sprite = Sprite("card", {12, 3, 0});
    sprite->pivot = {0.5f, 0.5f};
    // The card is 2 units to the right of the camera. Taking off the camera's turn of 90 swings
    // that offset to 2 units down, 216 pixels below the centre, and leaves the card itself turned
    // by -90.
    camera->GetNode()->SetPosition({10, 3, -50});
    camera->GetNode()->SetRotation(90);  // the view turned: the world turns the other way on screen
    const DrawList& list = builder.Build();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].center.x, 960, 1e-3f);
    EXPECT_NEAR(list.items[0].center.y, 540 - 216, 1e-3f);
    EXPECT_NEAR(std::remainder(list.items[0].rotation + 90, 360.0f), 0.0f, 1e-3f);
}

// Neighbouring edges must come out as the same float, not merely close ones: a difference in the
// last bit can show as a thin gap or overlap between tiles. That is why the checks below use exact
// equality.
TEST_F(DrawListTest, PicturesSideBySideShareTheirEdgeToTheLastBitWhereverTheCameraIs) {
    // Cards a unit wide standing a unit apart, one row under a moved and scaled parent, as
    // tiles of a room do.
    Node* row = engine.CreateNode("row");
    row->SetPosition({-0.35f, 0.2f, 0});
    // The children stand 1 apart in the row's own space, so in the world they are 1.5 wide and 1.5
    // apart and still touch.
    row->SetLocalScale({1.5f, 1.5f, 1});
    std::vector<SpriteRenderer*> cards;
    for (int i = 0; i < 4; ++i) {
        cards.push_back(Sprite("card", {}, 0, row));
        cards.back()->GetNode()->SetLocalPosition({static_cast<float>(i) - 2.0f, 0, 0});
    }
    for (int i = 0; i < 4; ++i) cards.push_back(Sprite("card", {static_cast<float>(i) - 2.0f, -3.5f, 0}));
    for (int step = 0; step < 500; ++step) {
        // The odd step sizes bring the camera to places that are not round numbers in binary,
        // where rounding differs from card to card. The two screens give 72 and 76.8 pixels a
        // unit, one whole and one not.
        camera->GetNode()->SetPosition({static_cast<float>(step) * 0.0037f - 0.9f, 0.0013f * static_cast<float>(step), -50});
        engine.SetScreenSize(step % 2 ? Vector2{1280, 720} : Vector2{1024, 768});
        const DrawList& list = builder.Build();
        for (size_t i = 0; i + 1 < cards.size(); ++i) {
            if (i == 3) continue;  // the end of the first row
            // Both pointers are checked before use, since a card outside the view would have no
            // item.
            const DrawItem* left = ItemOf(list, cards[i]);
            const DrawItem* right = ItemOf(list, cards[i + 1]);
            ASSERT_TRUE(left && right);
            // What a renderer works each edge out from, as it would.
            EXPECT_EQ(left->center.x + left->size.x * 0.5f, right->center.x - right->size.x * 0.5f)
                << "cards " << i << " and " << i + 1 << " at camera step " << step;
            // Both cards stand on one line, so their upper edges must agree just as exactly.
            EXPECT_EQ(left->center.y + left->size.y * 0.5f, right->center.y + right->size.y * 0.5f);
        }
    }
}

TEST_F(DrawListTest, TheSourceRectangleCountsFromThePicturesTopLeftAndSizesTheSprite) {
    SpriteRenderer* sprite = Sprite("card", {0, 0, 0});
    // The field counts y upwards from the bottom while the item counts from the top. In a picture
    // 200 high, 20 to 120 becomes 200 - 120 = 80 to 200 - 20 = 180. At 100 pixels a unit the cut
    // is 0.5 x 1 units, drawn as 54 x 108.
    sprite->sourceRect = {{10, 20}, {60, 120}};  // 50 x 100 pixels, 20 up from the bottom
    const DrawList& list = builder.Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(list.textures[item.texture], "Sprites/Card");
    EXPECT_EQ(item.source.min, (Vector2{10, 80}));
    EXPECT_EQ(item.source.max, (Vector2{60, 180}));
    EXPECT_NEAR(item.size.x, 54, 1e-3f);
    EXPECT_NEAR(item.size.y, 108, 1e-3f);

    sprite->sourceRect = {{50, 150}, {500, 500}};  // cut to the picture: 50 x 50
    EXPECT_EQ(sprite->SourceRect().max, (Vector2{100, 200}));
    // The cut reaches the picture's upper edge at 200, and 200 - 200 gives 0 from the top.
    EXPECT_EQ(builder.Build().items[0].source.min, (Vector2{50, 0}));

    sprite->sourceRect = {{300, 300}, {400, 400}};  // nothing of the picture left: not drawn
    EXPECT_TRUE(builder.Build().items.empty());
}

// A sprite keeps its shape and texture index between frames: a change to any field they come
// from shows in the next frame exactly as on a sprite made that way, which the same builder
// draws beside it.
TEST_F(DrawListTest, ASpriteChangedBetweenFramesDrawsAsOneMadeThatWay) {
    engine.GetResources().RegisterTexture("Sprites/Wide", 300, 100);
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer&)> change;
    };
    const Case cases[] = {
        {"picture", [](SpriteRenderer& s) { s.sprite = "Sprites/Wide"; }},
        {"source rect", [](SpriteRenderer& s) { s.sourceRect = {{10, 20}, {60, 120}}; }},
        {"pivot", [](SpriteRenderer& s) { s.pivot = {0.25f, 0.75f}; }},
        {"pixels per unit", [](SpriteRenderer& s) { s.pixelsPerUnit = 40.0f; }},
        {"flip x", [](SpriteRenderer& s) { s.flipX = true; }},
        {"flip y", [](SpriteRenderer& s) { s.flipY = true; }},
        {"off-centre pivot, then flipped", [](SpriteRenderer& s) {
             s.pivot = {0.1f, 0.3f};
             s.flipX = s.flipY = true;
         }},
    };
    // Exact comparison is right here, as both sprites have the same inputs. The component id is
    // left out because it has to differ.
    auto same = [](const DrawItem& a, const DrawItem& b) {
        return a.texture == b.texture && a.source.min == b.source.min && a.source.max == b.source.max &&
               a.center == b.center && a.size == b.size && a.rotation == b.rotation && a.flipX == b.flipX &&
               a.flipY == b.flipY;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* changed = Sprite("changed", {1, 0.5f, 0});
        SpriteRenderer* made = Sprite("made", {1, 0.5f, 0});
        // This sprite is changed before it has ever been drawn, so it has no earlier shape to keep
        // and serves as the reference.
        c.change(*made);
        // At 30 degrees the pivot's offset has both an x and a y part, so a stale pivot or size
        // shows in the centre too.
        for (SpriteRenderer* s : {changed, made}) s->GetNode()->SetLocalRotation(30);
        // Copied by value, because the next Build may rewrite the list the pointer leads into.
        const DrawItem before = *ItemOf(builder.Build(), changed);
        builder.Build();  // a second frame of the old shape, which the sprite then keeps

        c.change(*changed);
        const DrawList& list = builder.Build();
        ASSERT_NE(ItemOf(list, changed), nullptr);
        ASSERT_NE(ItemOf(list, made), nullptr);
        // Guards the test itself: a change that makes no visible difference would let the next
        // check pass without proving anything.
        EXPECT_FALSE(same(before, *ItemOf(list, changed)));
        EXPECT_TRUE(same(*ItemOf(list, made), *ItemOf(list, changed)));
        // Takes the pair out of the view, so later cases draw only their own two sprites.
        for (SpriteRenderer* s : {changed, made}) s->GetNode()->SetActive(false);
    }
}

// A picture that is not there yet is looked for again each frame, and drawn once it is.
TEST_F(DrawListTest, APictureThatArrivesLaterIsDrawnAtItsSize) {
    SpriteRenderer* sprite = Sprite("late", {0, 0, 0});
    sprite->sprite = "Sprites/Late";
    EXPECT_TRUE(builder.Build().items.empty());
    // The second empty frame follows one that already failed to find the picture. A builder that
    // remembered the failure would still draw nothing after the registration below.
    EXPECT_TRUE(builder.Build().items.empty());

    engine.GetResources().RegisterTexture("Sprites/Late", 216, 54);
    const DrawList& list = builder.Build();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.textures[static_cast<size_t>(list.items[0].texture)], "Sprites/Late");
    // 108 screen pixels a unit over 100 picture pixels a unit is 1.08, so 216 x 54 becomes 233.28
    // x 58.32.
    EXPECT_NEAR(list.items[0].size.x, 216 * 1.08f, 1e-3f);
    EXPECT_NEAR(list.items[0].size.y, 54 * 1.08f, 1e-3f);
}

TEST_F(DrawListTest, OnlyWhatTheCameraSeesIsDrawn) {
    Sprite("seen", {0, 0, 0});
    Sprite("off to the right", {20, 0, 0});
    Sprite("behind the camera", {0, 0, -60});
    Sprite("beyond the far plane", {0, 0, 2000});
    // Half the view is 5 * 16 / 9, about 8.89 units wide. The card is centred on -9.3 and reaches
    // right to -8.8, so a strip of about 0.09 units, near 10 pixels, is in view and the card must
    // be kept.
    Sprite("at the edge", {-9.3f, 0, 0});  // half a unit of it is on the screen
    Sprite("switched off", {0, 0, 0})->SetEnabled(false);
    Sprite("on an inactive node", {0, 0, 0})->GetNode()->SetActive(false);
    SpriteRenderer* blank = Sprite("no picture", {0, 0, 0});
    blank->sprite.clear();
    for (int i = 0; i < 40; ++i) Sprite("lost", {0, 0, std::nanf("")}, i % 3);  // bad data sorts safely
    // A NaN place makes every bounds comparison false, so a test that only rejects what is
    // provably outside would let it through.
    Sprite("nowhere", {std::nanf(""), 0, 0});
    EXPECT_EQ(Order(), (std::vector<std::string>{"seen", "at the edge"}));
}

TEST_F(DrawListTest, EachCameraIsAPassByDepthWithItsViewportAndClearColour) {
    Sprite("card", {0, 0, 0});
    Node* insetNode = engine.CreateNode("inset");
    insetNode->SetPosition({0, 0, -50});
    Camera* inset = insetNode->AddComponent<Camera>();
    inset->depth = 1;
    // The rectangle covers 1440 to 1920 by 810 to 1080. Its height of 270 over 10 units gives 27
    // pixels a unit, so the card's 2 units are 54 high, and its centre is at 1440 + 240 = 1680.
    inset->viewport = {{0.75f, 0.75f}, {1, 1}};
    inset->backgroundColor = {1, 0, 0, 1};
    camera->depth = 0;

    const DrawList& list = builder.Build();
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_EQ(list.passes[0].camera, camera->GetInstanceID());
    EXPECT_EQ(list.passes[1].camera, inset->GetInstanceID());
    EXPECT_EQ(list.passes[1].pixelRect.min, (Vector2{1440, 810}));
    EXPECT_TRUE(list.passes[1].clear);
    EXPECT_EQ(list.passes[1].clearColor, (Color{1, 0, 0, 1}));
    ASSERT_EQ(list.passes[1].itemCount, 1u);
    // The inset shows the same world in a quarter-size rectangle: 27 pixels a unit.
    const DrawItem& small = list.items[list.passes[1].firstItem];
    EXPECT_NEAR(small.size.y, 54, 1e-3f);
    EXPECT_NEAR(small.center.x, 1680, 1e-3f);
}

// A 1920 x 1080 overlay canvas laid out for 1920 x 1080, on a 960 x 540 screen: half size.
class DrawListUiTest : public DrawListTest {
protected:
    void SetUp() override {
        DrawListTest::SetUp();
        // The base set-up comes first as it makes the camera. With 540 rows the scene now has 54
        // pixels a unit, and one canvas unit is half a pixel.
        engine.SetScreenSize({960, 540});
        Node* canvasNode = engine.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvas->referenceResolution = {1920, 1080};
        engine.GetResources().RegisterTexture("Thumbs/app", 512, 256);
    }

    Node* Element(const char* name, Vector2 anchoredPosition, Vector2 size, Node* parent = nullptr) {
        Node* node = engine.CreateNode(name, parent ? parent : canvas->GetNode());
        auto* rect = node->AddComponent<RectTransform>();
        // With both anchors and the pivot at the lower left, anchoredPosition is where the
        // element's lower left corner stands in its parent and sizeDelta is its full size. Other
        // anchors would add the parent's size to the result.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->anchoredPosition = anchoredPosition;
        rect->sizeDelta = size;
        return node;
    }

    Canvas* canvas = nullptr;
};

TEST_F(DrawListUiTest, TheUserInterfaceIsAPassAfterTheCamerasInHierarchyOrder) {
    Sprite("card", {0, 0, 0});
    Image* panel = Element("panel", {100, 100}, {800, 400})->AddComponent<Image>();
    panel->color = {0, 1, 1, 1};  // no picture: a plain cyan rectangle
    Image* picture = Element("picture", {0, 0}, {200, 100}, panel->GetNode())->AddComponent<Image>();
    picture->sprite = "Sprites/Card";
    RawImage* thumb = Element("thumb", {400, 0}, {256, 128}, panel->GetNode())->AddComponent<RawImage>();
    thumb->texture = "Thumbs/app";
    thumb->uvRect = {{0.5f, 0}, {1, 0.5f}};  // the bottom right quarter

    const DrawList& list = builder.Build();
    ASSERT_EQ(list.passes.size(), 2u);
    const DrawPass& ui = list.passes[1];
    // The interface pass belongs to no camera, which the id 0 stands for, and it must not clear,
    // or it would wipe the scene drawn before it.
    EXPECT_EQ(ui.camera, 0);
    EXPECT_FALSE(ui.clear);
    ASSERT_EQ(ui.itemCount, 3u);
    const DrawItem& back = list.items[ui.firstItem];
    EXPECT_EQ(back.kind, DrawKind::Image);
    // An index of -1 means no texture, so it must be checked before it is used on list.textures.
    EXPECT_EQ(back.texture, -1);
    EXPECT_EQ(back.color, (Color{0, 1, 1, 1}));
    EXPECT_EQ(back.center, (Vector2{250, 150}));  // (100 + 400, 100 + 200) canvas units, halved
    EXPECT_EQ(back.size, (Vector2{400, 200}));
    const DrawItem& front = list.items[ui.firstItem + 1];
    EXPECT_EQ(list.textures[front.texture], "Sprites/Card");
    // Offsets add up through the parent: (100 + 0 + 100, 100 + 0 + 50) = (200, 150) canvas units,
    // halved to (100, 75).
    EXPECT_EQ(front.center, (Vector2{100, 75}));
    const DrawItem& raw = list.items[ui.firstItem + 2];
    EXPECT_EQ(raw.kind, DrawKind::RawImage);
    // uvRect counts upwards from the bottom, the item's source downwards from the top. On a 512 x
    // 256 texture the lower half is 0 to 0.5 in uv and rows 128 to 256 in the source.
    EXPECT_EQ(raw.source.min, (Vector2{256, 128}));
    EXPECT_EQ(raw.source.max, (Vector2{512, 256}));

    // What cannot be shown is left out: a picture that is not there, a texture not yet
    // downloaded, a rectangle squeezed to a negative width.
    picture->sprite = "Sprites/Missing";
    thumb->texture = "Thumbs/not yet";
    panel->GetNode()->GetComponent<RectTransform>()->sizeDelta = {-10, 400};
    const DrawList& after = builder.Build();
    // The pass itself is still in the list when it has no items, so the index 1 stays valid.
    EXPECT_EQ(after.passes[1].itemCount, 0u);
}

TEST_F(DrawListUiTest, TextCarriesItsRunsFontSizesAndRectangle) {
    Text* label = Element("label", {0, 0}, {1000, 300})->AddComponent<Text>();
    // The first break comes after the bold tag has closed and the second after the size is back at
    // 100%, which is why both breaks are expected plain and at full size.
    label->text = "<b>Title</b><br><size=60%>Category<size=100%><br>Name";
    label->fontSize = 40;
    label->color = {1, 1, 0, 1};
    label->alignment = TextAlignment::UpperCenter;

    const DrawList& list = builder.Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, DrawKind::Text);
    EXPECT_EQ(list.fonts[item.font], Text::DEFAULT_FONT);
    // The size of 40 canvas units is halved with the canvas, and the 60% run takes its share of
    // that: 20 * 0.6 = 12.
    EXPECT_FLOAT_EQ(item.fontSize, 20);
    EXPECT_EQ(item.alignment, TextAlignment::UpperCenter);
    EXPECT_EQ(item.color, (Color{1, 1, 0, 1}));
    EXPECT_EQ(item.size, (Vector2{500, 150}));
    struct Expected {
        std::string text;
        float pixelSize;
        bool bold, lineBreak;
    };
    const Expected expected[] = {
        {"Title", 20, true, false}, {"", 20, false, true}, {"Category", 12, false, false},
        {"", 20, false, true},      {"Name", 20, false, false},
    };
    // Stops the test on a wrong count, as the loop below would otherwise read past the end of
    // expected.
    ASSERT_EQ(item.runCount, std::size(expected));
    for (uint32_t i = 0; i < item.runCount; ++i) {
        const DrawTextRun& run = list.textRuns[item.firstRun + i];
        // A run holds no text of its own, only an offset and a length into the list's single
        // string. A line break is a run of length 0 with its flag set.
        EXPECT_EQ(list.text.substr(run.offset, run.length), expected[i].text) << i;
        EXPECT_FLOAT_EQ(run.pixelSize, expected[i].pixelSize) << i;
        EXPECT_EQ(run.bold, expected[i].bold) << i;
        EXPECT_EQ(run.lineBreak, expected[i].lineBreak) << i;
    }
}

// Two overlay canvases and one in the world show the two routes: overlays share the interface
// pass, while the world canvas joins the camera's pass after the sprites.
TEST_F(DrawListUiTest, CanvasesDrawBySortingOrderAndWorldCanvasesInTheCameraPass) {
    Node* topNode = engine.CreateNode("top canvas");
    Canvas* top = topNode->AddComponent<Canvas>();
    top->sortingOrder = 5;
    Image* dialog = engine.CreateNode("dialog", topNode)->AddComponent<Image>();
    Image* below = Element("below", {0, 0}, {10, 10})->AddComponent<Image>();

    // A world-space canvas 2 x 1 units (200 x 100 canvas units at scale 0.01) at (1, 0).
    Node* worldNode = engine.CreateNode("sign");
    worldNode->SetPosition({1, 0, 0});
    worldNode->SetLocalScale({0.01f, 0.01f, 1});
    Canvas* sign = worldNode->AddComponent<Canvas>();
    sign->renderMode = Canvas::RenderMode::WorldSpace;
    worldNode->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    Image* signImage = worldNode->AddComponent<Image>();
    // The order of 100 and the nearer z would both put this card last among sprites, so its first
    // place shows that neither is compared with the canvas.
    SpriteRenderer* card = Sprite("card", {0, 0, -10}, 100);  // in front, high order: still before the canvas

    const DrawList& list = builder.Build();
    ASSERT_EQ(list.passes.size(), 2u);
    const DrawPass& scene = list.passes[0];
    ASSERT_EQ(scene.itemCount, 2u);
    EXPECT_EQ(list.items[scene.firstItem].component, card->GetInstanceID());
    const DrawItem& signItem = list.items[scene.firstItem + 1];
    EXPECT_EQ(signItem.component, signImage->GetInstanceID());
    // 54 pixels a unit on this screen; the canvas's pivot (its centre) on world (1, 0).
    EXPECT_NEAR(signItem.center.x, 480 + 54, 1e-3f);
    // 200 canvas units at scale 0.01 are 2 world units, which is 108 pixels.
    EXPECT_NEAR(signItem.size.x, 108, 1e-3f);

    const DrawPass& ui = list.passes[1];
    ASSERT_EQ(ui.itemCount, 2u);
    EXPECT_EQ(list.items[ui.firstItem].component, below->GetInstanceID());
    EXPECT_EQ(list.items[ui.firstItem + 1].component, dialog->GetInstanceID());
    // A node without a RectTransform fills its parent: here the whole screen.
    EXPECT_EQ(list.items[ui.firstItem + 1].size, (Vector2{960, 540}));

    // The dialog's canvas now sorts below the other one, so its item opens the pass. Only the
    // order changed, so the builder has to read it afresh each frame.
    top->sortingOrder = -1;
    const DrawList& again = builder.Build();
    EXPECT_EQ(again.items[again.passes[1].firstItem].component, dialog->GetInstanceID());
}

TEST_F(DrawListUiTest, AFrameThatDrawsWhatTheLastOneDrewAllocatesNothing) {
    Node* hand = engine.CreateNode("hand");
    hand->AddComponent<SortingGroup>()->sortingOrder = 21;
    for (int i = 0; i < 50; ++i) Sprite("card", {static_cast<float>(i % 7) - 3, 0, static_cast<float>(i % 5)}, i % 3, i % 2 ? hand : nullptr);
    Text* label = Element("label", {0, 0}, {400, 100})->AddComponent<Text>();
    label->text = "<b>Police</b> <size=60%>station<br>credits";
    Element("thumb", {0, 0}, {40, 40})->AddComponent<Image>()->sprite = "Sprites/Card";

    const DrawList& first = builder.Build();
    // The count and the index are copied out, because later builds may rewrite the list that first
    // refers to.
    const size_t items = first.items.size();
    const int32_t texture = first.items[0].texture;
    builder.Build();  // the second frame may still grow a buffer that the first sized exactly

    // The counter starts only here, after the frames that size the buffers, and is read right
    // after the build so that no other work is counted.
    test_support::AllocationCounter allocations;
    const DrawList& idle = builder.Build();
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(idle.items.size(), items);
    EXPECT_EQ(idle.items[0].texture, texture);  // table indexes stay put
    // All the sprites and the thumb name the same picture, so they share one entry in the texture
    // table.
    EXPECT_EQ(idle.textures.size(), 1u);
}

TEST_F(DrawListTest, PuttingTheSpritesInOrderAgainAllocatesNothingOnceSized) {
    Node* hand = engine.CreateNode("hand");
    hand->AddComponent<SortingGroup>()->sortingOrder = 21;
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 30; ++i) sprites.push_back(Sprite("card", {0, 0, static_cast<float>(i % 4)}, i % 3, i % 2 ? hand : nullptr));
    Node* moved = sprites[4]->GetNode();
    builder.Build();
    // Moving the card in and out again lets the buffers grow for both shapes of the tree. The hand
    // then holds 16 cards instead of 15, the size it reaches again in a case below.
    moved->SetParent(hand);
    builder.Build();
    moved->SetParent(nullptr);
    builder.Build();
    builder.Build();  // the first frame that starts from the last one's order

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each case makes the builder sort again for another reason: new keys, a key that cannot be
    // compared, a different tree, and one sprite fewer. None of them needs more room than the
    // frames above did.
    const Case cases[] = {
        {"places changed", [&] {
             sprites[0]->GetNode()->SetLocalPosition({0, 0, 9});
             sprites[7]->sortingOrder = -4;
         }},
        {"a depth gone NaN", [&] { sprites[3]->GetNode()->SetLocalPosition({0, 0, std::nanf("")}); }},
        {"the tree changed", [&] { moved->SetParent(hand); }},
        {"a sprite left its set", [&] { sprites[9]->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Starts after the change, so whatever the engine allocates while altering the tree is not
        // held against the builder.
        test_support::AllocationCounter allocations;
        builder.Build();
        EXPECT_EQ(allocations.Count(), 0u);
    }
}

}  // namespace
}  // namespace engine
