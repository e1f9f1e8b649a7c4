/*
 * Checks two interchangeable collider indexes, a tree and a plain scan, against the same answers.
 * A typed fixture runs hand-written cases on both: point, overlap and ray queries, updates in
 * place, and handles that go stale on removal. A second fixture then feeds identical random boxes,
 * moves and removals to both and requires equal hits in equal order, which makes the simple scan
 * the reference for the tree. Point and overlap results are ordered by z and then id, ray results
 * by distance and then id, and a limited buffer has to hold the first hits of that order. Points
 * and rays count a box's edges as part of it, while overlap needs shared area.
 */
#include "platform/engine/physics/collider_scan.h"
#include "platform/engine/physics/collider_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using Entry = ColliderTree::Entry;
using Hit = ColliderTree::Hit;
using Proxy = ColliderTree::Proxy;

// A mask with every layer bit set, so the layer test passes for any box that is on at least one
// layer.
constexpr uint32_t ALL = 0xFFFFFFFFu;
constexpr int BIG = 5000;  // more than any test index holds

// The default layer value of 1 is a bit mask with the lowest bit set, not a layer number; a box on
// two layers has two bits set.
Entry MakeEntry(int32_t id, Rect bounds, float z, uint32_t layers = 1u, bool enabled = true) {
    Entry e;
    e.bounds = bounds;
    e.z = z;
    e.userId = id;
    e.layerBits = layers;
    e.enabled = enabled;
    return e;
}

// Keeps the order of the hits, so comparing the ids checks the sorting as well as the selection.
std::vector<int32_t> Ids(const std::vector<Hit>& hits) {
    std::vector<int32_t> ids;
    for (const Hit& h : hits) ids.push_back(h.userId);
    return ids;
}

// Runs an overlap query into a buffer one element longer than the capacity it reports, then trims
// the buffer to the returned count. A negative capacity still gives one element, so data() is
// valid and the sentinel can be checked there too.
template <typename Index>
std::vector<Hit> Overlap(const Index& index, const Rect& box, uint32_t mask, int32_t exclude,
                         int capacity) {
    std::vector<Hit> buffer(static_cast<size_t>(std::max(capacity, 0)) + 1);
    buffer.back().userId = -12345;  // sentinel: nothing may be written past the capacity
    const int n = index.QueryOverlap(box, mask, exclude, buffer.data(), capacity);
    EXPECT_EQ(buffer.back().userId, -12345);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, std::max(capacity, 0));
    // Resized after the sentinel check, because shrinking drops the sentinel element.
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

// The ray counterpart of Overlap, with the same extra element behind the buffer to catch a write
// past the capacity.
template <typename Index>
std::vector<Hit> Ray(const Index& index, Vector2 origin, Vector2 direction, float distance,
                     uint32_t mask, int capacity) {
    std::vector<Hit> buffer(static_cast<size_t>(std::max(capacity, 0)) + 1);
    buffer.back().userId = -12345;
    const int n = index.RayCast(origin, direction, distance, mask, buffer.data(), capacity);
    EXPECT_EQ(buffer.back().userId, -12345);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, std::max(capacity, 0));
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

// Point queries fill a vector and have no capacity, so the hazard checked here is old content
// instead of overrun.
template <typename Index>
std::vector<Hit> Point(const Index& index, Vector2 p, uint32_t mask) {
    std::vector<Hit> out{Hit{99, 0, 0, {}}};  // stale content must be cleared
    index.QueryPoint(p, mask, out);
    return out;
}

// Both implementations run every behavioural test.
template <typename Index>
class ColliderIndexTest : public ::testing::Test {
protected:
    // A small room. A and B touch along x = 2; C overlaps both and is nearest; D is disabled;
    // E is on layers 1 and 2.
    void SetUp() override {
        // Inserted in id order while the z values are not in that order, so a query that returned
        // boxes in insertion order would fail the cases below.
        index.Insert(MakeEntry(1, {{0, 0}, {2, 2}}, 0.5f, 1u));         // A
        index.Insert(MakeEntry(2, {{2, 0}, {4, 2}}, 0.5f, 1u));         // B
        index.Insert(MakeEntry(3, {{1, 1}, {3, 3}}, 0.1f, 2u));         // C
        index.Insert(MakeEntry(4, {{0, 4}, {1, 5}}, 0.9f, 1u, false));  // D
        index.Insert(MakeEntry(5, {{5, 0}, {6, 1}}, 0.2f, 3u));         // E
    }
    Index index;
};

