#include "platform/engine/input/event_system.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"

namespace engine {
namespace {

struct Call {
    std::string who;
    char kind;  // 'd'own, 'm'ove (drag), 'u'p
    int pointerId;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    InstanceId pressNode;

    bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.who << ':' << c.kind << c.pointerId << " at (" << c.position.x << ", " << c.position.y << ") delta ("
              << c.delta.x << ", " << c.delta.y << ")";
}

// Records every pointer call it gets into a log shared by the test.
class Recorder : public Component, public PointerHandler {
public:
    explicit Recorder(Node& node, std::vector<Call>* calls) : Component(node), calls_(calls) {}
    void OnPointerDown(const PointerEventData& d) override { Record('d', d); }
    void OnDrag(const PointerEventData& d) override { Record('m', d); }
    void OnPointerUp(const PointerEventData& d) override { Record('u', d); }

private:
    void Record(char kind, const PointerEventData& d) {
        calls_->push_back({GetNode()->Name(), kind, d.pointerId, d.position, d.delta, d.pressPosition, d.pressNode});
    }
    std::vector<Call>* calls_;
};

// A layer over the scene that covers one screen rectangle with one node.
class RectRaycaster : public PointerRaycaster {
public:
    RectRaycaster(Rect rect, Node* node) : rect_(rect), node_(node) {}
    Node* RaycastPointer(Vector2 screen) override {
        ++asked;
        return rect_.Contains(screen) ? node_ : nullptr;
    }
    int asked = 0;

private:
    Rect rect_;
    Node* node_;
};

// A 1920 x 1080 screen and a camera at (0, 0, -50) of size 5: 108 pixels per world unit,
// world (0, 0) at the screen's centre.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Node* cameraNode = engine.CreateNode("Main Camera");
        cameraNode->SetPosition({0, 0, -50});
        camera = cameraNode->AddComponent<Camera>();

        room = engine.CreateNode("room");
        room->AddComponent<BoxCollider>()->SetSize({40, 10});
        room->AddComponent<Recorder>(&calls);

        holder = Prop("holder", room, {3, 0, 2}, {4, 4}, true);
        cup = Prop("cup", holder, {3, 0, -1}, {1, 1}, false);  // no handler of its own
        toy = Prop("toy", room, {-3, 0, -2}, {1, 1}, true);
    }

    Node* Prop(const char* name, Node* parent, Vector3 position, Vector2 size, bool handler) {
        Node* node = engine.CreateNode(name, parent);
        node->SetPosition(position);
        node->AddComponent<BoxCollider>()->SetSize(size);
        if (handler) node->AddComponent<Recorder>(&calls);
        return node;
    }

    static Vector2 Screen(float worldX, float worldY) { return {960 + 108 * worldX, 540 + 108 * worldY}; }

    void Send(PointerEvent::Type type, int id, Vector2 screen) { engine.Events().Dispatch({type, id, screen}); }
    void Down(int id, Vector2 s) { Send(PointerEvent::Type::Down, id, s); }
    void Move(int id, Vector2 s) { Send(PointerEvent::Type::Move, id, s); }
    void Up(int id, Vector2 s) { Send(PointerEvent::Type::Up, id, s); }

    std::vector<std::string> Who() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.who + ":" + c.kind + std::to_string(c.pointerId));
        return out;
    }

    Engine engine;
    std::vector<Call> calls;
    Camera* camera = nullptr;
    Node* room = nullptr;
    Node* holder = nullptr;
    Node* cup = nullptr;
    Node* toy = nullptr;
};

TEST_F(EventSystemTest, TheNearestColliderWithAHandlerOnItsNodeOrAnAncestorTakesTheDown) {
    // Under the cup: cup (z -1, no handler, so its holder answers), holder (z 2), room (z 0).
    Down(0, Screen(3, 0));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (Call{"holder", 'd', 0, Screen(3, 0), {0, 0}, Screen(3, 0), holder->GetInstanceID()}));
    EXPECT_EQ(engine.Events().PressTarget(0), holder);

    Down(1, Screen(-3, 0));
    Down(2, Screen(6, 0));  // only the room's box
    Down(3, Screen(30, 0));  // nothing there
    EXPECT_EQ(Who(), (std::vector<std::string>{"holder:d0", "toy:d1", "room:d2"}));
    EXPECT_EQ(engine.Events().PressTarget(3), nullptr);
    EXPECT_TRUE(engine.Events().IsPressed(3));
    EXPECT_EQ(engine.Events().PressCount(), 4);
}

