/*
 * Checks the engine's set of running components of one kind: who is in it, in what order, and when
 * it changes. The test components name their set through a key, one helper reads the set back as
 * node names, and an observer logs joins and leaves. Leaving takes effect at once, while
 * destruction and the closing of empty slots wait for the end of a step. The last test covers a
 * separate matter, the reports a node gives when it or an ancestor moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/node.h"
#include "platform/engine/core/running_set.h"
#include "platform/engine/engine.h"

namespace engine {
namespace {

class Member : public Component {
public:
    using Component::Component;

protected:
    // The key names Member itself, not the object's own class, so a subclass that does not
    // override this is found through Running<Member>() too.
    RunningSetKey JoinsRunningSet() const override { return RunningSetKeyOf<Member>(); }
    // Members ask for no updates, yet the tests expect them in the set, so joining does not depend
    // on having an Update.
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

// A subclass joins the set its base names.
class LoudMember : public Member {
public:
    using Member::Member;
};

class Outsider : public Component {
public:
    using Component::Component;
};

// Each pointer is used without a null check, so this relies on AppendTo leaving out the empty
// slots that Members() may show during a frame.
std::vector<std::string> Names(Engine& engine) {
    std::vector<Member*> members;
    engine.Running<Member>().AppendTo(members);
    std::vector<std::string> names;
    for (Member* m : members) names.push_back(m->GetNode()->Name());
    return names;
}

using Names_ = std::vector<std::string>;

class Recorder final : public RunningSetObserver {
public:
    // Joins and leaves share one list, so their order relative to each other can be compared as
    // well.
    std::vector<std::string> calls;
    void OnJoin(Component& c) override { calls.push_back("join " + c.GetNode()->Name()); }
    void OnLeave(Component& c) override { calls.push_back("leave " + c.GetNode()->Name()); }
};

TEST(RunningSet, MembersAreTheRunningComponentsOfTheKindInTheOrderTheyJoined) {
    Engine engine;
    Node* a = engine.CreateNode("a");
    Node* b = engine.CreateNode("b");
    Node* c = engine.CreateNode("c");
    Member* ma = a->AddComponent<Member>();
    b->AddComponent<LoudMember>();
    // Node c carries a component outside the set beside a member, and its name must still come up
    // once.
    c->AddComponent<Outsider>();
    Member* mc = c->AddComponent<Member>();
    EXPECT_EQ((Names_{"a", "b", "c"}), Names(engine));

    ma->SetEnabled(false);
    EXPECT_EQ((Names_{"b", "c"}), Names(engine)) << "a disabled component leaves at once";
    EXPECT_EQ(2u, engine.Running<Member>().Count());
    ma->SetEnabled(true);
    EXPECT_EQ((Names_{"b", "c", "a"}), Names(engine)) << "one that comes back joins at the end";

    b->SetActive(false);
    EXPECT_EQ((Names_{"c", "a"}), Names(engine)) << "an inactive node's components leave";
    engine.Destroy(mc);
    EXPECT_EQ((Names_{"c", "a"}), Names(engine)) << "destruction waits for the end of the frame";
    engine.Step(0.02f);
    EXPECT_EQ((Names_{"a"}), Names(engine));
    // There were four joins by now, a, b, c and a again, and three of them have left. Members()
    // shows the slots themselves, so its size drops to 1 once the empty ones are removed.
    EXPECT_EQ(1u, engine.Running<Member>().Members().size()) << "the holes are closed at the end of the frame";
    b->SetActive(true);
    EXPECT_EQ((Names_{"a", "b"}), Names(engine));
}

// Components on a detached tree are not running, so the count stays 0 until the engine takes
// ownership of the tree.
TEST(RunningSet, ADetachedTreeJoinsWhenItIsAdopted) {
    Engine engine;
    auto detached = engine.CreateDetachedNode("tree");
    detached->AddComponent<Member>();
    EXPECT_EQ(0u, engine.Running<Member>().Count());
    engine.Adopt(std::move(detached));
    EXPECT_EQ((Names_{"tree"}), Names(engine));
}

TEST(RunningSet, ObserversHearEachJoinAndLeaveOnceAndAWalkSurvivesMembersLeaving) {
    Engine engine;
    Recorder recorder;
    engine.Running<Member>().AddObserver(&recorder);
    engine.Running<Member>().AddObserver(&recorder);  // a second add is ignored
    Node* a = engine.CreateNode("a");
    Node* b = engine.CreateNode("b");
    a->AddComponent<Member>();
    Member* mb = b->AddComponent<Member>();
    a->AddComponent<Outsider>();

    // Leaving during a walk leaves a null in place: the walk goes on over the same slots.
    size_t seen = 0;
    // The first slot holds a's member, and disabling mb empties the second slot under the walk.
    // The null check skips it, so seen ends at 1. The slots must not shift or shrink here, since
    // the loop holds iterators into them.
    for (Component* m : engine.Running<Member>().Members()) {
        if (!m) continue;
        ++seen;
        mb->SetEnabled(false);
    }
    EXPECT_EQ(1u, seen);
    engine.Destroy(a);
    engine.Step(0.02f);
    // Taken off before mb comes back, so no second "join b" is logged. The recorder is declared
    // after the engine and so is destroyed first; the engine must not keep a pointer to it.
    engine.Running<Member>().RemoveObserver(&recorder);
    mb->SetEnabled(true);
    EXPECT_EQ((Names_{"join a", "join b", "leave b", "leave a"}), recorder.calls);
}

TEST(RunningSet, ANodeWithMoveWatchersReportsItsOwnAndItsAncestorsMoves) {
    Engine engine;
    Node* parent = engine.CreateNode("parent");
    Node* watched = engine.CreateNode("watched", parent);
    Node* other = engine.CreateNode("other", parent);
    // Physics holds the hook in a full engine; a test takes it over and gives it back.
    std::vector<std::string> moved;
    // The lambda captures nothing and gets the list back as a void pointer, so the cast must match
    // the type of the address passed beside it.
    engine.SetNodeMovedHook([](void* out, Node& node) { static_cast<std::vector<std::string>*>(out)->push_back(node.Name()); },
                            &moved);
    watched->AddMoveWatcher();
    // The parent's move is reported under the watched child's name, and the layer change gives the
    // second entry. The sibling has no watcher, and the scale change comes after the watcher is
    // removed, so neither adds one.
    parent->SetLocalPosition({1.0f, 0.0f, 0.0f});
    watched->SetLayer(8);
    other->SetLocalRotation(30.0f);
    watched->RemoveMoveWatcher();
    watched->SetLocalScale({2.0f, 2.0f, 1.0f});
    EXPECT_EQ((Names_{"watched", "watched"}), moved);
}

}  // namespace
}  // namespace engine