using Implementations = ::testing::Types<ColliderTree, ColliderScan>;
// Instantiates each TYPED_TEST of this suite once for the tree and once for the scan; another
// index type joins by being added to the list.
TYPED_TEST_SUITE(ColliderIndexTest, Implementations);

TYPED_TEST(ColliderIndexTest, PointQueryCases) {
    struct Case {
        std::string name;
        Vector2 p;
        uint32_t mask;
        std::vector<int32_t> ids;
    };
    // At (2, 1) three boxes meet: C has z 0.1 and comes first, and A and B tie at 0.5, so the
    // lower id goes ahead. Masks select a box when they share at least one bit with it, which is
    // why E with bits 3 answers to mask 2.
    const std::vector<Case> cases = {
        {"corner of C inside A, nearest first", {1, 1}, ALL, {3, 1}},
        {"shared edge of A and B, z tie by id", {2, 1}, ALL, {3, 1, 2}},
        {"layer 1 only", {2, 1}, 1u, {1, 2}},
        {"layer 2 only", {2, 1}, 2u, {3}},
        {"empty mask", {2, 1}, 0u, {}},
        {"disabled box", {0.5f, 4.5f}, ALL, {}},
        {"box on two layers, seen from either", {5.5f, 0.5f}, 2u, {5}},
        {"outer corner of E", {6, 1}, ALL, {5}},
        {"just outside E", {6.0001f, 1}, ALL, {}},
        {"outside every box", {30, 30}, ALL, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ids(Point(this->index, c.p, c.mask)), c.ids) << c.name;
    }
}