TEST_F(EventSystemTest, DisabledHandlersAndCollidersAreLookedPast) {
    toy->GetComponent<Recorder>()->SetEnabled(false);
    Down(0, Screen(-3, 0));
    holder->GetComponent<BoxCollider>()->SetEnabled(false);
    cup->GetComponent<BoxCollider>()->SetEnabled(false);
    Down(1, Screen(3, 0));
    EXPECT_EQ(Who(), (std::vector<std::string>{"room:d0", "room:d1"}));
}

TEST_F(EventSystemTest, DragsAndUpGoToThePressTargetWhereverThePointerGoes) {
    Down(0, Screen(3, 0));
    Move(0, Screen(3.5f, 0));
    Move(0, Screen(-3, 0));   // over the toy
    Move(0, Screen(30, 40));  // off every collider
    Up(0, Screen(31, 40));
    Move(0, Screen(0, 0));  // not down any more: ignored

    ASSERT_EQ(Who(), (std::vector<std::string>{"holder:d0", "holder:m0", "holder:m0", "holder:m0", "holder:u0"}));
    EXPECT_EQ(calls[1].delta, Screen(3.5f, 0) - Screen(3, 0));
    EXPECT_EQ(calls[2].delta, Screen(-3, 0) - Screen(3.5f, 0));
    EXPECT_EQ(calls[4].delta, Screen(31, 40) - Screen(30, 40));
    for (const Call& c : calls) {
        EXPECT_EQ(c.pressPosition, Screen(3, 0));
        EXPECT_EQ(c.pressNode, holder->GetInstanceID());
    }
    EXPECT_FALSE(engine.Events().IsPressed(0));
    EXPECT_EQ(engine.Events().PressCount(), 0);
}

TEST_F(EventSystemTest, TwoPointersAtOnceKeepTheirOwnTargetsAndDeltas) {
    Down(0, Screen(3, 0));
    Down(1, Screen(-3, 0));
    Move(1, Screen(-2, 0));
    Move(0, Screen(3, 1));
    Up(1, Screen(-2, 0.5f));
    Move(0, Screen(3, 2));
    Up(0, Screen(3, 2));

    EXPECT_EQ(Who(), (std::vector<std::string>{"holder:d0", "toy:d1", "toy:m1", "holder:m0", "toy:u1", "holder:m0",
                                               "holder:u0"}));
    EXPECT_EQ(calls[2].delta, (Vector2{108, 0}));
    EXPECT_EQ(calls[3].delta, (Vector2{0, 108}));
    EXPECT_EQ(calls[4].delta, (Vector2{0, 54}));
    EXPECT_EQ(calls[5].delta, (Vector2{0, 108}));
    EXPECT_EQ(calls[6].delta, (Vector2{0, 0}));
}

TEST_F(EventSystemTest, APressTargetDisabledOrDestroyedMeanwhileIsSkippedSilently) {
    Down(0, Screen(3, 0));
    Down(1, Screen(-3, 0));
    holder->GetComponent<Recorder>()->SetEnabled(false);
    Move(0, Screen(4, 0));
    engine.Destroy(toy);
    engine.Step(0.02f);
    Move(1, Screen(-2, 0));
    Up(1, Screen(-2, 0));
    holder->GetComponent<Recorder>()->SetEnabled(true);
    Up(0, Screen(4, 0));

    EXPECT_EQ(Who(), (std::vector<std::string>{"holder:d0", "toy:d1", "holder:u0"}));
    EXPECT_EQ(engine.Events().PressCount(), 0);
}

