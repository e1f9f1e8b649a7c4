#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/core/type_registry.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {
namespace {

// Counts the pointer calls it gets: the room behind the user interface.
class RoomHandler : public Component, public PointerHandler {
public:
    explicit RoomHandler(Node& node) : Component(node) {}
    void OnPointerDown(const PointerEventData&) override { calls.push_back("down"); }
    void OnDrag(const PointerEventData&) override { calls.push_back("drag"); }
    void OnPointerUp(const PointerEventData&) override { calls.push_back("up"); }
    std::vector<std::string> calls;
};

// A component whose operations buttons bind to by name.
class Counter : public Component {
public:
    explicit Counter(Node& node) : Component(node) {}
    void Bump() { ++bumps; }
    void Reset() { bumps = 0; }
    int bumps = 0;
};

// A counter under a type name of its own: it answers the operations declared for Counter.
class LoudCounter : public Counter {
public:
    explicit LoudCounter(Node& node) : Counter(node) {}
};

// Answers an operation no counter does.
class Siren : public Component {
public:
    explicit Siren(Node& node) : Component(node) {}
    void Sound() { ++sounds; }
    int sounds = 0;
};

// A 1920 x 1080 screen with a room filling the camera's view behind an overlay canvas laid
// out in screen pixels.
class UiInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TypeRegistry::Instance().RegisterComponent<Counter>("UiTestCounter");
        TypeRegistry::Instance().RegisterComponent<LoudCounter>("UiTestLoudCounter");
        TypeRegistry::Instance().RegisterComponent<Siren>("UiTestSiren");
        OperationRegistry::Instance().Register<Counter>("Bump", &Counter::Bump);
        OperationRegistry::Instance().Register<Siren>("Sound", &Siren::Sound);
    }

    void SetUp() override {
        Node* eye = engine.CreateNode("Main Camera");
        eye->SetPosition({0, 0, -50});
        eye->AddComponent<Camera>();
        Node* roomNode = engine.CreateNode("room");
        roomNode->AddComponent<BoxCollider>()->SetSize({40, 10});
        room = roomNode->AddComponent<RoomHandler>();
        canvas = engine.CreateNode("Canvas")->AddComponent<Canvas>();
    }

    // A button of `size` pixels with its bottom left corner at `corner`.
    Button* MakeButton(const char* name, Vector2 corner, Vector2 size, Node* parent = nullptr) {
        Node* node = engine.CreateNode(name, parent ? parent : canvas->GetNode());
        auto* rect = node->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = corner;
        rect->sizeDelta = size;
        node->AddComponent<Image>();
        auto* button = node->AddComponent<Button>();
        button->AddClickListener([this, name] { clicks.push_back(name); });
        return button;
    }

    void Tap(Vector2 at) { Press(at, at); }
    void Press(Vector2 down, Vector2 up, int pointer = 0) {
        engine.Events().Dispatch({PointerEvent::Type::Down, pointer, down});
        engine.Events().Dispatch({PointerEvent::Type::Move, pointer, up});
        engine.Events().Dispatch({PointerEvent::Type::Up, pointer, up});
    }

    Engine engine;
    RoomHandler* room = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiInputTest, AButtonUnderThePointerTakesItBeforeTheRoomBehind) {
    MakeButton("play", {100, 100}, {200, 100});
    Tap({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"play"}));
    EXPECT_TRUE(room->calls.empty());

    Tap({500, 500});  // beside the button: the room
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(room->calls, (std::vector<std::string>{"down", "drag", "up"}));
}