TYPED_TEST(ColliderIndexTest, OverlapQueryCases) {
    struct Case {
        std::string name;
        Rect box;
        uint32_t mask;
        int32_t exclude;
        int capacity;
        std::vector<int32_t> ids;
    };
    // Reaches past all five boxes, so what a query leaves out is due to the mask, the exclusion,
    // the capacity or the enabled flag.
    const Rect everything{{-1, -1}, {7, 6}};
    // An exclude of -1 matches no id in the room. The touch cases return nothing although a point
    // on the same edge would hit: B covers x from 2 and A ends at 2, so their shared area is zero.
    const std::vector<Case> cases = {
        {"B against others: A only touches", {{2, 0}, {4, 2}}, ALL, 2, BIG, {3}},
        {"without exclusion B itself is hit", {{2, 0}, {4, 2}}, ALL, -1, BIG, {3, 2}},
        {"all enabled, by z then id", everything, ALL, -1, BIG, {3, 5, 1, 2}},
        {"capacity 2 keeps the nearest", everything, ALL, -1, 2, {3, 5}},
        {"capacity 1 keeps the nearest", everything, ALL, -1, 1, {3}},
        {"capacity 0 writes nothing", everything, ALL, -1, 0, {}},
        {"negative capacity writes nothing", everything, ALL, -1, -3, {}},
        {"layer 1", everything, 1u, -1, BIG, {5, 1, 2}},
        {"layer 1, capacity 2, exclude E", everything, 1u, 5, 2, {1, 2}},
        {"corner touch only", {{4, 2}, {5, 3}}, ALL, -1, BIG, {}},
        {"edge touch only", {{6, 0}, {7, 1}}, ALL, -1, BIG, {}},
        {"disabled D not reported", {{0, 4}, {1, 5}}, ALL, -1, BIG, {}},
        {"box inside A", {{0.5f, 0.2f}, {0.6f, 0.3f}}, ALL, -1, BIG, {1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ids(Overlap(this->index, c.box, c.mask, c.exclude, c.capacity)), c.ids) << c.name;
    }
}

TYPED_TEST(ColliderIndexTest, RayCastCases) {
    // Expected values for one hit. The distance is in world units from the origin, whatever the
    // length of the direction vector.
    struct Expected {
        int32_t id;
        float distance;
        Vector2 point;
    };
    struct Case {
        std::string name;
        Vector2 origin;
        Vector2 direction;
        float distance;
        uint32_t mask;
        int capacity;
        std::vector<Expected> hits;
    };
    // The diagonal ray enters A at (0, 0), C at (1, 1) and B at its corner (2, 2), which are 1, 2
    // and 3 diagonals of length sqrt(2) from the origin at (-1, -1).
    const float r2 = std::sqrt(2.0f);
    // In the first case the ray starts at x = -1, so the left edges at 0, 2 and 5 are 1, 3 and 6
    // away, and C is missed because it starts at y = 1. From inside a box the distance is 0 and
    // the point is the origin. Such ties go by id and not by z: C is nearest in depth but comes
    // third. A zero direction, or a distance of zero or less, reduces the ray to its origin.
    const std::vector<Case> cases = {
        {"along y = 0.5", {-1, 0.5f}, {1, 0}, 10, ALL, BIG,
         {{1, 1, {0, 0.5f}}, {2, 3, {2, 0.5f}}, {5, 6, {5, 0.5f}}}},
        {"distance ends before E", {-1, 0.5f}, {1, 0}, 5, ALL, BIG,
         {{1, 1, {0, 0.5f}}, {2, 3, {2, 0.5f}}}},
        {"distance ends exactly on E's edge", {-1, 0.5f}, {1, 0}, 6, ALL, BIG,
         {{1, 1, {0, 0.5f}}, {2, 3, {2, 0.5f}}, {5, 6, {5, 0.5f}}}},
        {"limit 2", {-1, 0.5f}, {1, 0}, 10, ALL, 2, {{1, 1, {0, 0.5f}}, {2, 3, {2, 0.5f}}}},
        {"limit 1", {-1, 0.5f}, {1, 0}, 10, ALL, 1, {{1, 1, {0, 0.5f}}}},
        {"limit 0", {-1, 0.5f}, {1, 0}, 10, ALL, 0, {}},
        {"layer 2 only", {-1, 0.5f}, {1, 0}, 10, 2u, BIG, {{5, 6, {5, 0.5f}}}},
        {"origin inside three boxes, ties by id", {2, 1}, {1, 0}, 10, ALL, BIG,
         {{1, 0, {2, 1}}, {2, 0, {2, 1}}, {3, 0, {2, 1}}, {5, 3, {5, 1}}}},
        {"origin inside three boxes, limit 2", {2, 1}, {1, 0}, 10, ALL, 2,
         {{1, 0, {2, 1}}, {2, 0, {2, 1}}}},
        {"downwards, direction not unit, passes disabled D", {0.5f, 10}, {0, -2}, 20, ALL, BIG,
         {{1, 8, {0.5f, 2}}}},
        {"diagonal grazing B's corner", {-1, -1}, {1, 1}, 100, ALL, BIG,
         {{1, r2, {0, 0}}, {3, 2 * r2, {1, 1}}, {2, 3 * r2, {2, 2}}}},
        {"zero direction: boxes at the origin", {1.5f, 0.5f}, {0, 0}, 5, ALL, BIG,
         {{1, 0, {1.5f, 0.5f}}}},
        {"zero distance: boxes at the origin", {1.5f, 0.5f}, {1, 0}, 0, ALL, BIG,
         {{1, 0, {1.5f, 0.5f}}}},
        {"negative distance: boxes at the origin", {2, 1}, {1, 0}, -1, ALL, 2,
         {{1, 0, {2, 1}}, {2, 0, {2, 1}}}},
        {"pointing away", {-1, 0.5f}, {-1, 0}, 10, ALL, BIG, {}},
        {"parallel to an edge, outside", {-1, 2.0001f}, {1, 0}, 10, 1u, BIG, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Hit> hits =
            Ray(this->index, c.origin, c.direction, c.distance, c.mask, c.capacity);
        // The sizes have to match before the loop, which indexes both lists by the same i.
        ASSERT_EQ(hits.size(), c.hits.size()) << c.name;
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].userId, c.hits[i].id) << c.name << " #" << i;
            EXPECT_NEAR(hits[i].distance, c.hits[i].distance, 1e-4f) << c.name << " #" << i;
            EXPECT_NEAR(hits[i].point.x, c.hits[i].point.x, 1e-4f) << c.name << " #" << i;
            EXPECT_NEAR(hits[i].point.y, c.hits[i].point.y, 1e-4f) << c.name << " #" << i;
        }
    }
}