TEST_F(EventSystemTest, ARaycasterOfHigherPriorityTakesTheEventBeforeTheScene) {
    Node* panel = engine.CreateNode("panel");
    panel->AddComponent<Recorder>(&calls);
    Node* button = engine.CreateNode("button", panel);  // no handler: its panel answers
    Node* blocker = engine.CreateNode("blocker");       // a picture without any handler
    RectRaycaster ui({Screen(2, -1), Screen(4, 1)}, button);
    RectRaycaster lower({Screen(2, -1), Screen(4, 1)}, blocker);
    RectRaycaster overlay({Screen(-4, -1), Screen(-2, 1)}, blocker);
    engine.Events().AddRaycaster(&lower, 1);
    engine.Events().AddRaycaster(&ui, 10);
    engine.Events().AddRaycaster(&overlay, 1);

    Down(0, Screen(3, 0));   // ui covers the holder's spot; lower is never asked
    Down(1, Screen(-3, 0));  // ui and lower miss; overlay covers the toy and handles nothing
    Down(2, Screen(6, 0));  // no raycaster there: the scene
    EXPECT_EQ(Who(), (std::vector<std::string>{"panel:d0", "room:d2"}));
    EXPECT_EQ(lower.asked, 2);
    EXPECT_EQ(overlay.asked, 2);
    EXPECT_TRUE(engine.Events().IsPressed(1));
    EXPECT_EQ(engine.Events().PressTarget(1), nullptr);

    engine.Events().RemoveRaycaster(&ui);
    engine.Events().AddRaycaster(&overlay, 20);  // again: only the priority changes
    EXPECT_EQ(engine.Events().RaycasterCount(), 2u);
    Down(3, Screen(3, 0));
    EXPECT_EQ(Who().back(), "room:d2");  // lower's blocker took pointer 3 without a handler
    EXPECT_EQ(overlay.asked, 3);
    engine.Events().RemoveRaycaster(&lower);
    engine.Events().RemoveRaycaster(&overlay);
}

TEST_F(EventSystemTest, CamerasAreAskedFromTheHighestDepthWithinTheirViewportAndClipPlanes) {
    // A second camera over the left half of the screen looking at another place.
    Node* otherEye = engine.CreateNode("inset camera");
    otherEye->SetPosition({100, 0, -50});
    Camera* inset = otherEye->AddComponent<Camera>();
    inset->viewport = {{0, 0}, {0.5f, 1}};
    inset->depth = 1;
    Node* far = Prop("far", nullptr, {100, 0, 0}, {2, 2}, true);

    Down(0, {480, 540});  // the inset's centre: world (100, 0)
    Down(1, Screen(3, 0));  // right half: only the main camera
    inset->depth = -1;      // now the main camera is asked first, and it sees the toy there
    Down(2, Screen(-3, 0));

    // Behind the inset camera, or nearer than its near plane, it is not seen, and the main
    // camera below finds the room at that pixel.
    inset->depth = 1;
    far->SetPosition({100, 0, -50.1f});
    Down(3, {480, 540});
    far->SetPosition({100, 0, -49.8f});
    Down(4, {480, 540});
    far->SetPosition({100, 0, -49.6f});
    Down(5, {480, 540});
    EXPECT_EQ(Who(), (std::vector<std::string>{"far:d0", "holder:d1", "toy:d2", "room:d3", "room:d4", "far:d5"}));
}

TEST_F(EventSystemTest, EventsQueuedOnTheEngineAreRoutedInItsInputStage) {
    engine.QueuePointer({PointerEvent::Type::Down, -1, Screen(-3, 0)});
    engine.QueuePointer({PointerEvent::Type::Move, -1, Screen(-3, 1)});
    EXPECT_TRUE(calls.empty());
    engine.Step(0.02f);
    engine.QueuePointer({PointerEvent::Type::Up, -1, Screen(-3, 1)});
    engine.Step(0.02f);
    EXPECT_EQ(Who(), (std::vector<std::string>{"toy:d-1", "toy:m-1", "toy:u-1"}));
}

TEST_F(EventSystemTest, ADownOfAPointerAlreadyDownEndsTheEarlierPressFirst) {
    Down(0, Screen(3, 0));
    Down(0, Screen(-3, 0));
    EXPECT_EQ(Who(), (std::vector<std::string>{"holder:d0", "holder:u0", "toy:d0"}));
    EXPECT_EQ(engine.Events().PressCount(), 1);
    EXPECT_EQ(engine.Events().PressTarget(0), toy);
}

