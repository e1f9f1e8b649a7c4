/*
 * Checks how the Animator turns clip and state machine documents into events, state changes and
 * node values. Most tests write JSON into a temporary content folder, build a small node tree with
 * Make, step the engine and read back the state, the normalized time, the recorded event times or
 * the driven nodes. The documents must be written before Make, because activating the node loads
 * them and shows the default state's pose. Play takes effect at once, while triggers and flags are
 * acted on by a later step. Times are compared for exact equality, which works because the steps
 * and key times are binary fractions of a second.
 */
#include "platform/engine/animation/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "tests/engine/document_test_types.h"

namespace engine {
namespace {

using testing::TempContent;

// Answers "SwanPaper" by noting the game time, and can be told to restart the animator
// from inside the call.
class PaperTray : public Component {
public:
    explicit PaperTray(Node& node) : Component(node) {}
    // The time is noted before the replay, so a call that restarts the state is still counted.
    // Play then runs inside the animator's own step, which is the re-entrant case the restart test
    // needs.
    void SwanPaper() {
        times.push_back(GetEngine().Time().time);
        if (!replay.empty()) GetNode()->GetComponent<Animator>()->Play(replay);
    }
    // Game time in seconds at each call, in the order the calls came.
    std::vector<double> times;
    // Name of the state to restart from inside the call; while it is empty the call only records.
    std::string replay;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

// This type is never registered itself. An event can reach it only because it is also a PaperTray,
// the type the operation was registered for.
class FancyTray : public PaperTray {
public:
    explicit FancyTray(Node& node) : PaperTray(node) {}
};

// Frames of 1/32 s add up exactly, so key and event times fall on frames.
class AnimatorTest : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 32.0f;

    // The registry outlives each test's engine, so one registration serves the whole suite.
    static void SetUpTestSuite() { OperationRegistry::Instance().Register<PaperTray>("SwanPaper", &PaperTray::SwanPaper); }

    void SetUp() override { engine.GetResources().AddRoot(content.Root()); }

    // Adds the extension, so tests use the same bare name here as in a controller or clip
    // reference.
    void Write(const std::string& path, const std::string& json) { content.Write(path + ".json", json); }

    // A machine of one state playing `clip`.
    void OneState(const std::string& clip) {
        // The raw string is closed and reopened around the clip name to splice it in. Each call
        // overwrites the document "M".
        Write("M", R"({"kind": "stateMachine", "states": [{"name": "only", "clip": ")" + clip + R"("}]})");
    }

    // A node "prop" with children built before the animator starts.
    Animator* Make(const std::string& controller, bool fixedStep = false) {
        // Builds prop with the children Arm and Light, and Screen below Arm. Only Screen gets a
        // SpriteRenderer, and the missing target test relies on Light having none. A second call
        // builds another prop in the same engine and points node, tray and animator at it, so a
        // test that needs the first one must keep its own pointer.
        node = engine.CreateNode("prop");
        node->SetActive(false);
        tray = node->AddComponent<PaperTray>();
        Node* arm = engine.CreateNode("Arm", node);
        engine.CreateNode("Light", node);
        engine.CreateNode("Screen", arm)->AddComponent<SpriteRenderer>();
        animator = node->AddComponent<Animator>();
        animator->controller = controller;
        animator->fixedStep = fixedStep;
        // Activation comes last because the animator reads its controller at that moment.
        node->SetActive(true);
        return animator;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(STEP);
    }