TYPED_TEST(ColliderIndexTest, HitsCarryTheirDepth) {
    // The order at this point is C, A, B, so the depths read 0.1, 0.5, 0.5.
    const std::vector<Hit> hits = Point(this->index, {2, 1}, ALL);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_FLOAT_EQ(hits[0].z, 0.1f);
    EXPECT_FLOAT_EQ(hits[1].z, 0.5f);
    EXPECT_FLOAT_EQ(hits[2].z, 0.5f);
}

TYPED_TEST(ColliderIndexTest, UpdateMovesRefilesAndRelayersABox) {
    // A local index is used instead of the fixture's, so the room's five boxes cannot appear in
    // the answers.
    TypeParam index;
    const Proxy p = index.Insert(MakeEntry(7, {{0, 0}, {1, 1}}, 0.3f));
    const Proxy q = index.Insert(MakeEntry(8, {{0, 0}, {1, 1}}, 0.6f));

    // Far move: the box is found only where it is now.
    index.Update(p, MakeEntry(7, {{10, 10}, {11, 11}}, 0.3f));
    // The old place must no longer report box 7. Box 8 still lies there and shows that the query
    // itself works.
    EXPECT_EQ(Ids(Point(index, {0.5f, 0.5f}, ALL)), (std::vector<int32_t>{8}));
    EXPECT_EQ(Ids(Point(index, {10.5f, 10.5f}, ALL)), (std::vector<int32_t>{7}));
    EXPECT_EQ(index.Get(p).bounds.min, (Vector2{10, 10}));

    // A move that stays inside the tree's fattened box must still answer exactly.
    index.Update(p, MakeEntry(7, {{10.05f, 10}, {11.05f, 11}}, 0.3f));
    // The box now starts at 10.05: x = 10.02 was inside before the move and is outside now, while
    // 11.04 has become inside. An index that tested its enlarged box instead of the exact one
    // would get the first wrong.
    EXPECT_EQ(Ids(Point(index, {10.02f, 10.5f}, ALL)), (std::vector<int32_t>{}));
    EXPECT_EQ(Ids(Point(index, {11.04f, 10.5f}, ALL)), (std::vector<int32_t>{7}));
    // The ray runs straight down at x = 10.02 and the overlap box ends at 10.04, so both pass
    // through the strip the box has just left.
    EXPECT_EQ(Ids(Ray(index, {10.02f, 12}, {0, -1}, 5, ALL, BIG)), (std::vector<int32_t>{}));
    EXPECT_EQ(Ids(Overlap(index, {{10.0f, 10}, {10.04f, 11}}, ALL, -1, BIG)),
              (std::vector<int32_t>{}));

    // Same box, new depth, layer and enabled flag.
    index.Update(p, MakeEntry(7, {{0, 0}, {1, 1}}, 0.9f));
    // At z 0.9 box 7 is now behind box 8 at 0.6, so the order turns round although neither
    // rectangle differs from the first insert.
    EXPECT_EQ(Ids(Point(index, {0.5f, 0.5f}, ALL)), (std::vector<int32_t>{8, 7}));
    index.Update(q, MakeEntry(8, {{0, 0}, {1, 1}}, 0.6f, 2u));
    EXPECT_EQ(Ids(Point(index, {0.5f, 0.5f}, 1u)), (std::vector<int32_t>{7}));
    // Disabling hides the box from the queries but does not remove it: the size stays 2 and the
    // handle remains usable.
    index.Update(p, MakeEntry(7, {{0, 0}, {1, 1}}, 0.9f, 1u, false));
    EXPECT_EQ(Ids(Point(index, {0.5f, 0.5f}, ALL)), (std::vector<int32_t>{8}));
    EXPECT_EQ(Ids(Overlap(index, {{0, 0}, {1, 1}}, ALL, -1, BIG)), (std::vector<int32_t>{8}));
    EXPECT_EQ(Ids(Ray(index, {0.5f, 0.5f}, {1, 0}, 1, ALL, BIG)), (std::vector<int32_t>{8}));
    EXPECT_EQ(index.Size(), 2u);
}

