/*
 * Checks a store of typed preference values: how it behaves in memory, what it writes to its JSON
 * file, how it treats files it can't accept, and where the default path lies. The fixture gives
 * each test an empty folder and a log whose entries are kept in memory, so a test can judge the
 * files left behind as well as the warnings. The round-trip tests save from one store and load
 * into another, so the values can only have travelled through the disk. Failure tests also check
 * that the user's bytes survive, either in place or in a copy set aside.
 */
#include "platform/engine/device/preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {
namespace fs = std::filesystem;

// Shared ground for the tests: a private folder, the usual preference path in it, and a captured
// log. SetUp makes only the folder, so `file` doesn't exist until a test or a Save creates it.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders. Ids get reused, so a folder left by an earlier run is deleted
        // first.
        folder = fs::temp_directory_path() /
                 ("mps-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "prefs.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Replaces what the path held. Binary mode and the string's own length keep zero bytes and
    // line ends as given, and the stream closes on return, so a following Load sees all the bytes.
    static void WriteFile(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // Stream buffer iterators don't skip white space, so the result can be compared byte for byte.
    // A file that can't be opened gives an empty string, so existence needs its own check.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Files in the folder whose names start with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        // The iteration doesn't go down into subfolders and has no defined order. Callers that
        // compare several files must sort them first.
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            // Searching backwards from position 0 can match only at the start, so "other.json.tmp"
            // isn't found by the prefix "prefs.json".
            if (e.path().filename().string().rfind(prefix, 0) == 0) {
                found.push_back(e.path());
            }
        }
        return found;
    }
    // A folder holding only a preference file of these bytes, and an empty log.
    void StartWithFile(const std::string& bytes) {
        // The prefix also matches copies set aside by an earlier case, so each case can expect
        // exactly one. The list is complete before the first removal, so the folder doesn't change
        // under the iterator.
        for (const fs::path& old : FilesStartingWith("prefs.json")) fs::remove(old);
        logged.Clear();
        WriteFile(file, bytes);
    }

    Log log;
    // Takes a reference to `log`, so it must stay declared after it: members are built in order
    // and destroyed in reverse.
    MemoryLogSink logged{log};
    fs::path folder;
    fs::path file;
};

// Reading a key as another type gives the caller's default and converts nothing: "n" holds int 3,
// yet GetFloat("n", -1.0f) returns -1. None of these misses may log anything.
TEST_F(PreferencesTest, KeyHoldsOneValueOfOneType) {
    Preferences prefs(log);
    prefs.SetInt("n", 3);
    prefs.SetFloat("f", 0.5f);
    prefs.SetString("s", "Blue");

    EXPECT_EQ(prefs.GetInt("n"), 3);
    EXPECT_EQ(prefs.GetFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("n", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("f"), 0.5f);
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("s"), "Blue");
    EXPECT_EQ(prefs.GetInt("s"), 0);
    EXPECT_EQ(prefs.GetFloat("s"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.GetInt("missing", 9), 9);

    // Setting another type replaces the value; the old type reads as default.
    prefs.SetString("n", "three");
    EXPECT_EQ(prefs.GetInt("n", -1), -1);
    EXPECT_EQ(prefs.GetString("n"), "three");

    EXPECT_TRUE(prefs.HasKey("f"));
    prefs.DeleteKey("f");
    // Deleting an absent key must be harmless. After both deletes "n" and "s" remain, hence the
    // count of 2.
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("f"));
    EXPECT_EQ(prefs.Count(), 2u);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("n"));
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_TRUE(logged.Entries().empty());
}