    TempContent content{"animator"};
    Engine engine;
    Node* node = nullptr;
    PaperTray* tray = nullptr;
    Animator* animator = nullptr;
};

// --- events -----------------------------------------------------------------------------

TEST_F(AnimatorTest, AnEventFiresOncePerPassWhateverTheFrameSteps) {
    struct Case {
        const char* name;
        bool loop;
        float eventTime;
        std::vector<float> steps;
        // Total calls expected once all the steps have been played.
        size_t fired;
    };
    // The wrapping case goes from 0 to 0.875, passing 0.125, and then to 1.25, passing it again at
    // 1.125, so it fires twice. A single step of 3.0 crosses 0.5 in three passes but fires once,
    // since an event fires at most once per frame. With the event at 0, the first frame fires it,
    // the step to 0.53125 does not, and the step to 1.03125 wraps and fires it again. Without a
    // loop, the event at 1.0 fires when the second step reaches the end, and the later steps add
    // nothing.
    const std::vector<Case> cases = {
        {"frame by frame over two passes", true, 0.5f, std::vector<float>(64, STEP), 2},
        {"landing exactly on the time", true, 0.5f, {0.25f, 0.25f}, 1},
        {"one frame jumping over the time", true, 0.5f, {0.75f}, 1},
        {"a frame that wraps the loop", true, 0.125f, {0.875f, 0.375f}, 2},
        {"several passes in one frame", true, 0.5f, {3.0f}, 1},
        {"at time 0, on the first frame and each wrap", true, 0.0f, {STEP, 0.5f, 0.5f}, 2},
        {"at the end of a clip that does not loop", false, 1.0f, {0.5f, 0.5f, 0.5f, 2.0f}, 1},
        {"in a clip that does not loop, long after its end", false, 0.5f, {0.25f, 4.0f, 4.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // std::to_string writes six decimals, which is enough to give 0.125, 0.5 and 1 exactly.
        Write("Clip", std::string(R"({"kind": "clip", "duration": 1, "loop": )") + (c.loop ? "true" : "false") +
                          R"(, "events": [{"time": )" + std::to_string(c.eventTime) +
                          R"(, "operation": "SwanPaper"}]})");
        // A fresh library each case, so the rewritten clip is read.
        Engine local;
        // Shares the fixture's content folder, so the documents written through the fixture are
        // found by this engine as well.
        local.GetResources().AddRoot(content.Root());
        OneState("Clip");
        Node* n = local.CreateNode("prop");
        n->SetActive(false);
        auto* t = n->AddComponent<PaperTray>();
        n->AddComponent<Animator>()->controller = "M";
        n->SetActive(true);
        for (float step : c.steps) local.Step(step);
        EXPECT_EQ(t->times.size(), c.fired);
    }
}

TEST_F(AnimatorTest, EventsFireOnTheFrameThatReachesTheirTime) {
    Write("Clip", R"({"kind": "clip", "duration": 1, "loop": true,
        "events": [{"time": 0.25, "operation": "SwanPaper"}, {"time": 0.75, "operation": "SwanPaper"}]})");
    OneState("Clip");
    Make("M");
    // 64 frames are two passes of the clip. The events fall on frames 8, 24, 40 and 56, and the
    // second pass reports game times past 1 because the tray notes the engine's clock and not the
    // clip's time. The two agree from the start because the very first step already advances the
    // animator.
    Frames(64);
    EXPECT_EQ(tray->times, (std::vector<double>{0.25, 0.75, 1.25, 1.75}));
}

TEST_F(AnimatorTest, AnEventThatRestartsTheStateEndsTheStepAndFiresAgainNextPass) {
    // Two events at the same time, so that the first one's restart happens while the second is
    // still due.
    Write("Clip", R"({"kind": "clip", "duration": 1,
        "events": [{"time": 0.5, "operation": "SwanPaper"}, {"time": 0.5, "operation": "SwanPaper"}]})");
    OneState("Clip");
    Make("M");
    tray->replay = "only";
    Frames(16);
    // The second event at the same time belonged to the pass the first one ended.
    ASSERT_EQ(tray->times.size(), 1u);
    // Exactly 0: the restart carries over no part of the step that was being played.
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
    tray->replay.clear();
    // With the replay cleared, 16 more frames reach 0.5 again and both events fire, which makes 1
    // + 2 = 3 calls.
    Frames(16);
    EXPECT_EQ(tray->times.size(), 3u);
}

TEST_F(AnimatorTest, EventsReachSubclassesOnceAndUnknownNamesAreLogged) {
    Write("Clip", R"({"kind": "clip", "duration": 1,
        "events": [{"time": 0.25, "operation": "SwanPaper"}, {"time": 0.5, "operation": "Vanish"}]})");
    OneState("Clip");
    // Attached before the animator starts, so a message logged during activation would be counted
    // too.
    MemoryLogSink log(engine.GetLog());
    node = engine.CreateNode("fancy");
    node->SetActive(false);
    auto* fancy = node->AddComponent<FancyTray>();
    node->AddComponent<Animator>()->controller = "M";
    node->SetActive(true);
    Frames(32);
    // One call, although the component matches both as a FancyTray and as a PaperTray.
    EXPECT_EQ(fancy->times.size(), 1u);
    EXPECT_EQ(log.Count("'Vanish'"), 1u);
    // Looking up an unknown name must not create an entry for it.
    EXPECT_FALSE(OperationRegistry::Instance().Has("Vanish"));
}

// --- transitions and normalized time ----------------------------------------------------

constexpr const char* SCANNER = R"({
    "kind": "stateMachine",
    "parameters": [{"name": "tap", "type": "trigger"}],
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Scan", "clip": "Scan"}],
    "transitions": [
        {"from": "Idle", "to": "Scan", "trigger": "tap", "duration": 0.25},
        {"from": "Scan", "to": "Idle", "exitTime": 1}
    ]})";