TYPED_TEST(ColliderIndexTest, RemovalMakesHandlesStale) {
    TypeParam index;
    const Proxy a = index.Insert(MakeEntry(1, {{0, 0}, {1, 1}}, 0));
    const Proxy b = index.Insert(MakeEntry(2, {{0, 0}, {1, 1}}, 1));
    const Proxy c = index.Insert(MakeEntry(3, {{0, 0}, {1, 1}}, 2));
    EXPECT_EQ(index.Size(), 3u);
    // A default-made handle belongs to no entry, even while the index is full of entries.
    EXPECT_FALSE(index.Contains(Proxy{}));

    index.Remove(a);
    EXPECT_FALSE(index.Contains(a));
    EXPECT_TRUE(index.Contains(b));
    EXPECT_EQ(index.Size(), 2u);
    EXPECT_EQ(Ids(Point(index, {0.5f, 0.5f}, ALL)), (std::vector<int32_t>{2, 3}));
    // The entries left keep their handles.
    EXPECT_EQ(index.Get(c).userId, 3);
    EXPECT_EQ(index.Get(b).userId, 2);

    // A new entry may reuse the slot, but never the old handle.
    const Proxy d = index.Insert(MakeEntry(4, {{0, 0}, {1, 1}}, 3));
    EXPECT_NE(d, a);
    EXPECT_FALSE(index.Contains(a));
    index.Remove(a);  // stale: ignored
    index.Remove(Proxy{});
    // The new entry may sit in the slot that the stale handle once named, so the removal above
    // must not have taken it out.
    EXPECT_TRUE(index.Contains(d));
    EXPECT_EQ(index.Size(), 3u);
    EXPECT_EQ(Ids(Point(index, {0.5f, 0.5f}, ALL)), (std::vector<int32_t>{2, 3, 4}));

    index.Remove(b);
    index.Remove(c);
    index.Remove(d);
    // With the last entry gone the index is empty, and queries on it have to return nothing
    // instead of failing.
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(Ids(Point(index, {0.5f, 0.5f}, ALL)), (std::vector<int32_t>{}));
    EXPECT_EQ(Ids(Ray(index, {-1, 0.5f}, {1, 0}, 10, ALL, BIG)), (std::vector<int32_t>{}));
}

// --- Tree against scan on a crowded random room ---------------------------------------------

void ExpectSameHits(const std::vector<Hit>& tree, const std::vector<Hit>& scan,
                    const std::string& what) {
    // A fatal assertion in a helper leaves just the helper, so the calling test goes on with its
    // next query. It is needed here because the loop reads scan by the index of tree.
    ASSERT_EQ(tree.size(), scan.size()) << what;
    for (size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(tree[i].userId, scan[i].userId) << what << " #" << i;
        // Floats are compared exactly, not within a tolerance: both indexes have to use the same
        // arithmetic for a hit, and a reordered calculation in one of them would show up here.
        EXPECT_EQ(tree[i].z, scan[i].z) << what << " #" << i;
        EXPECT_EQ(tree[i].distance, scan[i].distance) << what << " #" << i;
        EXPECT_EQ(tree[i].point, scan[i].point) << what << " #" << i;
    }
}

