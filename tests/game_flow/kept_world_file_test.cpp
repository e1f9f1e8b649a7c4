/*
 * Tests saving and loading the kept world as JSON in an engine's preference folder. Station builds
 * sample data that covers the optional fields, and SetUp gives each test an empty folder before
 * loading preferences from it, because that load settles where the world file goes. The tests then
 * save, load, decode and remove, reading the raw file where its exact bytes matter. The last one
 * kills child processes while they save, to show that a save replaces the file as a whole.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game_flow/kept_world/kept_world_file.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/engine.h"

namespace {

namespace fs = std::filesystem;
using GameFlow::KeptHolder;
using GameFlow::KeptObject;
using GameFlow::KeptSwitch;
using GameFlow::KeptWorldData;
namespace File = GameFlow::KeptWorldFile;

// Binary mode leaves the bytes as they are, so the result can be compared with File::Encode
// directly. A file that can't be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

/// A station of `count` objects, every third one in a hand, with a few switches.
KeptWorldData Station(int count, float shift = 0.0f) {
    KeptWorldData data;
    data.game = "1.4";
    data.currentRoom = "Jail";
    for (int i = 0; i < count; ++i) {
        KeptObject o;
        o.path = "Break Room/Props/Cup " + std::to_string(i);
        o.room = "Break Room";
        // Neither 0.1 nor 1/3 has an exact binary form, so these positions show whether floats
        // survive the trip through text.
        o.position = {0.1f * static_cast<float>(i) + shift, -2.25f, 1.0f / 3.0f};
        // With seven objects, 0, 3 and 6 get a holder and 0 and 5 a liquid, so both, either one
        // and neither all occur.
        if (i % 3 == 0) o.holder = KeptHolder{"Front Office/Blue Monster/Body/Hands/Left", "IEHand"};
        if (i % 5 == 0) o.liquid = engine::Color{0.2f, 0.5f, 1.0f, 0.8f};
        data.objects.push_back(o);
    }
    // The two extra objects land at indices `count` and `count + 1`, which are 7 and 8 in the
    // round-trip test. This one has no room: that is accepted with inPalette set, whereas Decode
    // refuses an ordinary object without a room.
    KeptObject inStrip;
    inStrip.path = "Scene Manager/Character Palette/Contents/Green Monster";
    inStrip.inPalette = true;
    data.objects.push_back(inStrip);
    KeptObject held;
    held.path = "Jail/Props/Whistle";
    held.room = "Jail";
    held.drop = true;
    data.objects.push_back(held);
    // One switch carries only the flag and the other only the step, so the encoding has to cope
    // with either being absent.
    data.switches.push_back({"Jail/Jail Cell/Jail Door", "Jail", false, std::nullopt});
    data.switches.push_back({"Front Office/Lamps/Ceiling Lamp 1", "Front Office", std::nullopt, 1});
    data.cameras = {{"Front Office", 4.5f}, {"Jail", -0.1f}};
    return data;
}

/// An engine whose preferences live in a folder of the test's own, which is then its
/// persistent folder.
class KeptWorldFileTest : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart, and the test name keeps tests of one run apart.
    fs::path folder = fs::temp_directory_path() /
                      ("mps-kept-world-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};

    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine.Prefs().Load(folder / "prefs.json");
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path World() const { return folder / File::FILE_NAME; }
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("world.json.broken-", 0) == 0) out.push_back(entry.path());
        return out;
    }
};

TEST_F(KeptWorldFileTest, WhatIsSavedIsReadBackExactly) {
    const KeptWorldData saved = Station(7);
    ASSERT_TRUE(File::Save(engine, saved));
    std::optional<KeptWorldData> read = File::Load(engine);
    ASSERT_TRUE(read);
    // The text of what was read is the text that was written: every float, flag and name.
    EXPECT_EQ(File::Encode(*read), Read(World()));
    EXPECT_EQ(read->objects.size(), saved.objects.size());
    EXPECT_EQ(read->objects[1].position.z, 1.0f / 3.0f);
    ASSERT_TRUE(read->objects[0].holder);
    EXPECT_EQ(read->objects[0].holder->kind, "IEHand");
    EXPECT_TRUE(read->objects[7].inPalette);
    EXPECT_TRUE(read->objects[8].drop);
    EXPECT_EQ(read->switches[1].step, 1);
    ASSERT_EQ(read->cameras.size(), 2u);
    EXPECT_EQ(read->cameras[1], std::make_pair(std::string("Jail"), -0.1f));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0u);
}

TEST_F(KeptWorldFileTest, ARunWithoutAPreferenceFileKeepsNothingAndSaysNothing) {
    // This engine never loads preferences, so it has no folder and PathOf is empty. Save and Load
    // then report failure, while Remove succeeds because no file is left either way.
    engine::Engine bare;
    engine::MemoryLogSink bareLog{bare.GetLog()};
    EXPECT_TRUE(File::PathOf(bare).empty());
    EXPECT_FALSE(File::Save(bare, Station(2)));
    EXPECT_FALSE(File::Load(bare));
    EXPECT_TRUE(File::Remove(bare));
    EXPECT_TRUE(bareLog.Entries().empty());
}

TEST_F(KeptWorldFileTest, AFileThatCannotBeUnderstoodIsRefusedWithThePlaceNamed) {
    struct Case {
        const char* text;
        const char* place;
    };
    // Each text is paired with a fragment that the problem message must contain. Places are paths
    // into the JSON with array indices from 0, so "/objects/0/position" is the first object's
    // position and "/" is the root.
    const Case cases[] = {
        {"{\"format\": 1, \"objects\": [", "not valid JSON"},
        {"[1, 2]", "/: expected an object"},
        {"{\"objects\": []}", "/: missing \"format\""},
        {"{\"format\": 2, \"objects\": []}", "/format: format 2 is not 1"},
        {"{\"format\": \"1\", \"objects\": []}", "/format: expected a whole number"},
        {"{\"format\": 1}", "/: missing \"objects\""},
        {"{\"format\": 1, \"objects\": {}}", "/objects: expected an array"},
        {"{\"format\": 1, \"objects\": [{\"room\": \"Jail\", \"position\": [0, 0, 0]}]}",
         "/objects/0: missing \"path\""},
        {"{\"format\": 1, \"objects\": [{\"path\": \"a\", \"room\": \"Jail\", \"position\": [0, 0]}]}",
         "/objects/0/position: expected an array of 3 numbers"},
        {"{\"format\": 1, \"objects\": [{\"path\": \"a\", \"position\": [0, 0, 0]}]}",
         "/objects/0: an object needs a \"room\""},
        {"{\"format\": 1, \"objects\": [{\"path\": \"a\", \"room\": \"Jail\", \"position\": [0, 0, 0], \"holder\": 3}]}",
         "/objects/0/holder: expected an object or null"},
        {"{\"format\": 1, \"objects\": [], \"switches\": [{\"path\": \"d\", \"room\": \"Jail\", \"step\": -1}]}",
         "/switches/0/step: expected a whole number"},
        {"{\"format\": 1, \"objects\": [], \"cameras\": {\"Jail\": \"left\"}}", "/cameras/Jail: expected a finite number"},
        {"{\"format\": 1, \"format\": 1, \"objects\": []}", "/format: key appears more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        EXPECT_FALSE(File::Decode(c.text, problem));
        EXPECT_NE(problem.find(c.place), std::string::npos) << problem;
    }
}

TEST_F(KeptWorldFileTest, AFutureOrCorruptFileIsSetAsideWithOneWarningAndNeverDeleted) {
    // The first text is valid JSON in a newer format, the second isn't JSON at all; both must be
    // handled alike.
    for (const std::string& text : {std::string("{\"format\": 2, \"objects\": [], \"rooms\": {}}"),
                                   std::string("\x89PNG not a kept world")}) {
        SCOPED_TRACE(text);
        // Emptying the folder and the log for each text lets the counts below start from zero,
        // while the engine goes on using the same path.
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.Clear();
        Write(World(), text);
        EXPECT_FALSE(File::Load(engine));
        EXPECT_FALSE(fs::exists(World()));
        const std::vector<fs::path> aside = SetAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Read(aside[0]), text) << "kept as it was";
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(aside[0].string()));
        // The next save starts a new file beside the one set aside.
        ASSERT_TRUE(File::Save(engine, Station(1)));
        EXPECT_TRUE(File::Load(engine));
        EXPECT_EQ(SetAside().size(), 1u);
    }
}

TEST_F(KeptWorldFileTest, RemovingForgetsTheWorldAndRemovingNothingIsFine) {
    ASSERT_TRUE(File::Save(engine, Station(3)));
    EXPECT_TRUE(File::Remove(engine));
    EXPECT_FALSE(fs::exists(World()));
    EXPECT_FALSE(File::Load(engine));
    EXPECT_TRUE(File::Remove(engine));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0u);
}

// A child saves two worlds in turn as fast as it can and is killed at a random moment; the
// file it leaves must be one of the two, whole.
TEST_F(KeptWorldFileTest, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
    // The worlds differ in object count and in their x positions, so a cut-off or mixed file
    // matches neither text.
    const KeptWorldData worlds[2] = {Station(40), Station(400, 0.5f)};
    const std::string texts[2] = {File::Encode(worlds[0]), File::Encode(worlds[1])};
    // The kills land anywhere in the child's first three saves, however long a save takes on
    // this machine today (flushes included, sanitizers or not).
    const auto started = std::chrono::steady_clock::now();
    // These two saves are timed to scale the waits below. They also leave a whole world on disk,
    // so a child killed before it finishes its first save still has an old file to leave behind.
    ASSERT_TRUE(File::Save(engine, worlds[1]));
    ASSERT_TRUE(File::Save(engine, worlds[0]));
    const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 2;
    // The seed is fixed, but the range follows the measured time: from 0 to three saves plus 1000
    // microseconds. At 2000 microseconds a save, a wait is at most 7000.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> wait(0, static_cast<int>(3 * perSave.count()) + 1000);
    int seen[2] = {0, 0};
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child can't run on into the rest of the test or into
            // TearDown, which would delete the shared folder. Starting at `round` alternates the
            // world written first: even rounds begin with worlds[0], odd ones with worlds[1].
            for (int i = round;; ++i) File::Save(engine, worlds[i % 2]);
        }
        ::usleep(static_cast<useconds_t>(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure that it has stopped writing before the file is
        // read. WIFSIGNALED confirms that a signal ended it rather than a normal exit.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string text = Read(World());
        const int which = text == texts[0] ? 0 : text == texts[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "round " << round << ": " << text.size() << " bytes that are neither world";
        std::string problem;
        ASSERT_TRUE(File::Decode(text, problem)) << problem;
        ++seen[which];
    }
    // Both came up: the kills fell both between saves and in the middle of them.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    // The temporaries of the killed saves are cleared by the next save.
    ASSERT_TRUE(File::Save(engine, worlds[0]));
    // The comparison adds 1 for each name other than prefs.json. A total of 1 is the world file
    // alone, so a temporary left by a killed save would raise it.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.path().filename() != "prefs.json";
    EXPECT_EQ(files, 1u);
}

}  // namespace
