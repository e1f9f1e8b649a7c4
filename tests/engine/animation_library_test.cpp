/*
 * Tests how AnimationLibrary turns JSON documents into clips and state machines, and how it
 * reports the ones it refuses. Each test writes documents into a temporary content folder, then
 * loads or validates them by resource path through a Resources object rooted there. Loading hands
 * back a pointer, null on failure, while Validate hands back an error with file, JSON pointer and
 * message. Tests that count log entries attach a memory sink before the first load, so that the
 * errors of that load are captured.
 */
#include "platform/engine/animation/animation_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "tests/engine/document_test_types.h"

namespace engine {
namespace {

using testing::TempContent;

// GoogleTest builds a new fixture for each test, so neither documents already loaded by the
// library nor log entries carry over from one test to the next.
class AnimationLibraryTest : public ::testing::Test {
protected:
    // Runs before each test body, so paths such as "Animations/Wave" resolve inside the temporary
    // folder by the time a test loads anything.
    void SetUp() override { resources.AddRoot(content.Root()); }
    // Takes the path without its extension, the same form the library is asked for, so one string
    // serves both for writing and for loading.
    void Write(const std::string& path, const std::string& json) { content.Write(path + ".json", json); }
    // Gives the full file name that an error is expected to carry, as opposed to the resource path
    // used to ask for the document.
    std::string FileOf(const std::string& path) { return (content.Root() / (path + ".json")).string(); }

    // Declaration order matters from here on: members are built top to bottom, and resources needs
    // log, while library needs both. They are destroyed in reverse, so the library goes before
    // what it was built from.
    TempContent content{"animation-library"};
    Log log;
    Resources resources{log};
    AnimationLibrary library{resources, log};
};

// Covers the optional parts of a clip as well: the second and third tracks leave out the path, and
// their vectors give only two of three numbers.
TEST_F(AnimationLibraryTest, ReadsAClipWithItsTracksAndEvents) {
    Write("Animations/Wave", R"({"kind": "clip", "duration": 0.8, "loop": true,
        "tracks": [
            {"path": "Body/Arm", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.4, "value": 45}]},
            {"property": "position", "keys": [{"time": 0.2, "value": [1, 2]}]},
            {"property": "scale", "keys": [{"time": 0.2, "value": [2, 2]}]}
        ],
        "events": [{"time": 0.4, "operation": "Hello"}, {"time": 0.4, "operation": "Again"}]})");
    const AnimationClip* clip = library.LoadClip("Animations/Wave");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->path, "Animations/Wave");
    EXPECT_EQ(clip->duration, 0.8f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 3u);
    EXPECT_EQ(clip->tracks[0].path, "Body/Arm");
    EXPECT_EQ(clip->tracks[0].property, AnimatedProperty::Rotation);
    // Time 0.2 lies halfway between the keys at 0 and 0.4, so the value is halfway from 0 to 45.
    EXPECT_EQ(clip->tracks[0].Linear(0.2f).x, 22.5f);
    EXPECT_EQ(clip->tracks[1].keys[0].vector, Vector3(1, 2, 0));  // a position's z defaults to 0
    EXPECT_EQ(clip->tracks[2].keys[0].vector, Vector3(2, 2, 1));  // a scale's to 1
    ASSERT_EQ(clip->events.size(), 2u);
    // Both events sit at 0.4, so this checks that events with equal times keep their document
    // order.
    EXPECT_EQ(clip->events[1].operation, "Again");
    // Compares addresses, not contents: a second load must hand out the very same clip object.
    EXPECT_EQ(library.LoadClip("Animations/Wave"), clip);  // cached
}