TEST_F(UiInputTest, AnUninteractableButtonClicksNothingAndStillCoversTheRoom) {
    Button* play = MakeButton("play", {100, 100}, {200, 100});
    play->interactable = false;
    Tap({150, 150});
    play->Click();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(room->calls.empty());

    // Made interactable between the down and the up: the press began while it could not be
    // pressed, so there is no click.
    engine.Events().Dispatch({PointerEvent::Type::Down, 0, {150, 150}});
    play->interactable = true;
    engine.Events().Dispatch({PointerEvent::Type::Up, 0, {150, 150}});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, AClickNeedsTheDownOnTheButtonAndTheUpOverIt) {
    MakeButton("play", {100, 100}, {200, 100});
    Press({150, 150}, {900, 900});  // dragged off and let go
    Press({900, 900}, {150, 150});  // began on the room
    EXPECT_TRUE(clicks.empty());
    Press({110, 110}, {290, 190});  // moved about but let go over it
    EXPECT_EQ(clicks.size(), 1u);

    // A second finger on the same button while the first is down does not click it twice.
    engine.Events().Dispatch({PointerEvent::Type::Down, 0, {150, 150}});
    engine.Events().Dispatch({PointerEvent::Type::Down, 1, {160, 150}});
    engine.Events().Dispatch({PointerEvent::Type::Up, 1, {160, 150}});
    engine.Events().Dispatch({PointerEvent::Type::Up, 0, {150, 150}});
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiInputTest, OnlyRaycastTargetsCatchPointersAndTheTopmostWins) {
    Button* back = MakeButton("back", {100, 100}, {400, 400});
    Button* front = MakeButton("front", {200, 200}, {100, 100});  // a later sibling: drawn on top
    Tap({250, 250});
    Tap({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));

    // A label on the button is part of it.
    Node* label = engine.CreateNode("label", back->GetNode());
    label->AddComponent<Text>()->text = "Back";
    Tap({450, 450});
    EXPECT_EQ(clicks.back(), "back");

    // A picture that takes no pointers lets them through, to the button or to the room.
    front->GetNode()->GetComponent<Image>()->raycastTarget = false;
    clicks.clear();
    Tap({250, 250});
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
    back->GetNode()->GetComponent<Image>()->raycastTarget = false;
    label->GetComponent<Text>()->raycastTarget = false;
    Tap({250, 250});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(room->calls.front(), "down");
}

TEST_F(UiInputTest, AHigherCanvasTakesThePointerAndWorldCanvasesComeAfterOverlays) {
    Node* popupNode = engine.CreateNode("Popup");
    Canvas* popup = popupNode->AddComponent<Canvas>();
    popup->sortingOrder = 10;
    MakeButton("under", {100, 100}, {200, 200});
    MakeButton("popup", {100, 100}, {200, 200}, popupNode);
    Tap({150, 150});
    popup->sortingOrder = -10;
    Tap({150, 150});
    EXPECT_EQ(clicks, (std::vector<std::string>{"popup", "under"}));

    // A world-space canvas button over world (0, 0): 1 x 1 unit, 108 pixels.
    Node* sign = engine.CreateNode("sign");
    sign->SetLocalScale({0.01f, 0.01f, 1});
    sign->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    sign->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    MakeButton("in the world", {0, 0}, {100, 100}, sign);
    Tap({960, 540});
    EXPECT_EQ(clicks.back(), "in the world");
    EXPECT_TRUE(room->calls.empty());
    Tap({960 + 60, 540});  // just beside it
    EXPECT_EQ(room->calls.size(), 3u);
}

TEST_F(UiInputTest, ListenersMayChangeTheListOrDestroyTheButtonWhileItClicks) {
    Button* play = MakeButton("play", {100, 100}, {200, 100});
    std::vector<std::string> heard;
    ListenerId once = 0;
    once = play->AddClickListener([&] {
        heard.push_back("once");
        play->RemoveClickListener(once);
        play->AddClickListener([&] { heard.push_back("added"); });
    });
    Tap({150, 150});
    EXPECT_EQ(heard, (std::vector<std::string>{"once"}));
    Tap({150, 150});
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "added"}));
    EXPECT_EQ(play->AddClickListener(nullptr), 0u);

    // The first listener closes the panel at once; the rest of the click is dropped safely.
    play->RemoveAllClickListeners();
    play->AddClickListener([&] { engine.DestroyImmediate(play->GetNode()); });
    play->AddClickListener([&] { heard.push_back("after the panel went"); });
    Tap({150, 150});
    EXPECT_EQ(heard.size(), 2u);
    Tap({150, 150});
    EXPECT_EQ(room->calls.front(), "down");
}

TEST_F(UiInputTest, BindingsCallRegisteredOperationsOnTheButtonsAncestorsOrTheirTarget) {
    Node* panel = engine.CreateNode("panel", canvas->GetNode());
    auto* panelCounter = panel->AddComponent<Counter>();
    Button* play = MakeButton("play", {100, 100}, {200, 100}, panel);
    play->onClick = {"UiTestCounter.Bump", "UiTestCounter.Bump"};
    Tap({150, 150});
    EXPECT_EQ(panelCounter->bumps, 2);

    Node* elsewhere = engine.CreateNode("game manager");
    auto* managerCounter = elsewhere->AddComponent<Counter>();
    play->onClickTargets = {Ref<Node>(elsewhere)};  // the first binding goes there, the second searches up
    Tap({150, 150});
    EXPECT_EQ(managerCounter->bumps, 1);
    EXPECT_EQ(panelCounter->bumps, 3);

    MemoryLogSink log(engine.GetLog());
    play->onClick = {"UiTestCounter.Missing", "NoSuchType.Bump", "UiTestCounter.Bump"};
    play->onClickTargets.clear();
    Tap({150, 150});
    EXPECT_EQ(log.Count("finds no operation"), 2u);
    EXPECT_EQ(panelCounter->bumps, 4);  // the good binding still ran
    EXPECT_EQ(clicks.size(), 3u);       // and so did the typed listener

    play->onClick = {"UiTestCounter.Bump"};
    play->onClickTargets = {Ref<Node>(elsewhere)};
    engine.DestroyImmediate(elsewhere);
    Tap({150, 150});
    EXPECT_EQ(log.Count("no longer exists"), 1u);
    EXPECT_EQ(panelCounter->bumps, 4);  // not sent elsewhere instead
}