TEST_F(PreferencesTest, SavedValuesReadBackExactly) {
    // Edge values for the decimal text: negative zero, the smallest subnormal, both ends of the
    // finite range, and the infinities, which JSON numbers can't express.
    const float floats[] = {0.1f, -0.0f, 1e-45f, FLT_MIN, FLT_MAX, -FLT_MAX, 123456.789f,
                            INFINITY, -INFINITY};
    {
        // The inner scope ends this store before the second one is built, so nothing but the file
        // links them.
        Preferences prefs(log, file);
        prefs.SetInt("min", INT32_MIN);
        prefs.SetInt("max", INT32_MAX);
        for (size_t i = 0; i < std::size(floats); ++i) {
            prefs.SetFloat("f" + std::to_string(i), floats[i]);
        }
        prefs.SetFloat("nan", std::nanf(""));
        prefs.SetString("empty", "");
        prefs.SetString("unicode", "Gr\xc3\xbc\xc3\x9f dich \xf0\x9f\x91\xae \"quoted\" \\ \n");
        prefs.SetString("a/b~c", "slash and tilde key");
        prefs.SetString("", "empty key");
        ASSERT_TRUE(prefs.Save());
    }

    Preferences loaded(log, file);
    EXPECT_EQ(loaded.GetInt("min"), INT32_MIN);
    EXPECT_EQ(loaded.GetInt("max"), INT32_MAX);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // 42 isn't among the saved floats, so a lost key can't pass as a correct value.
        const float v = loaded.GetFloat("f" + std::to_string(i), 42.0f);
        uint32_t got = 0;
        uint32_t want = 0;
        // Comparing bits catches what == would miss: -0.0f == 0.0f is true, though their bits
        // differ. NaN is checked separately below, by isnan, because it never equals itself.
        std::memcpy(&got, &v, sizeof got);
        std::memcpy(&want, &floats[i], sizeof want);
        EXPECT_EQ(got, want) << "float " << floats[i];
    }
    EXPECT_TRUE(std::isnan(loaded.GetFloat("nan")));
    EXPECT_TRUE(loaded.HasKey("empty"));
    // The default "x" tells a stored empty string from a missing key, which would return "x".
    EXPECT_EQ(loaded.GetString("empty", "x"), "");
    EXPECT_EQ(loaded.GetString("unicode"), "Gr\xc3\xbc\xc3\x9f dich \xf0\x9f\x91\xae \"quoted\" \\ \n");
    EXPECT_EQ(loaded.GetString("a/b~c"), "slash and tilde key");
    EXPECT_EQ(loaded.GetString(""), "empty key");
    // Seven single keys (min, max, nan, empty, unicode, a/b~c and the empty key) plus nine floats
    // make 16, so no key was dropped or merged.
    EXPECT_EQ(loaded.Count(), 7u + std::size(floats));
    EXPECT_TRUE(logged.Entries().empty());
}

TEST_F(PreferencesTest, FileIsReadableJsonInTheDocumentedShape) {
    Preferences prefs(log, file);
    prefs.SetInt("sound", 1);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("odd", -INFINITY);
    prefs.SetString("name", "Blue");
    ASSERT_TRUE(prefs.Save());

    const std::string text = ReadFile(file);
    // Comparing parsed documents ignores key order and spacing. The 0.1 here is a double, so the
    // saved text must parse to that very double; 0.1f widened to double is about 0.10000000149 and
    // would not match.
    const nlohmann::json expected = {
        {"version", 1},
        {"values",
         {{"sound", {{"int", 1}}},
          {"volume", {{"float", 0.1}}},
          {"odd", {{"float", "-Infinity"}}},
          {"name", {{"string", "Blue"}}}}}};
    EXPECT_EQ(nlohmann::json::parse(text), expected);
    // The shortest decimal, not the float's full binary expansion.
    EXPECT_NE(text.find("0.1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.100000"), std::string::npos) << text;
}