TEST_F(AnimationLibraryTest, BrokenDocumentsAreRefusedWithTheirPlaceNamed) {
    // Idle and Machine are valid documents that the cases below refer to. With them in place, a
    // case that names a clip fails for its own fault and not for a missing file.
    Write("Idle", R"({"kind": "clip", "duration": 1})");
    Write("Machine", R"({"kind": "stateMachine", "states": [{"name": "Idle", "clip": "Idle"}]})");
    struct Case {
        const char* json;
        // The expected place inside the document. It is empty when the fault concerns the document
        // as a whole, such as bad JSON or a missing top-level key.
        const char* pointer;
        // Only a part of the expected message, so the wording around it can change without
        // breaking the case.
        const char* fault;
    };
    // Each document is meant to hold a single fault, with the rest valid, so that the reported
    // place is unambiguous. The list runs from syntax and kind through clip fields, tracks, keys
    // and events to states, parameters and transitions. A missing key is reported at the object
    // that lacks it, a bad value at the value itself: no duration gives "", a duration of 0 gives
    // "/duration".
    const std::vector<Case> cases = {
        {R"({"kind": "clip", "duration": 1,)", "", "bad JSON at line 1"},
        {R"([1, 2])", "", "expected an animation document (an object), got an array"},
        {R"({"duration": 1})", "", "missing key 'kind'"},
        {R"({"kind": "movie"})", "/kind", "unknown kind 'movie'"},
        {R"({"kind": "clip", "duration": 1, "duration": 2})", "/duration", "more than once"},
        {R"({"kind": "clip"})", "", "missing key 'duration'"},
        {R"({"kind": "clip", "duration": 0})", "/duration", "above 0"},
        {R"({"kind": "clip", "duration": 1, "looping": true})", "/looping", "unknown key 'looping' in a clip"},
        {R"({"kind": "clip", "duration": 1, "tracks": [{"property": "colour", "keys": []}]})", "/tracks/0/property",
         "unknown property 'colour'"},
        {R"({"kind": "clip", "duration": 1, "tracks": [{"property": "active", "keys": []}]})", "/tracks/0/keys",
         "at least one key"},
        {R"({"kind": "clip", "duration": 1, "tracks": [{"path": "Arm//Hand", "property": "active",
            "keys": [{"time": 0, "value": true}]}]})", "/tracks/0/path", "not a child path"},
        {R"({"kind": "clip", "duration": 1, "tracks": [{"property": "active",
            "keys": [{"time": 0, "value": 1}]}]})", "/tracks/0/keys/0/value", "expected true or false"},
        {R"({"kind": "clip", "duration": 1, "tracks": [{"property": "sprite",
            "keys": [{"time": 0, "value": "../secret"}]}]})", "/tracks/0/keys/0/value", "not a resource path"},
        {R"({"kind": "clip", "duration": 1, "tracks": [{"property": "position",
            "keys": [{"time": 0, "value": [1]}]}]})", "/tracks/0/keys/0/value", "expected [x, y] or [x, y, z]"},
        {R"({"kind": "clip", "duration": 1, "tracks": [{"property": "rotation",
            "keys": [{"time": 0.5, "value": 1}, {"time": 0.25, "value": 2}]}]})", "/tracks/0/keys/1/time",
         "comes before the previous key"},
        {R"({"kind": "clip", "duration": 1, "events": [{"time": 1.5, "operation": "Go"}]})", "/events/0/time",
         "outside the clip"},
        {R"({"kind": "clip", "duration": 1, "events": [{"time": 0.5, "operation": ""}]})", "/events/0/operation",
         "must not be empty"},
        {R"({"kind": "stateMachine", "states": []})", "/states", "at least one state"},
        {R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Idle"}, {"name": "A", "clip": "Idle"}]})",
         "/states/1/name", "a second state named 'A'"},
        {R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Nowhere"}]})", "/states/0/clip",
         "no clip document 'Nowhere'"},
        {R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Machine"}]})", "/states/0/clip",
         "is a state machine, not a clip"},
        {R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Idle", "speed": -1}]})", "/states/0/speed",
         "must not be negative"},
        {R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Idle"}], "defaultState": "B"})",
         "/defaultState", "no state named 'B'"},
        {R"({"kind": "stateMachine", "parameters": [{"name": "go", "type": "int"}],
            "states": [{"name": "A", "clip": "Idle"}]})", "/parameters/0/type", "unknown parameter type 'int'"},
        {R"({"kind": "stateMachine", "parameters": [{"name": "go", "type": "trigger", "default": true}],
            "states": [{"name": "A", "clip": "Idle"}]})", "/parameters/0/default", "only a bool parameter"},
        {R"({"kind": "stateMachine", "parameters": [{"name": "on", "type": "bool"}],
            "states": [{"name": "A", "clip": "Idle"}],
            "transitions": [{"from": "A", "to": "A", "trigger": "on"}]})", "/transitions/0/trigger",
         "no trigger parameter named 'on'"},
        {R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Idle"}],
            "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "/transitions/0/to", "no state named 'B'"},
        {R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Idle"}],
            "transitions": [{"from": "A", "to": "A"}]})", "/transitions/0", "needs a trigger, a flag or an exit time"},
        {R"({"kind": "stateMachine", "parameters": [{"name": "go", "type": "trigger"}],
            "states": [{"name": "A", "clip": "Idle"}],
            "transitions": [{"from": "A", "to": "A", "trigger": "go", "value": false}]})", "/transitions/0/value",
         "only a flag transition has a value"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Adds the document's text to any failure below, which would otherwise show only the
        // shared line in this loop.
        SCOPED_TRACE(c.json);
        // A new name for each case means that no case can be answered from the result of an
        // earlier one.
        const std::string path = "Broken " + std::to_string(i);
        Write(path, c.json);
        auto error = library.Validate(path);
        // Must stop the test when there is no error, because the lines below dereference it.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->file, FileOf(path));
        EXPECT_EQ(error->jsonPath, c.pointer);
        EXPECT_NE(error->message.find(c.fault), std::string::npos) << error->message;
    }
}