// Holds both indexes, the entries that were put into them and one random generator shared by all
// helpers. Since each draw advances that generator, adding or moving a draw changes the whole room
// and the queries after it.
class ColliderCrossCheck : public ::testing::Test {
protected:
    // Half the boxes sit on a 0.5 grid with z in tenths, so shared edges, touching corners,
    // points on edges and z ties are common.
    Entry RandomEntry(int32_t id) {
        // Decided first, but the plain values are drawn in either case, so snapped and free boxes
        // use the same number of draws.
        const bool snapped = Uniform(0, 1) < 0.5f;
        float w = Uniform(0.2f, 3.0f);
        float h = Uniform(0.2f, 3.0f);
        // The size is drawn before the position so that it can be subtracted from the range, which
        // keeps a free box within the 60 x 10 room.
        float x = Uniform(0, 60 - w);
        float y = Uniform(0, 10 - h);
        float z = Uniform(0, 1);
        if (snapped) {
            // The extra 0.5 keeps a small box from vanishing: 0.3 snaps to 0 and becomes 0.5, and
            // 1.7 snaps to 1.5 and becomes 2.
            w = Snap(w) + 0.5f;
            h = Snap(h) + 0.5f;
            x = Snap(x);
            y = Snap(y);
            z = std::round(z * 10) / 10;
        }
        // The cast cuts 0 to 3.999 down to 0, 1, 2 or 3, so the box gets exactly one of the bits
        // 1, 2, 4 and 8. About one box in ten starts disabled.
        const uint32_t layers = 1u << static_cast<uint32_t>(Uniform(0, 3.999f));
        return MakeEntry(id, {{x, y}, {x + w, y + h}}, z, layers, Uniform(0, 1) > 0.1f);
    }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Both ends are included, unlike in Uniform, so callers pass the last valid index and not the
    // count.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Rounds down to the half-unit grid: 1.7 * 2 = 3.4 becomes 3 and then 1.5. Floor also moves
    // negative values down, so -0.3 becomes -0.5.
    static float Snap(float v) { return std::floor(v * 2) / 2; }
    Vector2 RandomPoint() {
        // Reaches one unit beyond the room on every side, so some queries start outside it. About
        // a third of the points are then snapped to the grid, where they can fall exactly on box
        // edges.
        Vector2 p{Uniform(-1, 61), Uniform(-1, 11)};
        if (Pick(0, 2) == 0) p = {Snap(p.x), Snap(p.y)};
        return p;
    }
    uint32_t RandomMask() {
        // 5 and 12 each select two of the four layers in use, and 0 has to match nothing.
        const uint32_t masks[] = {ALL, 1u, 2u, 5u, 12u, 0u};
        return masks[Pick(0, 5)];
    }

    // A fixed seed makes a failure repeatable with the same standard library. The distributions
    // may give other numbers under another one, so no exact results are written into the test.
    std::mt19937 rng{20240611u};
    ColliderTree tree;
    ColliderScan scan;
    // These three vectors run in parallel, and the index is also the user id. Removed entries keep
    // their place, because erasing one would shift the ids that follow.
    std::vector<Proxy> treeProxies;
    std::vector<Proxy> scanProxies;
    std::vector<Entry> entries;
};