// Keeps what the scene hands a handler besides the screen positions: the camera, the world
// point and, on a down, the names of the hit colliders' nodes, read during the call.
class SceneReader : public Component, public PointerHandler {
public:
    explicit SceneReader(Node& node) : Component(node) {}
    struct Seen {
        char kind;
        const Camera* camera;
        Vector2 world;
        std::vector<std::string> hits;
    };
    std::vector<Seen> seen;
    // Called from inside the down, before this reader looks at its own hits.
    std::function<void()> duringDown;

    void OnPointerDown(const PointerEventData& d) override {
        if (duringDown) std::exchange(duringDown, nullptr)();
        Read('d', d);
    }
    void OnDrag(const PointerEventData& d) override { Read('m', d); }
    void OnPointerUp(const PointerEventData& d) override { Read('u', d); }

private:
    void Read(char kind, const PointerEventData& d) {
        Seen s{kind, d.camera, d.worldPosition, {}};
        for (BoxCollider* hit : d.hits) s.hits.push_back(hit->GetNode()->Name());
        seen.push_back(std::move(s));
    }
};

TEST_F(EventSystemTest, ASceneDownCarriesItsCameraWorldPointAndEveryHitOfItsQuery) {
    room->GetComponent<Recorder>()->SetEnabled(false);
    auto* reader = room->AddComponent<SceneReader>();
    // Layer and clip planes do not thin the hits: a handler filters them as it needs. The
    // ghost lies nearer than the camera's near plane, so it is seen by no one but is a hit.
    Node* ghost = Prop("ghost", nullptr, {6, 0, -49.9f}, {1, 1}, false);
    ghost->SetLayer(9);
    Down(0, Screen(6, 0.25f));
    Move(0, Screen(7, 0.25f));
    Up(0, Screen(8, 0.5f));

    ASSERT_EQ(reader->seen.size(), 3u);
    const auto& down = reader->seen[0];
    EXPECT_EQ(down.camera, camera);
    EXPECT_NEAR(down.world.x, 6.0f, 1e-4f);
    EXPECT_NEAR(down.world.y, 0.25f, 1e-4f);
    EXPECT_EQ(down.hits, (std::vector<std::string>{"ghost", "room"})) << "by increasing z";
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(reader->seen[i].camera, camera) << "the press's camera goes with its drags and up";
        EXPECT_TRUE(reader->seen[i].hits.empty()) << "only a down queries";
    }
    EXPECT_NEAR(reader->seen[1].world.x, 7.0f, 1e-4f);
    EXPECT_NEAR(reader->seen[2].world.x, 8.0f, 1e-4f);
    EXPECT_NEAR(reader->seen[2].world.y, 0.5f, 1e-4f);
}

TEST_F(EventSystemTest, ARaycastersTargetGetsNoCameraAndNoHits) {
    auto* reader = engine.CreateNode("panel")->AddComponent<SceneReader>();
    RectRaycaster ui({Screen(2, -1), Screen(4, 1)}, reader->GetNode());
    engine.Events().AddRaycaster(&ui, 1);
    Down(0, Screen(3, 0));
    Move(0, Screen(3.5f, 0));
    ASSERT_EQ(reader->seen.size(), 2u);
    for (const auto& s : reader->seen) {
        EXPECT_EQ(s.camera, nullptr);
        EXPECT_TRUE(s.hits.empty());
    }
    engine.Events().RemoveRaycaster(&ui);
}

TEST_F(EventSystemTest, ADownPressedFromInsideAHandlerLeavesTheOuterHandlersHitsAlone) {
    room->GetComponent<Recorder>()->SetEnabled(false);
    auto* reader = room->AddComponent<SceneReader>();
    // The nested down, of another pointer over the toy, runs its own query first.
    reader->duringDown = [this] { Down(1, Screen(-3, 0)); };
    Down(0, Screen(6, 0));
    ASSERT_EQ(reader->seen.size(), 1u);
    EXPECT_EQ(reader->seen[0].hits, (std::vector<std::string>{"room"}));
    EXPECT_EQ(Who(), (std::vector<std::string>{"toy:d1"}));
}

}  // namespace
}  // namespace engine
