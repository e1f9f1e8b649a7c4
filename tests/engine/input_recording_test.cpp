/*
 * Checks the life of an input recording: built in memory, written as JSON text, parsed back, read
 * from a file and replayed into a running engine. Both readers return an optional error, so a
 * false result means success, and a refusal must leave the caller's recording as it was. The
 * refusal tests therefore start from a filled recording and look at it again afterwards. The
 * replay test runs a headless backend with a fixed step, where a component notes the frame in
 * which each input arrives.
 */
#include "platform/engine/input/input_recording.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/engine/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/headless/headless_backend.h"

namespace engine {
namespace {

using Kind = RecordedInput::Kind;

// A sample with pointer events, the back key and both pause changes. Times never go backwards,
// since the parser refuses an input earlier than the one before it, but two inputs may share a
// time, as at 0.1.
InputRecording EveryKind() {
    InputRecording r;
    r.screen = "Scenes/FrontOffice";
    r.screenSize = {1280, 720};
    r.Add(0.0, {PointerEvent::Type::Down, -1, {640.5f, 360.25f}});
    // Neither 0.1 nor 700.1f has an exact binary form, so these values show whether the written
    // digits are enough to restore the same number.
    r.Add(0.1, {PointerEvent::Type::Move, -1, {700.1f, 0.0f}});
    r.Add(0.1, {PointerEvent::Type::Down, 9, {1.0f, 2.0f}});
    r.Add(0.2, {PointerEvent::Type::Up, -1, {700.1f, 0.0f}});
    r.Add(1.5, Kind::BackKey);
    r.Add(2.0, Kind::Pause);
    r.Add(2.5, Kind::Resume);
    return r;
}

TEST(InputRecordingTest, WrittenTextReadsBackEqual) {
    InputRecording original = EveryKind();
    InputRecording read;
    // The result is the error, if there is one, so false means the text was accepted.
    ASSERT_FALSE(ParseInputRecording(WriteInputRecording(original), "session.json", read));

    EXPECT_EQ(read.screen, original.screen);
    EXPECT_EQ(read.screenSize.x, 1280.0f);
    EXPECT_EQ(read.screenSize.y, 720.0f);
    ASSERT_EQ(read.inputs.size(), original.inputs.size());
    for (size_t i = 0; i < read.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordedInput& a = original.inputs[i];
        const RecordedInput& b = read.inputs[i];
        EXPECT_EQ(b.time, a.time);
        EXPECT_EQ(b.kind, a.kind);
        // The other kinds carry no pointer data; the format even refuses a pointer key on a pause.
        if (a.kind != Kind::Pointer) continue;
        EXPECT_EQ(b.pointer.type, a.pointer.type);
        EXPECT_EQ(b.pointer.pointerId, a.pointer.pointerId);
        EXPECT_EQ(b.pointer.screenPosition.x, a.pointer.screenPosition.x);
        EXPECT_EQ(b.pointer.screenPosition.y, a.pointer.screenPosition.y);
    }
}

TEST(InputRecordingTest, AnEmptyRecordingWithoutScreenFactsRoundTrips) {
    // Starts filled, so the checks below prove that parsing replaces old values instead of adding
    // to them.
    InputRecording read = EveryKind();
    ASSERT_FALSE(ParseInputRecording(WriteInputRecording(InputRecording{}), "empty.json", read));
    EXPECT_TRUE(read.screen.empty());
    EXPECT_EQ(read.screenSize.x, 0.0f);
    EXPECT_TRUE(read.inputs.empty());
}

// Each case gives a text, the JSON path the error must name and a part of its message. The path
// goes down to the faulty value: when the second input has time 1 after a first at time 2, it is
// /inputs/1/time. Faults of the whole document have an empty path.
TEST(InputRecordingTest, AMalformedRecordingIsRefusedWithThePlaceNamedAndChangesNothing) {
    struct Case {
        const char* text;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {R"({"version": 1, "inputs": [)", "", "bad JSON at line 1"},
        {R"([])", "", "expected an object"},
        {R"({"inputs": []})", "/version", "missing"},
        {R"({"version": 2, "inputs": []})", "/version", "reads version 1"},
        {R"({"version": 1, "inputs": [], "speed": 2})", "/speed", "unknown key"},
        {R"({"version": 1, "screenSize": [0, 720], "inputs": []})", "/screenSize", "above 0"},
        {R"({"version": 1, "screenSize": [3e38, 720], "inputs": []})", "/screenSize", "at most 16384 pixels"},
        {R"({"version": 1, "screenSize": [1920, 16385], "inputs": []})", "/screenSize", "at most 16384 pixels"},
        {R"({"version": 1})", "/inputs", "missing"},
        {R"({"version": 1, "inputs": [3]})", "/inputs/0", "expected an object"},
        {R"({"version": 1, "inputs": [{"type": "back"}]})", "/inputs/0/time", "missing"},
        {R"({"version": 1, "inputs": [{"time": -1, "type": "back"}]})", "/inputs/0/time", "0 or more"},
        {R"({"version": 1, "inputs": [{"time": 0, "type": "tap"}]})", "/inputs/0/type", "expected one of"},
        {R"({"version": 1, "inputs": [{"time": 0, "type": "down", "x": 1, "y": 2}]})", "/inputs/0/pointer", "missing"},
        {R"({"version": 1, "inputs": [{"time": 0, "type": "up", "pointer": 0.5, "x": 1, "y": 2}]})",
         "/inputs/0/pointer", "integer"},
        {R"({"version": 1, "inputs": [{"time": 0, "type": "move", "pointer": 0, "x": "1", "y": 2}]})",
         "/inputs/0/x", "a number"},
        {R"({"version": 1, "inputs": [{"time": 0, "type": "pause", "pointer": 0}]})", "/inputs/0/pointer",
         "not used"},
        {R"({"version": 1, "inputs": [{"time": 0, "type": "back", "button": 1}]})", "/inputs/0/button", "unknown key"},
        {R"({"version": 1, "inputs": [{"time": 2, "type": "back"}, {"time": 1, "type": "back"}]})",
         "/inputs/1/time", "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputRecording kept = EveryKind();
        std::optional<DocumentError> error = ParseInputRecording(c.text, "replays/bad.json", kept);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->file, "replays/bad.json");
        EXPECT_EQ(error->jsonPath, c.path);
        // Only a part of the message is compared, so its wording around that part can change.
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
        // The refused text must not have touched the target, which still holds its 7 inputs.
        EXPECT_EQ(kept.inputs.size(), EveryKind().inputs.size());
    }
}

// The accepted side of the limit: 16384 passes here, while 16385 is refused in the table above.
// The other side, 1, only has to be above 0.
TEST(InputRecordingTest, AScreenOfTheLargestSideIsKept) {
    InputRecording read;
    ASSERT_FALSE(ParseInputRecording(R"({"version": 1, "screenSize": [16384, 1], "inputs": []})", "wide.json", read));
    EXPECT_EQ(read.screenSize, (Vector2{16384, 1}));
}

class InputRecordingFileTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("mps-recording-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A file of `size` zero bytes that takes no room on disk.
    std::filesystem::path Sparse(const std::string& name, std::uintmax_t size) {
        std::filesystem::path file = dir / name;
        // The unnamed stream creates the file and closes it within this statement; resize_file
        // needs a file that already exists.
        std::ofstream{file};
        std::filesystem::resize_file(file, size);
        return file;
    }
};

TEST_F(InputRecordingFileTest, ReadsARecordingWrittenToAFile) {
    std::filesystem::path file = dir / "session.json";
    // The unnamed stream is flushed and closed at the end of this statement, so the read below
    // sees the whole text.
    std::ofstream(file, std::ios::binary) << WriteInputRecording(EveryKind());
    InputRecording read;
    ASSERT_FALSE(ReadInputRecordingFile(file, read));
    EXPECT_EQ(read.screen, "Scenes/FrontOffice");
    EXPECT_EQ(read.inputs.size(), EveryKind().inputs.size());
}

TEST_F(InputRecordingFileTest, WhatIsNotARegularFileOfAtMostTheLimitIsRefusedNamingIt) {
    // Nothing ever opens this pipe for writing, so a reader that simply opened it and waited would
    // hang the test. The kind of file has to be found out without blocking.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    std::vector<Case> cases = {
        {dir, "a folder, not a recording file"},
        {dir / "pipe", "not a regular file"},
        {dir / "missing.json", "cannot open the recording: No such file"},
        {Sparse("huge.json", InputRecording::MAX_FILE_BYTES + 1), "bytes, more than the 64 MiB a recording may be"},
        // Exactly at the limit it is read, and refused as JSON rather than for its size.
        {Sparse("at-limit.json", InputRecording::MAX_FILE_BYTES), "bad JSON"},
    };
    // This device never reaches an end, so it must be refused for what it is and not by counting
    // bytes. The case is left out on systems without it.
    if (std::filesystem::exists("/dev/zero")) cases.push_back({"/dev/zero", "not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        InputRecording kept = EveryKind();
        std::optional<DocumentError> error = ReadInputRecordingFile(c.file, kept);
        ASSERT_TRUE(error);
        // The error names the file as the caller gave it, which is how a user can tell which
        // recording failed.
        EXPECT_EQ(error->file, c.file.string());
        EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
        EXPECT_EQ(kept.inputs.size(), EveryKind().inputs.size());
    }
}

// Notes, per frame, the back key and the pause changes it sees.
class InputWatcher : public Component {
public:
    // Borrows the list from the test and writes to it only while frames run.
    explicit InputWatcher(Node& node, std::vector<std::string>* seen) : Component(node), seen_(seen) {}

protected:
    // The back key is a state that is polled each frame, while a pause change arrives through its
    // own callback.
    void Update() override {
        if (GetEngine().BackKeyDown()) Note("back");
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

private:
    // Adds the frame number to the word, so the back key in frame 3 reads "back@3".
    void Note(const char* what) {
        seen_->push_back(std::string(what) + "@" + std::to_string(GetEngine().Time().frameCount));
    }
    std::vector<std::string>* seen_;
};

TEST(InputRecordingTest, AReplayFeedsEachInputToTheFirstFrameStartingAtOrAfterItsTime) {
    Engine engine;
    // 0.0625 is a sixteenth, exact in binary, so frame times add up without rounding and an input
    // due exactly at a frame's start isn't missed.
    headless::HeadlessBackend backend(engine, 0.0625f);
    std::vector<std::string> seen;
    engine.CreateNode("watcher")->AddComponent<InputWatcher>(&seen);
    // Two frames pass first, so a replay that counted from the engine's start would put the inputs
    // in the wrong frames.
    backend.RunFrames(2);

    // Times count from the next frame: 0 is frame 3, one step later frame 4, 0.1 s falls
    // inside frame 4 and so waits for frame 5.
    InputRecording recording;
    recording.Add(0.0, Kind::BackKey);
    recording.Add(0.0625, Kind::Pause);
    recording.Add(0.1, Kind::Resume);
    recording.Add(0.1, Kind::BackKey);
    backend.Schedule(recording);
    // Runs frames 3 to 6. The last one should see nothing, which shows that no input is delivered
    // twice.
    backend.RunFrames(4);

    EXPECT_EQ(seen, (std::vector<std::string>{"back@3", "pause@4", "resume@5", "back@5"}));
    EXPECT_EQ(backend.PendingInputCount(), 0u);
}

}  // namespace
}  // namespace engine