TEST_F(AnimatorTest, ATriggerStartsATransitionAndIsUsedUp) {
    Write("Idle", R"({"kind": "clip", "duration": 1, "loop": true})");
    Write("Scan", R"({"kind": "clip", "duration": 2})");
    Write("M", SCANNER);
    Make("M");
    // The default state is current before any step has run.
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Frames(40);  // 1.25 s: the looping state's normalized time goes past 1
    EXPECT_EQ(animator->NormalizedTime(), 1.25);
    EXPECT_FALSE(animator->IsInTransition());

    animator->SetTrigger("tap");
    // The step that uses the trigger only begins the transition, at weight 0. The 0.25 s blend
    // then takes 8 more frames, so it is still running after 7 and over after the eighth.
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState(), "Idle");  // the source, until the transition ends
    Frames(7);
    EXPECT_TRUE(animator->IsInTransition());
    Frames(1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState(), "Scan");
    EXPECT_EQ(animator->NormalizedTime(), 0.125);  // played through the 0.25 s transition

    // Exit time 1 ends the scan after one pass; the used trigger does not start another.
    Frames(55);
    // Scan stood at 0.25 s when the blend ended, and 55 frames bring it to 1.96875 s of its 2 s.
    // The next frame lands on 2.0, which is exit time 1.
    EXPECT_EQ(animator->CurrentState(), "Scan");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Frames(64);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ATriggerFiredDuringATransitionWaitsAndAResetDropsIt) {
    Write("Idle", R"({"kind": "clip", "duration": 1, "loop": true})");
    Write("Scan", R"({"kind": "clip", "duration": 0.5})");
    Write("M", SCANNER);
    Make("M");
    animator->SetTrigger("tap");
    Frames(1);
    // The first trigger was used up by the frame above, so this one is a new request that the
    // running transition cannot take.
    animator->SetTrigger("tap");
    // These 8 frames finish the 0.25 s blend and leave Scan halfway through its 0.5 s clip, so the
    // next 8 bring it exactly to its exit time.
    Frames(8);
    ASSERT_EQ(animator->CurrentState(), "Scan");
    Frames(8);  // exit time: back to Idle, where the waiting trigger starts the next scan
    EXPECT_EQ(animator->CurrentState(), "Idle");
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());

    // Play also drops the transition in progress, whose trigger is already spent. Whatever happens
    // next depends only on the trigger set and reset below.
    animator->Play("Idle");
    animator->SetTrigger("tap");
    animator->ResetTrigger("tap");
    Frames(4);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, AFlagHoldsItsStateUntilItChanges) {
    Write("Parked", R"({"kind": "clip", "duration": 1, "loop": true})");
    Write("Drive", R"({"kind": "clip", "duration": 1})");
    Write("M", R"({"kind": "stateMachine",
        "parameters": [{"name": "tap", "type": "bool"}, {"name": "lit", "type": "bool", "default": true}],
        "states": [{"name": "Parked", "clip": "Parked"}, {"name": "Drive", "clip": "Drive"}],
        "transitions": [
            {"from": "Parked", "to": "Drive", "flag": "tap"},
            {"from": "Drive", "to": "Parked", "flag": "tap", "value": false}
        ]})");
    Make("M");
    // "lit" takes the default given in the document, while "tap" names none and starts as false.
    EXPECT_TRUE(animator->GetBool("lit"));
    EXPECT_FALSE(animator->GetBool("tap"));
    Frames(4);
    EXPECT_EQ(animator->CurrentState(), "Parked");
    animator->SetBool("tap", true);
    // Neither transition gives a duration, so the state changes within a single step.
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Drive");
    Frames(64);  // the flag stays set: the state is not re-entered and plays on past its end
    EXPECT_EQ(animator->CurrentState(), "Drive");
    // Drive began at 0 on the frame that switched to it, and 64 frames are 2 s of a 1 s clip. The
    // normalized time goes on past 1 even though the clip does not loop.
    EXPECT_EQ(animator->NormalizedTime(), 2.0);
    animator->SetBool("tap", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Parked");
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
}

