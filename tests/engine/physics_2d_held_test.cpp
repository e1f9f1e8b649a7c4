// A held object moves every frame and asks what it overlaps; its own entry in the index waits
// for a query that can see it. These tests hold every query to what the colliders' boxes say
// at the moment of asking.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/physics_2d.h"

namespace engine {
namespace {

// Sets up twelve shelves at depths 0 to 3 and one held box at depth -5. Being nearer than every
// shelf, the held box must win any point query that falls inside it.
class HeldColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A row of shelves along x at alternating depths, and the held object off to the side.
        for (int i = 0; i < 12; ++i)
            shelves.push_back(Box({1.5f * static_cast<float>(i), (i % 3) * 0.6f, static_cast<float>(i % 4)}, {1.2f, 1.0f}));
        // Far from the shelves, which lie between x = 0 and 16.5, so it overlaps nothing until a
        // test moves it.
        held = Box({-20, -20, -5}, {1, 1});
    }

    BoxCollider* Box(Vector3 position, Vector2 size) {
        Node* node = engine.CreateNode("box");
        node->SetPosition(position);
        BoxCollider* box = node->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // What `subject` overlaps, by brute force over every other collider's current box.
    std::vector<BoxCollider*> Expected(const BoxCollider& subject) const {
        // Looks only at the shelves and the held box, and does not check whether they are enabled.
        // A test that disables a collider therefore states its expectation directly.
        std::vector<BoxCollider*> out;
        const Rect box = subject.Bounds();
        for (BoxCollider* other : All())
            if (other != &subject && other->Bounds().Overlaps(box)) out.push_back(other);
        // The vectors are compared element by element, so this must be the order the engine
        // reports: depth first, then instance id for equal depths.
        std::sort(out.begin(), out.end(), [](BoxCollider* a, BoxCollider* b) {
            if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
            return a->GetInstanceID() < b->GetInstanceID();
        });
        return out;
    }

    std::vector<BoxCollider*> Overlap(const BoxCollider& subject) {
        // With room for 32 and at most 14 boxes in a scene, the capacity never cuts an answer
        // short.
        BoxCollider* buffer[32] = {};
        const int count = physics.Overlap(subject, Physics2D::ALL_LAYERS, buffer, 32);
        return {buffer, buffer + count};
    }

    std::vector<BoxCollider*> All() const {
        std::vector<BoxCollider*> all = shelves;
        all.push_back(held);
        return all;
    }

    // The engine has to be declared before the reference to its physics, since members are
    // initialised in this order.
    Engine engine;
    Physics2D& physics = engine.Physics();
    std::vector<BoxCollider*> shelves;
    BoxCollider* held = nullptr;
};

// The held object sweeps along the shelves, asking each frame; every few frames another
// query runs in between, which must see the held object where it is now.
TEST_F(HeldColliderTest, EveryQueryAnswersForTheBoxesAsTheyAreNow) {
    for (int frame = 0; frame < 120; ++frame) {
        // Goes from -1 to 18.04 in steps of 0.16, past the last shelf's right edge at 17.1, while
        // y swings between about -0.2 and 1.4. The box thus enters and leaves overlaps from
        // different sides.
        const float x = -1.0f + 0.16f * static_cast<float>(frame);
        const float y = 0.6f + 0.8f * std::sin(0.3f * static_cast<float>(frame));
        held->GetNode()->SetPosition({x, y, -5});
        ASSERT_EQ(Overlap(*held), Expected(*held)) << "frame " << frame;

        switch (frame % 4) {
            case 1: {
                const Vector2 centre = held->Bounds().Center();
                ASSERT_EQ(physics.OverlapPoint(centre), held) << "frame " << frame << ": it is nearest where it is";
                break;
            }
            case 2: {
                // Successive turns take the next shelf: frame 2 gives 0, frame 6 gives 1, and
                // frame 50 wraps round to 0. Asking from a shelf needs the held box's entry to be
                // current.
                BoxCollider* shelf = shelves[static_cast<size_t>(frame / 4) % shelves.size()];
                ASSERT_EQ(Overlap(*shelf), Expected(*shelf)) << "frame " << frame << ": a shelf sees the held box";
                break;
            }
            case 3: {
                // Shelves are 1.2 wide and 1.5 apart, so a vertical ray crosses at most one of
                // them besides the held box, and four slots are enough.
                RaycastHit hits[4];
                const Vector2 above{held->Bounds().Center().x, 10};
                ASSERT_GE(physics.Raycast(above, {0, -1}, 20, Physics2D::ALL_LAYERS, hits, 4), 1);
                const bool hitHeld = std::any_of(hits, hits + 4, [&](const RaycastHit& h) { return h.collider == held; });
                ASSERT_TRUE(hitHeld) << "frame " << frame << ": a ray down through it meets it";
                break;
            }
            default: break;
        }
    }
}

TEST_F(HeldColliderTest, ItsOwnQueriesLeaveItPendingAndTheNextOtherQueryFitsIt) {
    held->GetNode()->SetPosition({3, 0.5f, -5});
    // The boxes made in SetUp are still waiting too. This query fits the others and leaves the
    // held one, whose current bounds it uses without needing its entry in the index.
    EXPECT_EQ(Overlap(*held), Expected(*held));
    EXPECT_EQ(physics.PendingRefitCount(), 1u) << "only the held object waits";
    held->GetNode()->SetPosition({4.5f, 0.5f, -5});
    EXPECT_EQ(Overlap(*held), Expected(*held));
    EXPECT_EQ(physics.PendingRefitCount(), 1u) << "moved again, still marked once";

    // A query from elsewhere relies on the index, so it has to fit the waiting entry first, which
    // brings the count to 0.
    EXPECT_EQ(physics.OverlapPoint({4.5f, 0.5f}), held);
    EXPECT_EQ(physics.PendingRefitCount(), 0u);
    EXPECT_EQ(Overlap(*held), Expected(*held)) << "fitted or not, the same answer";
}

TEST_F(HeldColliderTest, AHeldObjectMovedOutOfBoundsOverlapsNothingWithAWarningAndComesBack) {
    MemoryLogSink lines(engine.GetLog());
    held->GetNode()->SetPosition({3, 0.5f, -5});
    // At x = 3 the box meets the shelf spanning y 0.7 to 1.7. Without this overlap to begin with,
    // the empty answers below would prove nothing.
    ASSERT_FALSE(Overlap(*held).empty());
    // The first position breaks the box itself. The second leaves x and y sound and breaks only
    // the depth, which must also exclude it, because NaN cannot be put in order.
    for (Vector3 bad : {Vector3{INFINITY, 0, -5}, Vector3{3, 0.5f, NAN}}) {
        held->GetNode()->SetPosition(bad);
        EXPECT_TRUE(Overlap(*held).empty());
        EXPECT_NE(physics.OverlapPoint({3, 0.5f}), held) << "left out of the other queries too";
        held->GetNode()->SetPosition({3, 0.5f, -5});
        EXPECT_EQ(Overlap(*held), Expected(*held));
        EXPECT_EQ(physics.OverlapPoint({3, 0.5f}), held);
        EXPECT_TRUE(lines.Contains("not finite"));
    }
}

TEST_F(HeldColliderTest, AFreshlyMadeOrReenabledHeldObjectOverlapsAtOnce) {
    // Queried before any other query could have fitted it, so its first overlap must work from a
    // collider that is still new to the index.
    BoxCollider* fresh = Box({1.5f, 0.6f, -5}, {1, 1});
    EXPECT_EQ(Overlap(*fresh), Expected(*fresh));
    EXPECT_EQ(physics.OverlapPoint({1.5f, 0.6f}), fresh) << "and the other queries see it";

    held->GetNode()->SetPosition({6, 0, -5});
    EXPECT_EQ(Overlap(*held), Expected(*held));
    held->SetEnabled(false);
    EXPECT_TRUE(Overlap(*held).empty());
    // Moved while switched off. Its old box ended at x = 6.5, so finding it at 7.5 shows that
    // enabling takes the present position and not the one it was disabled at.
    held->GetNode()->SetPosition({7.5f, 0, -5});
    held->SetEnabled(true);
    EXPECT_EQ(Overlap(*held), Expected(*held));
    EXPECT_EQ(physics.OverlapPoint({7.5f, 0}), held);
}

}  // namespace
}  // namespace engine