TEST_F(PreferencesTest, MissingFileIsEmptyAndSaveCreatesItsFolder) {
    const fs::path nested = folder / "deeper" / "still" / "prefs.json";
    // The constructor loads the path at once. A file that doesn't exist is the normal first start,
    // so it must give an empty store without a warning.
    Preferences prefs(log, nested);
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_TRUE(logged.Entries().empty());

    prefs.SetInt("n", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_TRUE(FilesStartingWith("prefs.json.").empty());
    EXPECT_FALSE(fs::exists(nested.string() + ".tmp"));
}

TEST_F(PreferencesTest, SaveReplacesOldFileAndIgnoresAStaleTemporary) {
    WriteFile(file.string() + ".tmp", "left over from a crash");
    {
        Preferences prefs(log, file);
        prefs.SetInt("n", 1);
        prefs.SetString("gone later", "x");
        ASSERT_TRUE(prefs.Save());
        // Deleting changes the store in memory, and the second Save must carry it to disk. If Save
        // merged with the old file, this key would come back.
        prefs.DeleteKey("gone later");
        prefs.SetInt("n", 2);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    Preferences loaded(log, file);
    EXPECT_EQ(loaded.GetInt("n"), 2);
    EXPECT_FALSE(loaded.HasKey("gone later"));
}

// An older build saving at the same moment writes through "<file>.tmp"; what it writes
// after this store's Save must not land in the saved file.
TEST_F(PreferencesTest, WritesThroughTheOldTemporaryNameDoNotReachTheSavedFile) {
    const std::string old = file.string() + ".tmp";
    // The descriptor stays tied to the file it opened, even after that file is renamed or
    // unlinked. Had Save written through this name and renamed it into place, `held` would now
    // point into the saved preferences.
    const int held = ::open(old.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    Preferences prefs(log, file);
    prefs.SetInt("sound", 1);
    prefs.SetString("name", "Blue");
    ASSERT_TRUE(prefs.Save());

    // Nothing has been written through `held` yet, so these 300 bytes land at offset 0. In a
    // shared file they would overwrite the start of the JSON and make the Load below fail.
    const std::string garbage(300, '#');
    EXPECT_EQ(::write(held, garbage.data(), garbage.size()), static_cast<ssize_t>(garbage.size()));
    ::close(held);

    // Built without a path so that Load is called openly and its result can be checked; the
    // constructor has no return value.
    Preferences loaded(log);
    EXPECT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetInt("sound"), 1);
    EXPECT_EQ(loaded.GetString("name"), "Blue");
    EXPECT_TRUE(logged.Entries().empty());
}

// Two stores saving the same file at once: the file is always one of the two whole
// documents, and neither save fails.
TEST_F(PreferencesTest, SavesAtTheSameTimeLeaveAWholeFile) {
    constexpr int ROUNDS = 200;
    constexpr int WRITERS = 2;
    // Three parties: two writers and the checking thread. Each round passes the barrier twice,
    // once to release both saves together and once when both are done. The checker reads between
    // the second pass and the next round's first, so a load never overlaps a save.
    std::barrier sync(WRITERS + 1);
    std::atomic<int> failedSaves{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        // `w` is captured by value because the loop variable changes and ends while the threads
        // run; the other captures outlive the threads, which are joined below.
        writers.emplace_back([&, w] {
            // A log for each thread leaves the file as the only thing the stores contend for. Both
            // stores are also built before the first barrier opens, so their loading can't meet a
            // save.
            Log own;
            Preferences prefs(own, file);
            prefs.SetInt("writer", w);
            // Big enough that writing it is not one quick step.
            prefs.SetString("payload", std::string(64 * 1024, static_cast<char>('a' + w)));
            for (int round = 0; round < ROUNDS; ++round) {
                sync.arrive_and_wait();
                if (!prefs.Save()) {
                    ++failedSaves;
                }
                // Reached after a failed save too. Leaving the loop early would make the other two
                // threads wait forever.
                sync.arrive_and_wait();
            }
        });
    }
    int broken = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        sync.arrive_and_wait();
        sync.arrive_and_wait();
        Log own;
        Preferences loaded(own);
        // The letter of the payload must fit the writer number: writer 1 goes with 65536 times
        // 'b'. A file mixed from both saves fails here even if it is valid JSON. Load comes first
        // because the other checks need its result.
        const bool whole = loaded.Load(file) && loaded.Count() == 2 && loaded.HasKey("writer") &&
                           loaded.GetString("payload") ==
                               std::string(64 * 1024, static_cast<char>('a' + loaded.GetInt("writer")));
        if (!whole) {
            ++broken;
            // A refused Load moves the file aside, so a bad round would leave a copy behind.
            // Removing it keeps the copies from piling up over the remaining rounds.
            for (const fs::path& aside : FilesStartingWith("prefs.json.corrupt-")) {
                fs::remove(aside);
            }
        }
    }
    for (std::thread& t : writers) {
        t.join();
    }
    EXPECT_EQ(broken, 0) << "of " << ROUNDS << " rounds";
    EXPECT_EQ(failedSaves.load(), 0);
    EXPECT_TRUE(FilesStartingWith("prefs.json.tmp").empty());
}

// A leftover is removed only if its name has the exact form, it is a regular file in the
// preference file's own folder, and its process is gone or it is old. Each entry that must stay
// breaks one of these conditions.
TEST_F(PreferencesTest, SaveRemovesOnlyTheTemporariesThatCrashedSavesLeft) {
    const std::string gone = std::to_string(INT32_MAX);  // beyond any pid the system gives
    const std::string own = std::to_string(::getpid());
    const fs::path outside = folder / "elsewhere";
    fs::create_directories(outside);
    // Target of the link made below. Its content is checked at the end, so neither deleting nor
    // writing through the link would go unnoticed.
    WriteFile(outside / "target", "not ours");
    WriteFile(outside / ("prefs.json.tmp." + gone + ".00000000000000ab"), "another folder");

    struct Entry {
        std::string name;
        bool removed;
    };
    const Entry entries[] = {
        {"prefs.json.tmp." + gone + ".00000000000000ab", true},   // its process is gone
        {"prefs.json.tmp." + own + ".00000000000000cd", true},    // made an hour ago
        {"prefs.json.tmp", true},                                 // the name older builds used
        {"prefs.json.tmp." + own + ".00000000000000ab", false},   // a save of this process under way
        {"prefs.json.tmp." + gone + ".00000000000000AB", false},  // not a name Save makes
        {"prefs.json.tmp." + gone + ".ab", false},
        {"prefs.json.tmp." + gone + ".00000000000000ab.bak", false},
        {"prefs.json.tmp.x.00000000000000ab", false},
        {"prefs.json.tmp.0" + gone + ".00000000000000ab", false},
        {"prefs.json.tmp.." + std::string(16, 'a'), false},
        {"other.json.tmp." + gone + ".00000000000000ab", false},
        {"prefs.json.tmp." + gone + ".0000000000000001", false},  // a link, made below
        {"prefs.json.tmp." + gone + ".0000000000000002", false},  // a folder, made below
    };
    for (const Entry& e : entries) {
        if (e.name.ends_with("0001")) {
            fs::create_symlink(outside / "target", folder / e.name);
        } else if (e.name.ends_with("0002")) {
            fs::create_directory(folder / e.name);
        } else {
            WriteFile(folder / e.name, "left over");
        }
    }
    // This process is alive, so only age can mark its file as left over. Entry 1 is made an hour
    // old, while entry 3 with the same process id stays new and must survive. The index depends on
    // the order of the table.
    fs::last_write_time(folder / entries[1].name, fs::file_time_type::clock::now() - std::chrono::hours(1));

    Preferences prefs(log, file);
    prefs.SetInt("n", 1);
    ASSERT_TRUE(prefs.Save());

    for (const Entry& e : entries) {
        // symlink_status looks at the link itself. Plain exists would follow it and report on the
        // target instead.
        EXPECT_EQ(fs::exists(fs::symlink_status(folder / e.name)), !e.removed) << e.name;
    }
    EXPECT_EQ(ReadFile(outside / "target"), "not ours");
    EXPECT_TRUE(fs::exists(outside / ("prefs.json.tmp." + gone + ".00000000000000ab")));
    EXPECT_EQ(Preferences(log, file).GetInt("n"), 1);
    EXPECT_TRUE(logged.Entries().empty());
}

// Load replaces and doesn't merge: the key set in memory disappears. The store also takes over the
// loaded path, as File() shows.
TEST_F(PreferencesTest, LoadReplacesEverythingHeld) {
    {
        Preferences other(log, file);
        other.SetInt("from file", 5);
        ASSERT_TRUE(other.Save());
    }
    Preferences prefs(log);
    prefs.SetInt("in memory", 1);
    EXPECT_TRUE(prefs.Load(file));
    EXPECT_FALSE(prefs.HasKey("in memory"));
    EXPECT_EQ(prefs.GetInt("from file"), 5);
    EXPECT_EQ(prefs.File(), file);
}

// Each damaged file must lead to the same outcome: Load returns false, the store is empty, one
// warning names the place of the problem, and the original bytes live on under a new name.
TEST_F(PreferencesTest, UnreadableFileIsSetAsideAndTheGameStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // Cutting nine bytes off this text removes `int":1}}}` and leaves it ending just after an
    // opened quote.
    const std::string good = R"({"version":1,"values":{"volume":{"float":0.5},"sound":{"int":1}}})";
    // The limits are tested one step outside: 2147483648 is INT32_MAX + 1 and -2147483649 is
    // INT32_MIN - 1. 1e39 fits a double but not a float, so the range check names it, while 1e400
    // overflows double and fails in the parser. Problem paths are JSON pointers, where '/' inside
    // a key is written ~1, so "a/b" shows as a~1b. The binary case passes its length because its
    // first byte is zero and would otherwise end the string.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 9), "not valid JSON"},
        {"not json", "volume=0.5\n", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"binary", std::string("\x00\xff\x10", 3), "not valid JSON"},
        {"array", "[1,2,3]", "top level: expected an object"},
        {"no version", R"({"values":{}})", "/version: missing"},
        {"newer version", R"({"version":2,"values":{}})", "/version: expected 1, found 2"},
        {"no values", R"({"version":1})", "/values: missing"},
        {"values list", R"({"version":1,"values":[]})", "/values: expected an object"},
        {"bare number", R"({"version":1,"values":{"volume":0.5}})", "/values/volume: expected an object"},
        {"two types", R"({"version":1,"values":{"n":{"int":1,"float":1}}})", "/values/n: expected an object"},
        {"unknown type", R"({"version":1,"values":{"n":{"bool":true}}})", "/values/n: unknown value type \"bool\""},
        {"int too big", R"({"version":1,"values":{"n":{"int":2147483648}}})", "/values/n/int: 2147483648 is outside"},
        {"int too small", R"({"version":1,"values":{"n":{"int":-2147483649}}})", "/values/n/int: -2147483649 is outside"},
        {"int with fraction", R"({"version":1,"values":{"n":{"int":3.5}}})", "/values/n/int: expected an integer"},
        {"float as word", R"({"version":1,"values":{"f":{"float":"fast"}}})", "/values/f/float: expected a number"},
        {"float too big", R"({"version":1,"values":{"f":{"float":1e39}}})", "/values/f/float: 1e+39 is outside"},
        {"number beyond double", R"({"version":1,"values":{"f":{"float":1e400}}})",
         "not valid JSON: number overflow parsing '1e400'"},
        {"float null", R"({"version":1,"values":{"f":{"float":null}}})", "/values/f/float: expected a number, found null"},
        {"string as number", R"({"version":1,"values":{"s":{"string":4}}})", "/values/s/string: expected a string"},
        {"escaped key", R"({"version":1,"values":{"a/b":{"int":"1"}}})", "/values/a~1b/int"},
        {"repeated key", R"({"version":1,"values":{"n":{"int":1},"m":{"int":3},"n":{"int":2}}})",
         "/values/n: key appears more than once"},
        {"repeated top-level key", R"({"version":1,"values":{},"version":1})", "/version: key appears more than once"},
        {"repeated value type", R"({"version":1,"values":{"n":{"int":1,"int":2}}})",
         "/values/n/int: key appears more than once"},
        {"repeated key in an ignored member", R"({"version":1,"values":{},"later":[{"a":1},{"a":1,"a":2}]})",
         "/later/1/a: key appears more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithFile(c.bytes);

        Preferences prefs(log);
        // A value from before the Load must not survive a failed one, or old settings would mix
        // with the defaults.
        prefs.SetInt("stale", 1);
        EXPECT_FALSE(prefs.Load(file));
        EXPECT_EQ(prefs.Count(), 0u);

        ASSERT_EQ(logged.Entries().size(), 1u);
        const LogEntry& line = logged.Entries()[0];
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.message.find(file.string()), std::string::npos) << line.message;
        EXPECT_NE(line.message.find(c.problem), std::string::npos) << line.message;

        // The player's file is kept, byte for byte, under a new name.
        EXPECT_FALSE(fs::exists(file));
        const std::vector<fs::path> aside = FilesStartingWith("prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.bytes);
        EXPECT_NE(line.message.find(aside[0].string()), std::string::npos) << line.message;

        // The game goes on with defaults and saves normally beside the kept copy.
        prefs.SetInt("fresh", 2);
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(Preferences(log, file).GetInt("fresh"), 2);
        EXPECT_EQ(FilesStartingWith("prefs.json.corrupt-").size(), 1u);
    }
}

// A refused file's warning quotes only a short, printable piece of what the file holds.
TEST_F(PreferencesTest, WarningQuotesTheFileShortAndEscaped) {
    // 1048576 letters. A run of 201 must not appear in the warning, so at most 200 of them may be
    // quoted in one piece.
    const std::string mega(1 << 20, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> shown;   // each appears in the warning
        std::vector<std::string> hidden;  // none appears
    };
    const Case cases[] = {
        {"unterminated string of 1 MB", R"({"version":1,"values":{"s":{"string":")" + mega,
         {"missing closing quote", "bytes in all)"}, {std::string(201, 'a')}},
        {"key of 1 MB", R"({"version":1,"values":{")" + mega + R"(":{"bool":true}}})",
         {"unknown value type", "bytes in all)"}, {std::string(201, 'a')}},
        {"float word of 1 MB", R"({"version":1,"values":{"f":{"float":")" + mega + R"("}}})",
         {"/values/f/float: expected a number", "bytes in all)"}, {std::string(201, 'a')}},
        {"number of 1 MB", R"({"version":1,"values":{"f":{"float":1)" + std::string(1 << 20, '9') + "}}}",
         {"number overflow", "bytes in all)"}, {std::string(201, '9')}},
        {"bytes that are not UTF-8", "{\"version\":1,\"values\":{\"s\":{\"string\":\"ab\xff\xfe\"}}}",
         {"ill-formed UTF-8", "\\xFF"}, {"\xff"}},
        {"escapes that make control characters",
         R"({"version":1,"values":{"\u001b[2J\r\n[Error] fake":{"bool":true}}})",
         {"\\x1B[2J\\r\\n[Error] fake"}, {"\x1b", "\n"}},
        {"valid UTF-8", R"({"version":1,"values":{"caf\u00e9 \u2603":{"bool":true}}})",
         {"/values/caf\xc3\xa9 \xe2\x98\x83"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithFile(c.bytes);

        Preferences prefs(log);
        EXPECT_FALSE(prefs.Load(file));
        ASSERT_EQ(logged.Entries().size(), 1u);
        const std::string& message = logged.Entries()[0].message;
        // Bounds the whole line, path and quotes included. The failure output is cut as well, so a
        // regression doesn't print a megabyte.
        EXPECT_LT(message.size(), 1000u) << message.substr(0, 2000);
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        for (const std::string& text : c.shown) {
            EXPECT_NE(message.find(text), std::string::npos) << text << " in " << message;
        }
        for (const std::string& text : c.hidden) {
            EXPECT_EQ(message.find(text), std::string::npos) << text << " in " << message;
        }
        // Unsigned matters here: as a signed char, the UTF-8 byte 0xC3 would be -61 and count as a
        // control character. Line breaks fail this check, so file content can't start a log line
        // of its own.
        for (unsigned char byte : message) {
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "control byte " << int(byte) << " in " << message;
        }
        ASSERT_EQ(FilesStartingWith("prefs.json.corrupt-").size(), 1u);
        EXPECT_EQ(ReadFile(FilesStartingWith("prefs.json.corrupt-")[0]), c.bytes);
    }
}

// The copies are made in quick succession from the same path, so each needs a name of its own; a
// reused name would overwrite an earlier copy.
TEST_F(PreferencesTest, RepeatedCorruptionKeepsEveryCopy) {
    for (int i = 0; i < 3; ++i) {
        WriteFile(file, "broken " + std::to_string(i));
        Preferences prefs(log, file);
    }
    std::vector<std::string> kept;
    for (const fs::path& p : FilesStartingWith("prefs.json.corrupt-")) {
        kept.push_back(ReadFile(p));
    }
    // Folder order is undefined, so the contents are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
    EXPECT_EQ(logged.CountLevel(LogLevel::Warning), 3u);
}

TEST_F(PreferencesTest, FileThatCannotBeMovedAsideIsNeverSavedOver) {
    // A name so long that adding the ".corrupt-..." suffix passes the file system's limit,
    // so the rename fails even for root.
    const fs::path longFile = folder / (std::string(240, 'p') + ".json");
    WriteFile(longFile, "{ not json");

    Preferences prefs(log, longFile);
    EXPECT_EQ(prefs.Count(), 0u);
    ASSERT_EQ(logged.Entries().size(), 1u);
    EXPECT_NE(logged.Entries()[0].message.find("could not be moved aside"), std::string::npos)
        << logged.Entries()[0].message;

    prefs.SetInt("n", 1);
    // As the only copy still sits at this path, Save must refuse: succeeding would destroy it.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(logged.Contains("not saving over"));
    EXPECT_EQ(ReadFile(longFile), "{ not json");
}

TEST_F(PreferencesTest, PathThatIsAFolderIsLeftAlone) {
    // The preference path itself becomes a folder. It must be neither moved aside nor replaced,
    // and a later Save has to fail.
    fs::create_directories(file);
    fs::path inside = file / "keep.txt";
    WriteFile(inside, "mine");

    Preferences prefs(log, file);
    EXPECT_TRUE(logged.Contains("is not a regular file"));
    prefs.SetInt("n", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(ReadFile(inside), "mine");
}

TEST_F(PreferencesTest, SaveFailuresAreReportedNotHidden) {
    Preferences noFile(log);
    EXPECT_FALSE(noFile.Save());
    EXPECT_TRUE(logged.Contains("no file"));

    // The folder the file should live in is a regular file.
    WriteFile(folder / "blocker", "x");
    Preferences blocked(log, folder / "blocker" / "prefs.json");
    blocked.SetInt("n", 1);
    // Drops whatever the constructor logged about this path, so the single entry counted below
    // comes from Save.
    logged.Clear();
    EXPECT_FALSE(blocked.Save());
    ASSERT_EQ(logged.Entries().size(), 1u);
    EXPECT_NE(logged.Entries()[0].message.find("blocker"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "blocker"), "x");
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsRefused) {
    Preferences prefs(log, file);
    prefs.SetString("name", "Blue");
    // The surrogate bytes encode U+D800, and the "past" case encodes U+110000, one beyond the last
    // code point. The final string lacks the third byte of its last character.
    const std::string bad[] = {
        "\xff",                  // never valid
        "\xc3",                  // cut short
        "\xc0\xaf",              // overlong '/'
        "\xed\xa0\x80",          // surrogate
        "\xf4\x90\x80\x80",      // past U+10FFFF
        std::string("ab\xe2\x82", 4),
    };
    for (const std::string& text : bad) {
        logged.Clear();
        prefs.SetString("name", text);
        // A refused value leaves the previous one in place; it neither clears nor shortens it.
        EXPECT_EQ(prefs.GetString("name"), "Blue");
        EXPECT_EQ(logged.CountLevel(LogLevel::Warning), 1u);
        // Keys go into the file too, so they face the same check as values. The log was cleared at
        // the top of the loop, so this is the second warning.
        prefs.SetInt(text, 1);
        EXPECT_FALSE(prefs.HasKey(text));
        EXPECT_EQ(logged.CountLevel(LogLevel::Warning), 2u);
    }
    prefs.SetString("name", "\xe2\x82\xac and \xf0\x9f\x91\xae");
    EXPECT_EQ(prefs.GetString("name"), "\xe2\x82\xac and \xf0\x9f\x91\xae");
    EXPECT_TRUE(prefs.Save());
}

// Sets or, given null, unsets an environment variable for one scope, then restores the earlier
// state. The environment belongs to the whole process, so without this one test's HOME would leak
// into the next. Nested instances on one name unwind correctly because locals are destroyed in
// reverse order.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string before the change, since the pointer from getenv may not stay
            // valid after setenv or unsetenv.
            previous = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // Only the pointer is kept and the destructor uses it, so the name must outlive the object;
    // string literals do.
    const char* name;
    // Empty means the variable was not set, which differs from being set to "". The destructor
    // unsets it in the first case and restores the text in the second.
    std::optional<std::string> previous;
};

TEST_F(PreferencesTest, DefaultPathFollowsXdgDataHomeThenHome) {
    const fs::path data = folder / "data";
    const fs::path home = folder / "home";
    // HOME is valid throughout, so the first result shows that XDG_DATA_HOME takes precedence when
    // both are usable.
    ScopedEnv homeEnv("HOME", home.c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", data.c_str());
        const fs::path p = DefaultPreferencesPath("Monster Co", "Police Station", log);
        EXPECT_EQ(p, data / "Monster Co" / "Police Station" / "prefs.json");
        // The lookup also creates the folder, so the path can be used right away.
        EXPECT_TRUE(fs::is_directory(p.parent_path()));
    }
    // Unset and relative values must both fall back to HOME. The cast gives the list one element
    // type, as nullptr and a string literal have none in common.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
        const fs::path p = DefaultPreferencesPath("Org", "App", log);
        EXPECT_EQ(p, home / ".local" / "share" / "Org" / "App" / "prefs.json");
        EXPECT_TRUE(fs::is_directory(p.parent_path()));
    }
    EXPECT_TRUE(logged.Entries().empty());
}

TEST_F(PreferencesTest, DefaultPathRefusesNamesThatAreNotFolderNames) {
    // A usable base folder, so an empty result can only come from the names.
    ScopedEnv xdg("XDG_DATA_HOME", folder.c_str());
    const char* bad[][2] = {{"", "App"}, {"Org", ".."}, {"a/b", "App"}, {"Org", "x\\y"}, {".", "App"}};
    for (const auto& names : bad) {
        logged.Clear();
        EXPECT_TRUE(DefaultPreferencesPath(names[0], names[1], log).empty()) << names[0] << "/" << names[1];
        EXPECT_EQ(logged.CountLevel(LogLevel::Warning), 1u);
    }
    {
        // Hides the outer value for this block. With neither variable to build on, the result is
        // an empty path and a warning that mentions HOME.
        ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
        ScopedEnv noHome("HOME", nullptr);
        logged.Clear();
        EXPECT_TRUE(DefaultPreferencesPath("Org", "App", log).empty());
        EXPECT_TRUE(logged.Contains("HOME"));
    }
}

}  // namespace
}  // namespace engine
