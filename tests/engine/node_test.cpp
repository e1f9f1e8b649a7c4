/*
 * Checks the node tree through small scenes, each built on an Engine of its own, so no nodes or
 * scenes carry over between cases. A test builds a tree with CreateNode, changes it, and reads the
 * result back through the nodes or through Ref handles, which can still be asked once the node is
 * gone. Destroy takes effect only when Step ends the frame, so those tests must step before
 * expecting a node to be dead, while UnloadScene acts without a step. Wake-up order is observed by
 * components that write to a shared journal, which has to outlive the engine.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene.h"
#include "tests/engine/test_engine.h"
#include "tests/engine/expect_geometry.h"

namespace engine {
namespace {

using testing::ExpectNear;

// The handle keeps the id after the node is gone, so a dead reference still differs from one that
// was never set. The lookup by id must fail at that point as well.
TEST(Node, WeakReferenceReadsNoneOnlyAfterDeferredDestruction) {
    Engine engine;
    Node* node = engine.CreateNode("Cup");
    Ref<Node> ref(node);
    InstanceId id = node->GetInstanceID();
    EXPECT_NE(id, 0);
    engine.Destroy(node);
    EXPECT_EQ(ref.Get(), node) << "destruction waits for the end of the frame";
    engine.Step(0.02f);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Id(), id);
    EXPECT_EQ(Object::Find(id), nullptr);
}

TEST(Node, DestroyingAParentTakesItsChildrenAndSkipsQueuedDescendants) {
    Engine engine;
    Node* parent = engine.CreateNode("Shelf");
    Node* child = engine.CreateNode("Cup", parent);
    Ref<Node> childRef(child);
    // The parent is queued first, so the child's own request arrives when it is already covered.
    // One step then has to free both, and the root count of 0 shows that the child was not left
    // behind as a root.
    engine.Destroy(parent);
    engine.Destroy(child);  // already going with its parent; must not be freed twice
    engine.Step(0.02f);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.ActiveScene().RootCount(), 0u);
}

TEST(Node, InstanceIdsAreUniqueAcrossNodesAndComponents) {
    Engine engine;
    Node* a = engine.CreateNode("A");
    Node* b = engine.CreateNode("B");
    auto* ca = a->AddComponent<testing::TaskHost>();
    // A set drops duplicates, so an id shared between a node and a component would leave fewer
    // than three entries.
    std::set<InstanceId> ids{a->GetInstanceID(), b->GetInstanceID(), ca->GetInstanceID()};
    EXPECT_EQ(ids.size(), 3u);
}

TEST(Node, ChildrenKeepSiblingOrder) {
    Engine engine;
    Node* room = engine.CreateNode("Room");
    Node* a = engine.CreateNode("A", room);
    Node* b = engine.CreateNode("B", room);
    Node* c = engine.CreateNode("C", room);
    ASSERT_EQ(room->ChildCount(), 3u);
    EXPECT_EQ(room->Child(0), a);
    EXPECT_EQ(b->SiblingIndex(), 1);
    // Moving C from index 2 to 0 shifts the others up by one without swapping them: A, B, C
    // becomes C, A, B.
    c->SetSiblingIndex(0);
    EXPECT_EQ(room->Child(0), c);
    EXPECT_EQ(room->Child(1), a);
    EXPECT_EQ(room->Child(2), b);
}

TEST(Node, WorldTransformComposesPositionRotationAndScale) {
    Engine engine;
    Node* parent = engine.CreateNode("Parent");
    parent->SetLocalPosition({10, 5, 2});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    Node* child = engine.CreateNode("Child", parent);
    child->SetLocalPosition({1, 0, 3});
    // (1, 0) scaled by 2 is (2, 0), turned 90 degrees is (0, 2), moved by (10, 5).
    ExpectNear(child->Position(), {10, 7, 5});
    EXPECT_NEAR(child->Rotation(), 90, 1e-4f);
    ExpectNear(child->LossyScale(), {2, 2, 1});
    ExpectNear(parent->InverseTransformPoint(child->Position()), {1, 0, 3});

    // The world position is undone in reverse order: (12, 5, 0) less (10, 5, 2) is (2, 0, -2),
    // turned back 90 degrees is (0, -2, -2), divided by the scale (2, 2, 1) is (0, -1, -2).
    child->SetPosition({12, 5, 0});
    ExpectNear(child->LocalPosition(), {0, -1, -2});
    // Only the parent is written. The child's local (0, -1, -2) scales to (0, -2, -2) and turns to
    // (2, 0, -2), so a world position remembered from before the move would fail here.
    parent->SetLocalPosition({0, 0, 0});
    ExpectNear(child->Position(), {2, 0, -2});  // the child follows its parent
}

TEST(Node, ReparentingKeepsTheWorldTransform) {
    Engine engine;
    Node* a = engine.CreateNode("A");
    a->SetLocalPosition({3, 4, 1});
    // The uneven scale and the two different rotations make the order of the steps matter: scaling
    // after turning would give another world position.
    a->SetLocalScale({2, 0.5f, 1});
    a->SetLocalRotation(30);
    Node* b = engine.CreateNode("B");
    b->SetLocalPosition({-2, 1, 7});
    b->SetLocalRotation(-45);
    Node* item = engine.CreateNode("Item", a);
    item->SetLocalPosition({1, 1, 1});
    // Taken before any reparenting, as the value that the moves must preserve: (1, 1) scales to
    // (2, 0.5), turns 30 degrees to about (1.48, 1.43), and lands near (4.48, 5.43) with z 2.
    Vector3 world = item->Position();
    float rotation = item->Rotation();

    // The world rotation is 30 degrees and b is turned by -45, so the local rotation has to become
    // 75 for the item to stay as it was.
    item->SetParent(b);
    EXPECT_EQ(item->Parent(), b);
    ExpectNear(item->Position(), world);
    EXPECT_NEAR(item->Rotation(), rotation, 1e-4f);

    item->SetParent(nullptr);
    EXPECT_EQ(item->Parent(), nullptr);
    ExpectNear(item->Position(), world);
    EXPECT_EQ(engine.ActiveScene().FindRoot("Item"), item);

    // As a root the item's local position equalled its world position, so those same numbers are
    // now read relative to a, and the item moves in the world.
    item->SetParent(a, false);
    ExpectNear(item->LocalPosition(), world);  // without keepWorld the local values stay
}

TEST(Node, ReparentingUnderItsOwnDescendantIsRefused) {
    Engine engine;
    MemoryLogSink log(engine.GetLog());
    Node* a = engine.CreateNode("A");
    Node* b = engine.CreateNode("B", a);
    // Accepting this would make a and b each other's parent, a loop that no walk up the tree could
    // leave. The refusal must leave both links as they were and say so in the log.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_TRUE(log.Contains("own ancestor"));
}

TEST(Node, ActiveInHierarchyFollowsAncestors) {
    Engine engine;
    Node* room = engine.CreateNode("Room");
    Node* shelf = engine.CreateNode("Shelf", room);
    Node* cup = engine.CreateNode("Cup", shelf);
    EXPECT_TRUE(cup->ActiveInHierarchy());
    // Switching off an ancestor leaves the cup's own flag alone; only the combined state changes.
    // That is why the later switch-on can restore the shelf while the cup, switched off itself,
    // stays inactive.
    room->SetActive(false);
    EXPECT_TRUE(cup->ActiveSelf());
    EXPECT_FALSE(cup->ActiveInHierarchy());
    cup->SetActive(false);
    room->SetActive(true);
    EXPECT_TRUE(shelf->ActiveInHierarchy());
    EXPECT_FALSE(cup->ActiveInHierarchy());
}

TEST(Node, DetachedTreesRunNothingUntilAdopted) {
    // Declared before the engine so that it is destroyed after it: the components keep a pointer
    // to this vector.
    std::vector<std::string> journal;
    Engine engine;
    // The caller owns a detached tree through the smart pointer, and root.get() only lends it as a
    // parent. Adopt takes the ownership over, so the returned pointer is the one to use
    // afterwards.
    auto root = engine.CreateDetachedNode("Room");
    Node* child = engine.CreateNode("Floor", root.get());
    root->AddComponent<testing::JournalComponent>(&journal);
    child->AddComponent<testing::JournalComponent>(&journal);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Node* placed = engine.Adopt(std::move(root));
    ASSERT_NE(placed, nullptr);
    // Each node finishes Awake and OnEnable before its child begins, so a child waking up can
    // count on a parent that is already enabled.
    EXPECT_EQ((std::vector<std::string>{"Room:Awake", "Room:OnEnable", "Floor:Awake", "Floor:OnEnable"}), journal);
}

TEST(Node, SearchesByNameAndPathIncludeInactiveChildren) {
    Engine engine;
    Node* body = engine.CreateNode("Body");
    Node* hands = engine.CreateNode("Hands", body);
    Node* left = engine.CreateNode("Left", hands);
    hands->SetActive(false);
    EXPECT_EQ(body->FindChild("Hands"), hands);
    EXPECT_EQ(body->FindChild("Left"), nullptr) << "FindChild looks at direct children only";
    EXPECT_EQ(body->FindPath("Hands/Left"), left);
    EXPECT_EQ(body->FindPath(""), body);
    EXPECT_EQ(body->FindPath("Hands/Right"), nullptr);
    // The node the path starts from is left out, which makes the result usable with FindPath on
    // that same node. With a null start the path begins at the root and includes its name.
    EXPECT_EQ(left->PathFrom(body), "Hands/Left");
    EXPECT_EQ(left->PathFrom(nullptr), "Body/Hands/Left");
}

TEST(Node, ComponentSearchesUpAndDownTheTree) {
    Engine engine;
    Node* room = engine.CreateNode("Room");
    Node* shelf = engine.CreateNode("Shelf", room);
    Node* cup = engine.CreateNode("Cup", shelf);
    auto* onRoom = room->AddComponent<testing::TaskHost>();
    auto* onCup = cup->AddComponent<testing::TaskHost>();
    // Both directions start at the node itself: the cup finds its own component before the room's,
    // while the shelf, having none, climbs to the room.
    EXPECT_EQ(cup->GetComponentInParent<testing::TaskHost>(), onCup);
    EXPECT_EQ(shelf->GetComponentInParent<testing::TaskHost>(), onRoom);
    EXPECT_EQ(room->GetComponentInChildren<testing::TaskHost>(), onRoom);
    EXPECT_EQ(shelf->GetComponentInChildren<testing::TaskHost>(), onCup);
    shelf->SetActive(false);
    // The shelf is the starting node and is itself inactive, yet the search still skips what lies
    // under it unless inactive nodes are asked for.
    EXPECT_EQ(shelf->GetComponentInChildren<testing::TaskHost>(), nullptr);
    EXPECT_EQ(shelf->GetComponentInChildren<testing::TaskHost>(true), onCup);
    std::vector<testing::TaskHost*> all;
    room->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST(Node, LayerTableHasTheFrameworkLayers) {
    Engine engine;
    EXPECT_EQ(engine.NameToLayer("Layer_8"), 8);
    EXPECT_EQ(engine.NameToLayer("Layer_9"), 9);
    EXPECT_EQ(engine.NameToLayer("Nope"), -1);
    // An unknown name resolves to -1, which is no valid shift count, so it must add no bit: the
    // mask is 256 + 512 = 768.
    EXPECT_EQ(engine.LayerMask({"Layer_8", "Layer_9", "Nope"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(engine.LayerToName(9), "Layer_9");
}

TEST(Node, PersistentNodesSurviveUnloadingTheirScreen) {
    Engine engine;
    Scene& screen = engine.CreateScene("Home", 0);
    Node* manager = engine.CreateNode("GameManager");
    Node* button = engine.CreateNode("Play");
    engine.DontDestroyOnLoad(manager);
    // Raw pointers cannot tell whether their node was freed, so the handles are taken before the
    // unload.
    Ref<Node> managerRef(manager), buttonRef(button);
    engine.UnloadScene(screen);
    EXPECT_TRUE(managerRef);
    EXPECT_FALSE(buttonRef);
    EXPECT_EQ(manager->GetScene(), &engine.PersistentScene());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Leaves its parent as soon as it wakes, as a node that makes itself persistent does.
class Leaver : public Component {
public:
    explicit Leaver(Node& node) : Component(node) {}

protected:
    // Runs while the parent's children are being woken. The list Leaver, Next, Last shrinks to
    // Next, Last, so a walk that simply went on to index 1 would land on Last and pass over Next.
    void Awake() override { GetNode()->SetParent(nullptr); }
};

TEST(Node, AChildLeavingItsParentWhileItWakesDoesNotMakeItsSiblingsMissTheirTurn) {
    // Children wake by two routes, adoption of a detached tree and activation of an inactive
    // parent, and the walk over the children has to survive the change in both.
    for (bool adopted : {false, true}) {
        SCOPED_TRACE(adopted ? "a detached tree adopted" : "an inactive parent switched on");
        std::vector<std::string> journal;  // outlives the engine, whose teardown writes to it
        Engine engine;
        std::unique_ptr<Node> detached = engine.CreateDetachedNode("Parent");
        Node* parent = detached.get();
        // The parent is adopted while still childless and then switched off, so the children added
        // below stay asleep until SetActive. In the other pass it is the detached state that keeps
        // them asleep.
        if (!adopted) {
            parent = engine.Adopt(std::move(detached));
            parent->SetActive(false);
        }
        Node* leaver = engine.CreateNode("Leaver", parent);
        leaver->AddComponent<Leaver>();
        engine.CreateNode("Next", parent)->AddComponent<testing::JournalComponent>(&journal);
        engine.CreateNode("Last", parent)->AddComponent<testing::JournalComponent>(&journal);
        if (adopted) {
            engine.Adopt(std::move(detached));
        } else {
            parent->SetActive(true);
        }

        EXPECT_EQ(leaver->Parent(), nullptr);
        EXPECT_EQ(parent->ChildCount(), 2u);
        EXPECT_EQ(journal, (std::vector<std::string>{"Next:Awake", "Next:OnEnable", "Last:Awake", "Last:OnEnable"}));
    }
}

}  // namespace
}  // namespace engine