TEST_F(AnimationLibraryTest, AStateMachineWithABrokenClipNamesTheClipAndIsLoggedOnce) {
    // The key at time 2 lies outside the clip's duration of 1, which is the one fault here; the
    // state machine itself is well formed.
    Write("Animations/Bad Clip", R"({"kind": "clip", "duration": 1, "tracks": [{"property": "active",
        "keys": [{"time": 2, "value": true}]}]})");
    Write("Animations/Machine", R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Animations/Bad Clip"}]})");
    MemoryLogSink sink(log);
    EXPECT_EQ(library.LoadStateMachine("Animations/Machine"), nullptr);
    // The repeated load must fail again without a second log entry; the count of 1 below covers
    // both loads and the Validate call.
    EXPECT_EQ(library.LoadStateMachine("Animations/Machine"), nullptr);
    auto error = library.Validate("Animations/Machine");
    ASSERT_TRUE(error.has_value());
    // The error points into the clip's file, where the mistake has to be mended, although the
    // state machine was what was asked for.
    EXPECT_EQ(error->file, FileOf("Animations/Bad Clip"));
    EXPECT_EQ(error->jsonPath, "/tracks/0/keys/0/time");
    EXPECT_EQ(sink.CountLevel(LogLevel::Error), 1u);
    EXPECT_EQ(sink.Count("Bad Clip.json /tracks/0/keys/0/time"), 1u);
}

// Covers references that lead back to a document still being read, first directly and then through
// a second machine. Loading has to end with an error instead of following the circle forever.
TEST_F(AnimationLibraryTest, AStateMachineNamedAsAClipWhileItIsReadIsRefusedWithThePlaceNamed) {
    Write("Self", R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Self"}]})");
    // The first state names a sound clip, so reading gets as far as the second one, which leads to
    // Pong and from there back to Ping.
    Write("Ping", R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Idle"}, {"name": "B", "clip": "Pong"}]})");
    Write("Pong", R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Ping"}]})");
    Write("Idle", R"({"kind": "clip", "duration": 1})");
    MemoryLogSink sink(log);
    EXPECT_EQ(library.LoadStateMachine("Self"), nullptr);
    auto error = library.Validate("Self");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file, FileOf("Self"));
    EXPECT_EQ(error->jsonPath, "/states/0/clip");
    EXPECT_NE(error->message.find("'Self' is a state machine, not a clip"), std::string::npos) << error->message;

    // The fault lies in the machine that names the other one back.
    EXPECT_EQ(library.LoadStateMachine("Ping"), nullptr);
    error = library.Validate("Ping");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file, FileOf("Pong"));
    EXPECT_EQ(error->jsonPath, "/states/0/clip");
    EXPECT_NE(error->message.find("'Ping' is a state machine, not a clip"), std::string::npos) << error->message;
    // One entry for Self and one for the circle of Ping and Pong: the machine that fails because
    // of the other adds none of its own, and neither do the Validate calls.
    EXPECT_EQ(sink.CountLevel(LogLevel::Error), 2u);
}

TEST_F(AnimationLibraryTest, AskingForTheOtherKindOrAnUnsafePathFindsNothing) {
    Write("Clip", R"({"kind": "clip", "duration": 1})");
    Write("Machine", R"({"kind": "stateMachine", "states": [{"name": "A", "clip": "Clip"}]})");
    MemoryLogSink sink(log);
    ASSERT_NE(library.LoadStateMachine("Machine"), nullptr);
    // The state holds the same clip object that LoadClip returns, so a clip reached through a
    // machine and one asked for directly share a single copy.
    EXPECT_EQ(library.LoadStateMachine("Machine")->states[0].clip, library.LoadClip("Clip"));
    // Both documents are valid and already loaded at this point, so the null results here and on
    // the next line come from the kind alone.
    EXPECT_EQ(library.LoadClip("Machine"), nullptr);
    EXPECT_EQ(library.LoadStateMachine("Clip"), nullptr);
    // A path that climbs out with ".." is refused for its form, and the sink must show that reason
    // exactly once.
    EXPECT_EQ(library.LoadClip("../Clip"), nullptr);
    EXPECT_EQ(sink.Count("not a resource path"), 1u);
}

}  // namespace
}  // namespace engine