TEST_F(AnimatorTest, AnExitTimeBelowOneComesRoundOnEveryPass) {
    Write("Loop", R"({"kind": "clip", "duration": 1, "loop": true})");
    Write("Other", R"({"kind": "clip", "duration": 1, "loop": true})");
    // The transition needs both its conditions. The trigger is set at 0.625, after this pass's
    // exit time of 0.5, so it stays set until the next pass gets there, at 1 + 0.5 = 1.5.
    Write("M", R"({"kind": "stateMachine",
        "parameters": [{"name": "go", "type": "trigger"}],
        "states": [{"name": "A", "clip": "Loop"}, {"name": "B", "clip": "Other"}],
        "transitions": [{"from": "A", "to": "B", "trigger": "go", "exitTime": 0.5}]})");
    Make("M");
    Frames(20);  // 0.625: past this pass's exit time
    animator->SetTrigger("go");
    Frames(27);  // 1.46875
    EXPECT_EQ(animator->CurrentState(), "A");
    Frames(1);  // 1.5
    EXPECT_EQ(animator->CurrentState(), "B");
}

TEST_F(AnimatorTest, AnExitTimeOfZeroLeavesOnTheFirstStepAndAStillStateFiresItsStartOnce) {
    // Both states play this clip, so each entry into a state can add one call at time 0.
    Write("Still", R"({"kind": "clip", "duration": 1, "events": [{"time": 0, "operation": "SwanPaper"}]})");
    Write("M", R"({"kind": "stateMachine",
        "states": [{"name": "A", "clip": "Still"}, {"name": "B", "clip": "Still", "speed": 0}],
        "transitions": [{"from": "A", "to": "B", "exitTime": 0}]})");
    Make("M");
    // One step is enough for A to fire its event at 0 and for the exit time of 0 to hand over to
    // B.
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "B");
    Frames(10);  // B does not move, so its event at 0 is passed once
    // One call from A and one from B. B's speed of 0 keeps it standing on its event, which must
    // not fire again on the ten further frames.
    EXPECT_EQ(tray->times.size(), 2u);
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsStartAndRefusesUnknownNames) {
    Write("Off", R"({"kind": "clip", "duration": 0.5, "tracks": [{"path": "Light", "property": "active",
        "keys": [{"time": 0, "value": false}]}]})");
    Write("On", R"({"kind": "clip", "duration": 0.5, "tracks": [{"path": "Light", "property": "active",
        "keys": [{"time": 0, "value": true}]}]})");
    Write("M", R"({"kind": "stateMachine", "states": [{"name": "anim0", "clip": "Off"}, {"name": "anim1", "clip": "On"}]})");
    Make("M");
    Node* light = node->FindPath("Light");
    EXPECT_FALSE(light->ActiveSelf());  // the default state's pose is shown at once
    Frames(8);
    ASSERT_TRUE(animator->Play("anim1"));
    // Play applies the new state's pose itself; no step has run since the call.
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
    Frames(8);
    // 8 frames are 0.25 s, half of the 0.5 s clip.
    EXPECT_EQ(animator->NormalizedTime(), 0.5);
    // Playing the state that is already current is no exception: it starts again from 0.
    ASSERT_TRUE(animator->Play("anim1"));
    EXPECT_EQ(animator->NormalizedTime(), 0.0);

    // The sink is attached only now, so the count below covers just the three calls that follow.
    MemoryLogSink log(engine.GetLog());
    EXPECT_FALSE(animator->Play("anim7"));
    // A refused Play leaves the current state in place.
    EXPECT_EQ(animator->CurrentState(), "anim1");
    animator->SetTrigger("tap");
    animator->SetBool("anim0", true);
    // One warning each for the unknown state, the unknown trigger and the unknown flag. The
    // machine declares no parameters, and "anim0" is the name of a state, which does not make it a
    // flag.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3u);
}

// --- keys -------------------------------------------------------------------------------