TEST_F(UiInputTest, ABindingCallsOnlyTheComponentOfItsTypeNameAndOnlyAnOperationThatTypeAnswers) {
    Node* panel = engine.CreateNode("panel", canvas->GetNode());
    auto* panelCounter = panel->AddComponent<Counter>();
    auto* siren = panel->AddComponent<Siren>();
    Button* play = MakeButton("play", {100, 100}, {200, 100}, panel);
    auto* loud = play->GetNode()->AddComponent<LoudCounter>();
    play->onClick = {"UiTestLoudCounter.Bump", "UiTestCounter.Bump", "UiTestSiren.Sound"};
    Tap({150, 150});
    EXPECT_EQ(loud->bumps, 1);          // a subclass answers what its base declares
    EXPECT_EQ(panelCounter->bumps, 1);  // the loud counter is no "UiTestCounter": found above it
    EXPECT_EQ(siren->sounds, 1);

    // Both operations are declared, but not by the type the binding names.
    MemoryLogSink log(engine.GetLog());
    play->onClick = {"UiTestSiren.Bump", "UiTestCounter.Sound"};
    Tap({150, 150});
    EXPECT_EQ(log.Count("finds no operation"), 2u);
    EXPECT_EQ(loud->bumps + panelCounter->bumps + siren->sounds, 3);

    // A target node is searched alone, never its ancestors.
    play->onClick = {"UiTestSiren.Sound"};
    play->onClickTargets = {Ref<Node>(play->GetNode())};
    Tap({150, 150});
    EXPECT_EQ(log.Count("finds no component to call"), 1u);
    EXPECT_EQ(siren->sounds, 1);
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(UiInputTest, ABindingThatNamesNoRegisteredTypeAndOperationIsReportedAtAwakeAndOnAClick) {
    struct Case {
        const char* binding;
        bool registered;
    };
    const Case cases[] = {
        {"UiTestCounter.Bump", true}, {"UiTestLoudCounter.Bump", true}, {"UiTestCounter.Missing", false},
        {"NoSuchType.Bump", false},   {"Bump", false},                  {".Bump", false},
        {"UiTestCounter.", false},    {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        MemoryLogSink log(engine.GetLog());
        Node* node = engine.CreateNode("button", canvas->GetNode());
        node->SetActive(false);
        auto* counter = node->AddComponent<Counter>();
        auto* loud = node->AddComponent<LoudCounter>();
        auto* button = node->AddComponent<Button>();
        button->onClick = {c.binding};
        node->SetActive(true);
        EXPECT_EQ(log.Count("is not a registered operation"), c.registered ? 0u : 1u);
        button->Click();
        EXPECT_EQ(log.Count("finds no operation"), c.registered ? 0u : 1u);
        EXPECT_EQ(counter->bumps + loud->bumps, c.registered ? 1 : 0);
        engine.DestroyImmediate(node);
    }
}

TEST_F(UiInputTest, AToggleFlipsOnAClickAndTellsItsListenersTheNewValue) {
    Node* node = engine.CreateNode("privacy", canvas->GetNode());
    auto* rect = node->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->sizeDelta = {80, 80};
    node->AddComponent<Image>();
    Node* markNode = engine.CreateNode("check", node);
    auto* mark = markNode->AddComponent<Image>();
    auto* toggle = node->AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> heard;
    toggle->AddValueChangedListener([&](bool on) { heard.push_back(on); });

    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark->Enabled());
    Tap({40, 40});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->Enabled());
    Tap({40, 40});
    toggle->SetIsOn(false);  // no change: nothing heard
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle->interactable = false;
    Tap({40, 40});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(room->calls.empty());
}

}  // namespace
}  // namespace engine
