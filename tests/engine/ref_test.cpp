#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/ref.h"
#include "tests/engine/test_engine.h"

namespace engine {
namespace {

using testing::TaskHost;

static_assert(std::is_trivially_copyable_v<Ref<Node>>, "a reference is copied by value, freely");
static_assert(sizeof(Ref<Node>) <= 2 * sizeof(void*), "a reference stays as small as a pointer and an id");

TEST(Ref, AnUnsetReferenceIsNoneWithIdZero) {
    for (const Ref<Node>& ref : {Ref<Node>(), Ref<Node>(nullptr), Ref<Node>(static_cast<Node*>(nullptr))}) {
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_FALSE(ref);
        EXPECT_EQ(ref.Id(), 0);
        EXPECT_TRUE(ref == nullptr);
    }
}

TEST(Ref, ResetForgetsTheObjectAndItsId) {
    Engine engine;
    Node* node = engine.CreateNode("Cup");
    Ref<Node> ref(node);
    ref.Reset();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(ref.Id(), 0);
    EXPECT_EQ(Ref<Node>(node).Get(), node) << "the object itself lives on";
}

// The freed slot is the next one taken, and the allocator tends to hand the new node the old
// node's memory, so neither the slot nor the pointer alone may decide that a reference lives.
TEST(Ref, ADestroyedObjectStaysNoneWhenItsSlotAndMemoryAreReused) {
    Engine engine;
    Node* cup = engine.CreateNode("Cup");
    Ref<Node> ref(cup);
    Ref<Node> copy = ref;
    const InstanceId id = cup->GetInstanceID();
    engine.DestroyImmediate(cup);

    std::vector<Ref<Node>> successors;
    for (int i = 0; i < 8; ++i) successors.emplace_back(engine.CreateNode("Glass"));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(ref.Id(), id) << "the id is kept after the object is gone";
    for (const Ref<Node>& successor : successors) {
        ASSERT_NE(successor.Get(), nullptr);
        EXPECT_NE(successor.Id(), id) << "ids are never reused";
        EXPECT_FALSE(successor == ref);
    }
}

TEST(Ref, DestroyingANodeLetsGoOfItsComponentsAndChildren) {
    Engine engine;
    Node* shelf = engine.CreateNode("Shelf");
    Node* cup = engine.CreateNode("Cup", shelf);
    Ref<TaskHost> host(cup->AddComponent<TaskHost>());
    Ref<Node> cupRef(cup);
    Ref<Node> keep(engine.CreateNode("Table"));
    engine.Destroy(shelf);
    EXPECT_TRUE(host && cupRef) << "destruction waits for the end of the frame";
    engine.Step(0.02f);
    EXPECT_FALSE(host);
    EXPECT_FALSE(cupRef);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(host == Ref<TaskHost>()) << "two references that read none are equal";
}

// Game classes may hide GetInstanceID behind a key of their own (a room entity answers with
// its collider's id); a reference still follows the object itself.
class KeyedComponent : public Component {
public:
    explicit KeyedComponent(Node& node) : Component(node) {}
    int32_t GetInstanceID() const { return 0; }
};

TEST(Ref, AReferenceFollowsTheObjectEvenWhenItsClassHidesTheInstanceId) {
    Engine engine;
    Node* node = engine.CreateNode("Desk");
    auto* keyed = node->AddComponent<KeyedComponent>();
    Ref<KeyedComponent> ref(keyed);
    EXPECT_EQ(ref.Get(), keyed);
    EXPECT_EQ(ref.Id(), keyed->Object::GetInstanceID());
    engine.DestroyImmediate(keyed);
    EXPECT_FALSE(ref);
}

// Random churn over one engine: after every frame each reference reads exactly as the model
// says, Find agrees with it, and the live count is back where it started once all is gone.
TEST(Ref, ManyObjectsMadeAndDestroyedReadAsTheModelSays) {
    const size_t liveBefore = Object::LiveCount();
    {
        Engine engine;
        const size_t liveWithEngine = Object::LiveCount();
        struct Entry {
            Ref<Node> node;
            Ref<TaskHost> component;
            InstanceId nodeId;
            bool alive;
        };
        std::vector<Entry> entries;
        std::mt19937 random(20240611u);
        size_t alive = 0;
        for (int frame = 0; frame < 60; ++frame) {
            for (int k = 0; k < 40; ++k) {
                if (alive > 0 && random() % 3 == 0) {
                    Entry& victim = entries[random() % entries.size()];
                    if (!victim.alive) continue;
                    // Either at the end of the frame or at once: both must clear the references.
                    if (random() % 2)
                        engine.Destroy(victim.node.Get());
                    else
                        engine.DestroyImmediate(victim.node.Get());
                    victim.alive = false;
                    --alive;
                } else {
                    Node* node = engine.CreateNode("Prop");
                    entries.push_back({Ref<Node>(node), Ref<TaskHost>(node->AddComponent<TaskHost>()),
                                       node->GetInstanceID(), true});
                    ++alive;
                }
            }
            engine.Step(0.02f);
            for (const Entry& e : entries) {
                ASSERT_EQ(e.node.Get() != nullptr, e.alive) << "node " << e.nodeId << " in frame " << frame;
                ASSERT_EQ(e.component.Get() != nullptr, e.alive) << "component of node " << e.nodeId;
                ASSERT_EQ(e.node.Id(), e.nodeId);
                ASSERT_EQ(Object::Find(e.nodeId), e.alive ? static_cast<Object*>(e.node.Get()) : nullptr);
            }
            ASSERT_EQ(Object::LiveCount(), liveWithEngine + 2 * alive) << "frame " << frame;
        }
        std::set<InstanceId> ids;
        for (const Entry& e : entries) ids.insert(e.nodeId);
        EXPECT_EQ(ids.size(), entries.size()) << "every object got an id of its own";
    }
    EXPECT_EQ(Object::LiveCount(), liveBefore);
}

// Find looks objects up by id over thousands of ids, through waves that make and then
// destroy all of them, so that whole stretches of ids die while others live on.
TEST(Ref, FindAnswersForEveryIdThroughWavesOfObjects) {
    Engine engine;
    Ref<Node> survivor(engine.CreateNode("Survivor"));
    std::vector<InstanceId> gone;
    for (int wave = 0; wave < 3; ++wave) {
        std::vector<Node*> nodes;
        for (int i = 0; i < 2500; ++i) nodes.push_back(engine.CreateNode("Prop"));
        for (Node* node : nodes) ASSERT_EQ(Object::Find(node->GetInstanceID()), node);
        for (InstanceId id : gone) ASSERT_EQ(Object::Find(id), nullptr) << "id " << id << " in wave " << wave;
        for (Node* node : nodes) {
            gone.push_back(node->GetInstanceID());
            engine.Destroy(node);
        }
        engine.Step(0.02f);
    }
    for (InstanceId id : gone) ASSERT_EQ(Object::Find(id), nullptr) << "id " << id;
    EXPECT_EQ(Object::Find(survivor.Id()), survivor.Get());
    for (InstanceId id : {0, -1, gone.back() + 1000000}) EXPECT_EQ(Object::Find(id), nullptr) << "id " << id;
}

// Engines share one table of live objects, so a slot freed by one engine may be taken by
// another; a reference into either must still read true.
TEST(Ref, ReferencesIntoTwoEnginesAtOnceStayApart) {
    auto first = std::make_unique<Engine>();
    Engine second;
    Node* a = first->CreateNode("A");
    Ref<Node> refA(a);
    Ref<Node> refB(second.CreateNode("B"));

    first->DestroyImmediate(a);
    Ref<Node> refC(second.CreateNode("C"));  // takes the slot A left
    EXPECT_FALSE(refA);
    EXPECT_EQ(refB->Name(), "B");
    EXPECT_EQ(refC->Name(), "C");
    EXPECT_EQ(&refC->GetEngine(), &second);

    Ref<Node> refD(first->CreateNode("D"));
    first.reset();
    EXPECT_FALSE(refD) << "an engine's teardown clears the references into it";
    EXPECT_TRUE(refB && refC) << "and leaves the other engine's alone";
}

}  // namespace
}  // namespace engine