TEST_F(AnimatorTest, KeysSetSpritesFlagsAndTransformsOfTheNodesBelow) {
    // Sprite and active tracks hold a value until the next key, while position, rotation and scale
    // are interpolated. The scale track has no path, so it drives the animator's own node. Its
    // keys give only two numbers, which leaves z at 1.
    Write("Clip", R"({"kind": "clip", "duration": 1, "tracks": [
        {"path": "Arm/Screen", "property": "sprite", "keys": [
            {"time": 0, "value": "Sprites/A"}, {"time": 0.5, "value": "Sprites/B"}]},
        {"path": "Light", "property": "active", "keys": [{"time": 0.25, "value": false}, {"time": 0.75, "value": true}]},
        {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 1]}, {"time": 1, "value": [2, -4, 3]}]},
        {"path": "Arm", "property": "rotation", "keys": [{"time": 0.5, "value": 90}, {"time": 1, "value": 180}]},
        {"property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.5, "value": [2, 3]}]}
    ]})");
    OneState("Clip");
    Make("M");
    Node* arm = node->FindPath("Arm");
    Node* light = node->FindPath("Light");
    auto* screen = node->FindPath("Arm/Screen")->GetComponent<SpriteRenderer>();

    // A row of expected values after a total number of frames. At frame 8, 0.25 s, the position is
    // a quarter of the way from (0, 0, 1) to (2, -4, 3), so (0.5, -1, 1.5), and the scale is
    // halfway to its key at 0.5 s. At frame 24, 0.75 s, the rotation is halfway between 90 and
    // 180, so 135.
    struct Expect {
        int frames;  // played so far
        const char* sprite;
        bool lit;
        Vector3 position;
        float rotation;
        Vector3 scale;
    };
    // Before its first key a track shows that key; after its last it holds the last.
    const std::vector<Expect> expected = {
        {0, "Sprites/A", false, {0, 0, 1}, 90, {1, 1, 1}},
        {8, "Sprites/A", false, {0.5f, -1, 1.5f}, 90, {1.5f, 2, 1}},
        {16, "Sprites/B", false, {1, -2, 2}, 90, {2, 3, 1}},
        {24, "Sprites/B", true, {1.5f, -3, 2.5f}, 135, {2, 3, 1}},
        {32, "Sprites/B", true, {2, -4, 3}, 180, {2, 3, 1}},
        {64, "Sprites/B", true, {2, -4, 3}, 180, {2, 3, 1}},
    };
    int played = 0;
    for (const Expect& e : expected) {
        SCOPED_TRACE("after " + std::to_string(e.frames) + " frames");
        // Only the difference is stepped, so the rows must be in rising order of frames.
        Frames(e.frames - played);
        played = e.frames;
        EXPECT_EQ(screen->sprite, e.sprite);
        EXPECT_EQ(light->ActiveSelf(), e.lit);
        EXPECT_EQ(arm->LocalPosition(), e.position);
        EXPECT_EQ(arm->LocalRotation(), e.rotation);
        EXPECT_EQ(node->LocalScale(), e.scale);
    }
}

TEST_F(AnimatorTest, ATransitionBlendsTransformsAndSwitchesHeldValuesHalfway) {
    // A and B hold still, so every change seen in the position comes from the blend weight and not
    // from the clips.
    Write("A", R"({"kind": "clip", "duration": 1, "loop": true, "tracks": [
        {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0]}]},
        {"path": "Light", "property": "active", "keys": [{"time": 0, "value": true}]}]})");
    Write("B", R"({"kind": "clip", "duration": 1, "loop": true, "tracks": [
        {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [4, 8]}]},
        {"path": "Light", "property": "active", "keys": [{"time": 0, "value": false}]},
        {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": 30}]}]})");
    Write("M", R"({"kind": "stateMachine", "parameters": [{"name": "go", "type": "trigger"}],
        "states": [{"name": "A", "clip": "A"}, {"name": "B", "clip": "B"}],
        "transitions": [{"from": "A", "to": "B", "trigger": "go", "duration": 0.5}]})");
    Make("M");
    Node* arm = node->FindPath("Arm");
    Node* light = node->FindPath("Light");
    animator->SetTrigger("go");
    Frames(1);  // the transition begins: weight 0
    EXPECT_EQ(arm->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(arm->LocalRotation(), 30.0f);  // animated by the target alone
    // 4 frames are 0.125 s of the 0.5 s blend, weight 0.25: a quarter of (4, 8) is (1, 2), and the
    // light still follows the source.
    Frames(4);
    EXPECT_EQ(arm->LocalPosition(), Vector3(1, 2, 0));
    EXPECT_TRUE(light->ActiveSelf());
    // The weight is now exactly 0.5, and at that point the held value already comes from the
    // target.
    Frames(4);
    EXPECT_EQ(arm->LocalPosition(), Vector3(2, 4, 0));
    EXPECT_FALSE(light->ActiveSelf());
    // The last 8 frames complete the 0.5 s, after which B alone sets the position.
    Frames(8);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(arm->LocalPosition(), Vector3(4, 8, 0));
}

