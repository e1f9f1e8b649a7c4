/*
 * Checks point, overlap and ray queries against colliders placed through nodes, and checks that
 * the index behind them follows the scene. The fixtures share one pattern: Box makes a node with a
 * collider, a test changes nodes or colliders, and the next query must answer for the new state.
 * Changes are only marked when they happen and are fitted by the next query, which
 * PendingRefitCount makes visible. Point and overlap answers are ordered by depth, the world z
 * with the smallest first, and ray hits by distance.
 */
#include "platform/engine/physics/physics_2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace engine {
namespace {

class Physics2DTest : public ::testing::Test {
protected:
    // A node at (x, y, z) under `parent` carrying a collider of the given size.
    BoxCollider* Box(Vector3 position, Vector2 size = {1, 1}, Node* parent = nullptr, int layer = 0) {
        Node* node = engine.CreateNode("box", parent);
        node->SetLayer(layer);
        // Sets the world position after parenting, so the box lands at the given point wherever
        // the parent is.
        node->SetPosition(position);
        BoxCollider* box = node->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // Returns the hits in the order the engine filled them in, so callers can compare order as
    // well as content.
    std::vector<BoxCollider*> PointAll(Vector2 p, uint32_t mask = Physics2D::ALL_LAYERS) {
        std::vector<BoxCollider*> out;
        engine.Physics().OverlapPointAll(p, mask, out);
        return out;
    }

    Engine engine;
    Physics2D& physics = engine.Physics();
};

// --- point queries -----------------------------------------------------------------------

TEST_F(Physics2DTest, PointQueriesReportNearestFirstWithTiesByInstanceId) {
    // Created in a different order from the expected answer, so creation order alone cannot pass.
    // The two boxes at depth 1 both cover the origin and are separated only by their ids, tieA's
    // being the smaller.
    BoxCollider* far = Box({0, 0, 5});
    BoxCollider* tieA = Box({0.2f, 0, 1});
    BoxCollider* tieB = Box({-0.2f, 0, 1});
    BoxCollider* near = Box({0, 0.3f, -2});
    Box({10, 0, -9});  // elsewhere

    EXPECT_EQ(PointAll({0, 0}), (std::vector<BoxCollider*>{near, tieA, tieB, far}));
    EXPECT_EQ(physics.OverlapPoint({0, 0}), near);
    // The boxes are on layer 0, so a mask with only bit 3 set finds nothing even though several
    // cover the point.
    EXPECT_EQ(physics.OverlapPoint({0, 0}, 1u << 3), nullptr);
    EXPECT_EQ(physics.OverlapPoint({5, 5}), nullptr);
    EXPECT_LT(tieA->GetInstanceID(), tieB->GetInstanceID());
}

TEST_F(Physics2DTest, PointOnAnEdgeIsInside) {
    BoxCollider* box = Box({0, 0, 0}, {2, 2});
    // A 2 by 2 box at the origin reaches from -1 to 1, and both limits count as inside, corners
    // included.
    EXPECT_EQ(physics.OverlapPoint({1, 1}), box);
    EXPECT_EQ(physics.OverlapPoint({-1, 0}), box);
    EXPECT_EQ(physics.OverlapPoint({1.001f, 0}), nullptr);
}

TEST_F(Physics2DTest, LayerMasksSelectByNodeLayer) {
    const int layer8 = engine.NameToLayer("Layer_8");
    const int layer9 = engine.NameToLayer("Layer_9");
    BoxCollider* onDefault = Box({0, 0, 0}, {1, 1}, nullptr, 0);
    BoxCollider* on8 = Box({0, 0, 1}, {1, 1}, nullptr, layer8);
    BoxCollider* on9 = Box({0, 0, 2}, {1, 1}, nullptr, layer9);

    // Pairs a mask with the colliders it should let through at the origin, nearest first. An empty
    // mask and one built from an unknown name both select nothing.
    struct Case {
        uint32_t mask;
        std::vector<BoxCollider*> expected;
    };
    const Case cases[] = {
        {engine.LayerMask({"Layer_8"}), {on8}},
        {engine.LayerMask({"Layer_9"}), {on9}},
        {engine.LayerMask({"Layer_8", "Layer_9"}), {on8, on9}},
        {engine.LayerMask({"Default"}), {onDefault}},
        {Physics2D::ALL_LAYERS, {onDefault, on8, on9}},
        {0u, {}},
        {engine.LayerMask({"NoSuchLayer"}), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PointAll({0, 0}, c.mask), c.expected) << "mask " << c.mask;

    // Changing the node's layer moves the collider to the other mask at the next query.
    on9->GetNode()->SetLayer(layer8);
    // The moved collider joins at depth 2, behind the one at depth 1, and must vanish from its
    // former layer as well.
    EXPECT_EQ(PointAll({0, 0}, engine.LayerMask({"Layer_8"})), (std::vector<BoxCollider*>{on8, on9}));
    EXPECT_TRUE(PointAll({0, 0}, engine.LayerMask({"Layer_9"})).empty());
}

// --- the index follows the scene ---------------------------------------------------------

TEST_F(Physics2DTest, MovingANodeOrItsParentRefitsItsColliders) {
    Node* root = engine.CreateNode("root");
    BoxCollider* box = Box({0, 0, 0}, {1, 1}, root);
    ASSERT_EQ(physics.OverlapPoint({0, 0}), box);

    box->GetNode()->SetPosition({5, 0, 0});
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({5, 0}), box);

    // The collider's node is not touched here: it keeps its local (5, 0) and is carried to (5, 3),
    // so a move has to reach the colliders of descendants.
    root->SetLocalPosition({0, 3, 0});
    EXPECT_EQ(physics.OverlapPoint({5, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({5, 3}), box);

    // Depth comes from the world z, so moving in z alone changes the order.
    BoxCollider* other = Box({5, 3, 1});
    EXPECT_EQ(physics.OverlapPoint({5, 3}), box);
    // The box's world depth rises from 0 to 2, which puts it behind the other one at depth 1
    // although neither has moved in x or y.
    root->SetLocalPosition({0, 3, 2});
    EXPECT_EQ(physics.OverlapPoint({5, 3}), other);

    // Scale affects both place and size: local (5, 0) goes to (15, 3) and the box becomes 3 by 3,
    // covering x 13.5 to 16.5 and y 1.5 to 4.5. The point (16.4, 4.4) lies just inside that
    // corner.
    root->SetLocalScale({3, 3, 1});
    EXPECT_EQ(PointAll({16.4f, 4.4f}), (std::vector<BoxCollider*>{box}));
}

TEST_F(Physics2DTest, MovesAreOnlyMarkedUntilTheNextQueryAndIdleFramesAddNothing) {
    Node* root = engine.CreateNode("root");
    for (int i = 0; i < 50; ++i) Box({static_cast<float>(i), 0, 0}, {1, 1}, root);
    // New colliders wait like moved ones do; nothing is fitted until a query asks.
    EXPECT_EQ(physics.PendingRefitCount(), 50u);
    physics.OverlapPoint({0, 0});
    EXPECT_EQ(physics.PendingRefitCount(), 0u);

    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    EXPECT_EQ(physics.PendingRefitCount(), 0u);

    // Many moves of the same subtree before a query still refit each collider once.
    for (int i = 0; i < 5; ++i) root->SetLocalPosition({0, static_cast<float>(i), 0});
    EXPECT_EQ(physics.PendingRefitCount(), 50u);
    // The last move left the row at y = 4. Box 10 covers x 9.5 to 10.5, so its neighbours end or
    // begin half a unit away and only one box answers.
    EXPECT_EQ(PointAll({10, 4}).size(), 1u);
    EXPECT_EQ(physics.PendingRefitCount(), 0u);
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOnActiveNodesAreQueried) {
    Node* room = engine.CreateNode("room");
    BoxCollider* box = Box({0, 0, 0}, {1, 1}, room);
    BoxCollider* second = box->GetNode()->AddComponent<BoxCollider>();
    // A second collider on the same node, large enough to cover the small one, so both answer at
    // the node's centre and each can be switched off separately.
    second->SetSize({4, 4});
    EXPECT_EQ(physics.ColliderCount(), 2u);

    // Switching off the parent takes both colliders out of the count at once, without a query or a
    // step.
    room->SetActive(false);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_TRUE(PointAll({0, 0}).empty());
    // A node that moves while inactive is found where it is once reactivated.
    box->GetNode()->SetPosition({7, 0, 0});
    room->SetActive(true);
    EXPECT_EQ(PointAll({7, 0}).size(), 2u);

    box->SetEnabled(false);
    EXPECT_EQ(PointAll({7, 0}), (std::vector<BoxCollider*>{second}));
    box->SetEnabled(true);
    EXPECT_EQ(PointAll({7, 0}).size(), 2u);

    // Destruction waits for the end of the frame, so the step must come before the query that
    // expects the collider gone.
    engine.Destroy(second);
    engine.Step(0.02f);
    EXPECT_EQ(PointAll({7, 0}), (std::vector<BoxCollider*>{box}));
    engine.Destroy(room);
    engine.Step(0.02f);
    EXPECT_TRUE(PointAll({7, 0}).empty());
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(Physics2DTest, ResizingAColliderRefitsIt) {
    BoxCollider* box = Box({0, 0, 0});
    EXPECT_EQ(physics.OverlapPoint({1.5f, 0}), nullptr);
    // The right edge moves from 0.5 to 2, which brings x = 1.5 inside.
    box->SetSize({4, 1});
    EXPECT_EQ(physics.OverlapPoint({1.5f, 0}), box);
    // The offset shifts the box relative to its node, to y 2.5 to 3.5, so the old point is lost
    // although the node stayed put.
    box->SetOffset({0, 3});
    EXPECT_EQ(physics.OverlapPoint({1.5f, 0}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({1.5f, 3}), box);
}

// The lazily re-fitted index must answer exactly like a scan of every collider's current
// bounds, whatever mix of moves, re-parenting, layer changes and switches happened.
TEST_F(Physics2DTest, AnswersLikeABruteForceScanAfterRandomChanges) {
    std::vector<Node*> groups;
    for (int g = 0; g < 4; ++g) groups.push_back(engine.CreateNode("group"));
    std::vector<BoxCollider*> boxes;
    // A fixed seed makes the number sequence repeat from run to run.
    uint32_t s = 12345;
    auto next = [&s] {
        // The product can exceed 32 bits, so it is formed in 64 and reduced afterwards. The first
        // draw is 12345 * 48271 = 595905495, which is below the modulus and gives about 0.277.
        s = static_cast<uint32_t>((static_cast<uint64_t>(s) * 48271u) % 2147483647u);
        return static_cast<float>(s) / 2147483647.0f;
    };
    for (int i = 0; i < 200; ++i)
        boxes.push_back(Box({20 * next(), 10 * next(), next()}, {0.5f + 2 * next(), 0.5f + 2 * next()},
                            groups[static_cast<size_t>(i) % groups.size()], next() < 0.5f ? 8 : 9));

    for (int round = 0; round < 30; ++round) {
        for (int k = 0; k < 20; ++k) {
            // The float division can round up to exactly 1, so the factor is 199 and not 200: the
            // largest index is then 199, the last box. The factor 3.99 does the same for the four
            // groups.
            BoxCollider* b = boxes[static_cast<size_t>(next() * 199.0f)];
            switch (static_cast<int>(next() * 5.0f)) {
                case 0: b->GetNode()->SetPosition({20 * next(), 10 * next(), next()}); break;
                case 1: b->SetEnabled(!b->Enabled()); break;
                case 2: b->GetNode()->SetLayer(next() < 0.5f ? 8 : 9); break;
                // Reparenting keeps the world position, so the box stays where it is now but
                // follows a different group from here on.
                case 3: b->GetNode()->SetParent(groups[static_cast<size_t>(next() * 3.99f)]); break;
                // Moves every box currently under that group at once. It is the default case so
                // that a draw of exactly 1, which gives 5, is covered too.
                default: groups[static_cast<size_t>(next() * 3.99f)]->SetLocalPosition({next() * 4 - 2, next() * 2 - 1, 0}); break;
            }
        }
        const Vector2 p{20 * next(), 10 * next()};
        const uint32_t mask = 1u << 8;
        std::vector<BoxCollider*> expected;
        // Reads the live state of each collider and applies the same conditions as the query:
        // active and enabled, on the masked layer, and containing the point.
        for (BoxCollider* b : boxes)
            if (b->IsActiveAndEnabled() && b->GetNode()->Layer() == 8 && b->Bounds().Contains(p)) expected.push_back(b);
        std::sort(expected.begin(), expected.end(), [](BoxCollider* a, BoxCollider* b) {
            if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
            return a->GetInstanceID() < b->GetInstanceID();
        });
        EXPECT_EQ(PointAll(p, mask), expected) << "round " << round;
    }
}

// --- overlap -----------------------------------------------------------------------------

class OverlapTest : public Physics2DTest {
protected:
    // The probe covers -1 to 1 on both axes. The touching box starts exactly at x = 1 and has the
    // smallest z, so if a shared edge counted as overlap it would come first in every unmasked
    // answer.
    void SetUp() override {
        probe = Box({0, 0, 0}, {2, 2});
        behind = Box({0.5f, 0, 3});
        front = Box({-0.5f, 0.5f, -1});
        middle = Box({0, -0.5f, 1});
        touching = Box({1.5f, 0, -5});  // shares the probe's right edge only
        Box({10, 10, -3});
    }
    BoxCollider* probe = nullptr;
    BoxCollider* behind = nullptr;
    BoxCollider* front = nullptr;
    BoxCollider* middle = nullptr;
    BoxCollider* touching = nullptr;
};

TEST_F(OverlapTest, ReportsOtherOverlappingCollidersByIncreasingZ) {
    BoxCollider* buffer[8] = {};
    // Three answers: the probe itself, the touching box and the distant one are left out. The
    // depths -1, 1 and 3 give the order, not the order of creation.
    ASSERT_EQ(physics.Overlap(*probe, Physics2D::ALL_LAYERS, buffer, 8), 3);
    EXPECT_EQ(buffer[0], front);
    EXPECT_EQ(buffer[1], middle);
    EXPECT_EQ(buffer[2], behind);
}

TEST_F(OverlapTest, FillsAtMostTheCallersCapacityWithTheNearest) {
    // One slot more than the capacity passed in, so a write past the limit would show in the last
    // slot.
    BoxCollider* buffer[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(physics.Overlap(*probe, Physics2D::ALL_LAYERS, buffer, 2), 2);
    EXPECT_EQ(buffer[0], front);
    EXPECT_EQ(buffer[1], middle);
    EXPECT_EQ(buffer[2], nullptr);
    EXPECT_EQ(physics.Overlap(*probe, Physics2D::ALL_LAYERS, buffer, 0), 0);
}

TEST_F(OverlapTest, FollowsTheProbeAndMaskAndADisabledProbeOverlapsNothing) {
    BoxCollider* buffer[8] = {};
    middle->GetNode()->SetLayer(8);
    EXPECT_EQ(physics.Overlap(*probe, 1u << 8, buffer, 8), 1);
    EXPECT_EQ(buffer[0], middle);

    // Lands on the box at (10, 10), which has no field of its own and is recognised by its depth
    // of -3.
    probe->GetNode()->SetPosition({10, 10, 0});
    ASSERT_EQ(physics.Overlap(*probe, Physics2D::ALL_LAYERS, buffer, 8), 1);
    EXPECT_EQ(buffer[0]->GetNode()->Position().z, -3.0f);

    probe->SetEnabled(false);
    EXPECT_EQ(physics.Overlap(*probe, Physics2D::ALL_LAYERS, buffer, 8), 0);
}

// --- rays --------------------------------------------------------------------------------

class RaycastTest : public Physics2DTest {
protected:
    // The shelves' top edges are at y = 4.5, 2.5 and 0.5. The room covers y -7 to 13 and so
    // contains the rays' starting points, while the box at x = 5 begins at x = 4, clear of a ray
    // along x = 0.
    void SetUp() override {
        // A column of shelves under x = 0, the highest first, and a room box around the start.
        high = Box({0, 4, 0}, {2, 1});
        mid = Box({0, 2, 0}, {2, 1});
        low = Box({0, 0, 0}, {2, 1});
        room = Box({0, 3, 9}, {40, 20});
        aside = Box({5, 2, 0}, {2, 1});
    }
    BoxCollider* high = nullptr;
    BoxCollider* mid = nullptr;
    BoxCollider* low = nullptr;
    BoxCollider* room = nullptr;
    BoxCollider* aside = nullptr;
};

TEST_F(RaycastTest, NearestFirstWithTheContainingBoxAtDistanceZero) {
    RaycastHit hits[8];
    // The room is the deepest box at z = 9 and still comes first, because rays sort by distance.
    // From y = 6 the shelf tops are 1.5, 3.5 and 5.5 away.
    ASSERT_EQ(physics.Raycast({0, 6}, {0, -1}, 100.0f, Physics2D::ALL_LAYERS, hits, 8), 4);
    EXPECT_EQ(hits[0].collider, room);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, (Vector2{0, 6}));
    EXPECT_EQ(hits[1].collider, high);
    EXPECT_FLOAT_EQ(hits[1].distance, 1.5f);
    EXPECT_FLOAT_EQ(hits[1].point.y, 4.5f);
    EXPECT_EQ(hits[2].collider, mid);
    EXPECT_FLOAT_EQ(hits[2].distance, 3.5f);
    EXPECT_EQ(hits[3].collider, low);
    EXPECT_FLOAT_EQ(hits[3].distance, 5.5f);
}

TEST_F(RaycastTest, DistanceCapacityAndMaskLimitTheHits) {
    RaycastHit hits[8];
    struct Case {
        float distance;
        uint32_t mask;
        int capacity;
        std::vector<BoxCollider*> expected;
    };
    // Puts the room on a layer of its own, since it contains the origin and would otherwise lead
    // every result.
    room->GetNode()->SetLayer(9);
    const uint32_t shelves = 1u << 0;
    const Case cases[] = {
        {100.0f, shelves, 8, {high, mid, low}},
        {100.0f, shelves, 2, {high, mid}},
        {3.5f, shelves, 8, {high, mid}},    // reaching exactly the mid shelf's top is a hit
        {3.49f, shelves, 8, {high}},
        {INFINITY, shelves, 8, {high, mid, low}},  // unlimited
        {100.0f, 1u << 9, 8, {room}},
        {0.0f, Physics2D::ALL_LAYERS, 8, {room}},  // only what contains the origin
        {100.0f, shelves, 0, {}},
    };
    for (const Case& c : cases) {
        // The hit buffer is reused from case to case, so only the first n entries belong to this
        // call.
        const int n = physics.Raycast({0, 6}, {0, -1}, c.distance, c.mask, hits, c.capacity);
        std::vector<BoxCollider*> got;
        for (int i = 0; i < n; ++i) got.push_back(hits[i].collider);
        EXPECT_EQ(got, c.expected) << "distance " << c.distance << " capacity " << c.capacity;
    }
}

TEST_F(RaycastTest, ZeroDirectionReportsTheBoxesContainingTheOrigin) {
    RaycastHit hits[8];
    // Without a direction the 500 units of reach count for nothing: the shelves above and below
    // are not reported. Both hits are at distance 0, with the nearer depth listed first.
    ASSERT_EQ(physics.Raycast({0, 2}, {0, 0}, 500.0f, Physics2D::ALL_LAYERS, hits, 8), 2);
    EXPECT_EQ(hits[0].collider, mid);
    EXPECT_EQ(hits[1].collider, room);
    EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST_F(RaycastTest, DirectionIsNormalisedAndMovedCollidersAreHitWhereTheyAre) {
    RaycastHit hits[8];
    aside->GetNode()->SetPosition({0, -3, 0});
    // The moved box has its top at -2.5, which is 8.5 below the start. Were the direction of
    // length 0.25 used as given, the distance would come out as 8.5 / 0.25 = 34.
    ASSERT_EQ(physics.Raycast({0, 6}, {0, -0.25f}, 100.0f, 1u << 0, hits, 8), 5);
    EXPECT_EQ(hits[4].collider, aside);
    EXPECT_FLOAT_EQ(hits[4].distance, 8.5f);
}

TEST_F(RaycastTest, BadRayInputIsRefusedWithAWarning) {
    MemoryLogSink log(engine.GetLog());
    RaycastHit hits[2];
    EXPECT_EQ(physics.Raycast({NAN, 0}, {0, -1}, 10.0f, Physics2D::ALL_LAYERS, hits, 2), 0);
    EXPECT_EQ(physics.Raycast({0, 0}, {0, -1}, NAN, Physics2D::ALL_LAYERS, hits, 2), 0);
    // One warning for each refused call. An infinite distance is accepted as unlimited, but NaN is
    // not a usable length.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace engine