TEST_F(ColliderCrossCheck, TreeAnswersLikeTheScanAfterInsertsMovesAndRemovals) {
    for (int32_t id = 0; id < 3000; ++id) {
        entries.push_back(RandomEntry(id));
        treeProxies.push_back(tree.Insert(entries.back()));
        scanProxies.push_back(scan.Insert(entries.back()));
    }
    // Small moves (inside the fat box), big moves, flag changes, removals, re-inserts.
    for (int k = 0; k < 600; ++k) {
        const size_t i = static_cast<size_t>(Pick(0, static_cast<int>(entries.size()) - 1));
        // An earlier round may have removed this entry; its turn is skipped, so the removed entry
        // does not come back through an update.
        if (!tree.Contains(treeProxies[i])) continue;
        Entry e = entries[i];
        switch (k % 4) {
            case 0: {
                const Vector2 d{Uniform(-0.08f, 0.08f), Uniform(-0.08f, 0.08f)};
                e.bounds = {e.bounds.min + d, e.bounds.max + d};
                break;
            }
            // Draws a completely new box but keeps the id, so the position in entries still equals
            // the user id.
            case 1: e = RandomEntry(e.userId); break;
            case 2: e.enabled = !e.enabled; e.z = Uniform(0, 1); break;
            case 3:
                tree.Remove(treeProxies[i]);
                scan.Remove(scanProxies[i]);
                // Continues the outer loop and not just the switch, so the update below is not
                // applied to handles that were removed a moment ago.
                continue;
        }
        entries[i] = e;
        tree.Update(treeProxies[i], e);
        scan.Update(scanProxies[i], e);
    }
    // Inserted after the removals, so freed slots can be used again, with ids carrying on from
    // 3000 to keep the index and the id equal.
    for (int32_t id = 3000; id < 3200; ++id) {
        entries.push_back(RandomEntry(id));
        treeProxies.push_back(tree.Insert(entries.back()));
        scanProxies.push_back(scan.Insert(entries.back()));
    }
    ASSERT_EQ(tree.Size(), scan.Size());
    // 3200 entries were inserted in total, so a smaller size proves that removals really took
    // place.
    ASSERT_LT(tree.Size(), 3200u);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Both indexes have to agree on which handles are stale, and a live handle has to lead to
        // its own entry after all the changes.
        ASSERT_EQ(tree.Contains(treeProxies[i]), scan.Contains(scanProxies[i]));
        if (tree.Contains(treeProxies[i])) {
            EXPECT_EQ(tree.Get(treeProxies[i]).userId, entries[i].userId);
        }
    }

    size_t pointHits = 0;
    // Reused for all point queries, so results left from the previous query would show up as wrong
    // hits.
    std::vector<Hit> a, b;
    for (int q = 0; q < 1500; ++q) {
        const Vector2 p = RandomPoint();
        const uint32_t mask = RandomMask();
        tree.QueryPoint(p, mask, a);
        scan.QueryPoint(p, mask, b);
        ExpectSameHits(a, b, "point " + std::to_string(q));
        pointHits += a.size();
    }

    size_t overlapHits = 0, truncated = 0;
    const int capacities[] = {0, 1, 2, 5, BIG};
    for (int q = 0; q < 1500; ++q) {
        const Vector2 c = RandomPoint();
        const Vector2 size{Uniform(0, 4), Uniform(0, 4)};
        // Half the boxes are centred on the point, and half grow from it with a snapped size. A
        // size below 0.5 snaps to 0, so boxes with no width or height are covered as well.
        const Rect box = Pick(0, 1) ? Rect::FromCenter(c, size) : Rect{c, c + Vector2{Snap(size.x), Snap(size.y)}};
        const uint32_t mask = RandomMask();
        // -1 excludes nothing, since ids start at 0. The rest of the range includes removed ids,
        // which have to be harmless.
        const int32_t exclude = Pick(-1, 3199);
        const int capacity = capacities[Pick(0, 4)];
        const std::vector<Hit> t = Overlap(tree, box, mask, exclude, capacity);
        ExpectSameHits(t, Overlap(scan, box, mask, exclude, capacity), "overlap " + std::to_string(q));
        // A small buffer holds exactly the nearest of the full answer.
        const std::vector<Hit> all = Overlap(tree, box, mask, exclude, BIG);
        // Has to hold before the next line, which builds an iterator t.size() elements into the
        // full answer.
        ASSERT_LE(t.size(), all.size());
        ExpectSameHits(t, std::vector<Hit>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(t.size())),
                       "overlap prefix " + std::to_string(q));
        if (t.size() < all.size()) ++truncated;
        overlapHits += t.size();
    }

    size_t rayHits = 0, limited = 0;
    const int rayCapacities[] = {0, 1, 3, 10, BIG};
    for (int q = 0; q < 1500; ++q) {
        const Vector2 origin = RandomPoint();
        Vector2 dir;
        // Covers rays parallel to an axis, where one component is exactly zero, and a ray with no
        // direction at all. Two of the five draws reach the default and give a general slope of
        // any length.
        switch (Pick(0, 4)) {
            case 0: dir = {0, -1}; break;
            case 1: dir = {Uniform(-3, 3), 0}; break;
            case 2: dir = {0, 0}; break;
            default: dir = {Uniform(-1, 1), Uniform(-1, 1)}; break;
        }
        // About one ray in ten has no length, which has to answer like a point at the origin.
        const float distance = Pick(0, 9) == 0 ? 0.0f : Uniform(0.1f, 70);
        const uint32_t mask = RandomMask();
        const int capacity = rayCapacities[Pick(0, 4)];
        const std::vector<Hit> t = Ray(tree, origin, dir, distance, mask, capacity);
        ExpectSameHits(t, Ray(scan, origin, dir, distance, mask, capacity), "ray " + std::to_string(q));
        const std::vector<Hit> all = Ray(scan, origin, dir, distance, mask, BIG);
        for (size_t i = 1; i < all.size(); ++i) {
            // Neighbours have to be strictly ordered, so equal distances are settled by the id and
            // no box is reported twice.
            ASSERT_TRUE(ColliderTree::RayOrder(all[i - 1], all[i])) << "ray order " << q;
        }
        if (t.size() < all.size()) ++limited;
        rayHits += t.size();
    }

    // The random room must really exercise crowds and limits.
    EXPECT_GT(pointHits, 1500u);
    EXPECT_GT(overlapHits, 1500u);
    EXPECT_GT(truncated, 200u);
    EXPECT_GT(rayHits, 1500u);
    EXPECT_GT(limited, 200u);
}

}  // namespace
}  // namespace engine