TEST_F(AnimatorTest, AMissingTargetIsReportedOnceAndTheRestStillPlays) {
    // Two tracks that cannot work, a path with no node and a sprite track on a node without a
    // SpriteRenderer, come before a good one, so the test would notice if a bad track ended the
    // others.
    Write("Clip", R"({"kind": "clip", "duration": 1, "tracks": [
        {"path": "Tail", "property": "rotation", "keys": [{"time": 0, "value": 10}]},
        {"path": "Light", "property": "sprite", "keys": [{"time": 0, "value": "Sprites/A"}]},
        {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 64}]}]})");
    OneState("Clip");
    MemoryLogSink log(engine.GetLog());
    Make("M");
    Frames(16);
    // 16 frames are half of the 1 s clip, so half of 64.
    EXPECT_EQ(node->FindPath("Arm")->LocalRotation(), 32.0f);
    // One message in 16 frames: the missing node is not reported again on each step.
    EXPECT_EQ(log.Count("'Tail'"), 1u);
    EXPECT_EQ(log.Count("no SpriteRenderer"), 1u);
}

// --- update modes and broken machines ---------------------------------------------------

TEST_F(AnimatorTest, TheUpdateModeDecidesWhichStepAdvancesIt) {
    Write("Clip", R"({"kind": "clip", "duration": 4, "loop": true})");
    OneState("Clip");
    // One frame of 1/32 s now holds four fixed steps of 1/128 s.
    engine.SetFixedDeltaTime(1.0f / 128.0f);
    Animator* perFrame = Make("M");
    // The second Make points node at its own prop, so the first is kept here to be deactivated
    // later.
    Node* first = node;
    Animator* fixed = Make("M", true);
    engine.Step(STEP);  // components start in this frame, after its fixed steps
    // 1/32 s of a 4 s clip is 1/128 in normalized time.
    EXPECT_EQ(perFrame->NormalizedTime(), 1.0 / 128.0);
    EXPECT_EQ(fixed->NormalizedTime(), 0.0);
    engine.Step(STEP);  // four fixed steps of 1/128 s
    EXPECT_EQ(perFrame->NormalizedTime(), 2.0 / 128.0);
    EXPECT_EQ(fixed->NormalizedTime(), 1.0 / 128.0);
    engine.Step(1.0f / 256.0f);  // no whole fixed step yet
    // The 1/256 s step adds 1/1024 to the 16/1024 already played. The fixed animator gets nothing
    // from it until a whole fixed step has built up.
    EXPECT_EQ(perFrame->NormalizedTime(), 17.0 / 1024.0);
    EXPECT_EQ(fixed->NormalizedTime(), 1.0 / 128.0);

    first->SetActive(false);
    Frames(4);
    EXPECT_EQ(perFrame->NormalizedTime(), 17.0 / 1024.0);  // an inactive node holds its state
}

TEST_F(AnimatorTest, ABrokenOrMissingStateMachineLeavesTheNodeAlone) {
    // Valid JSON of the right kind, but without a state to start in.
    Write("Bad", R"({"kind": "stateMachine", "states": []})");
    MemoryLogSink log(engine.GetLog());
    Make("Bad");
    Frames(2);
    // With no machine loaded, Play refuses, and the time and state name stay at 0 and empty.
    EXPECT_FALSE(animator->Play("anim0"));
    EXPECT_EQ(animator->NormalizedTime(), 0.0);
    EXPECT_EQ(animator->CurrentState(), "");
    // Logged once, although two frames and a Play call came after the failed load.
    EXPECT_EQ(log.Count("/states: a state machine needs at least one state"), 1u);
    Make("Nowhere");
    // No frame has run since this Make, so the message must come from activation itself.
    EXPECT_EQ(log.Count("not found"), 1u);
}

}  // namespace
}  // namespace engine
