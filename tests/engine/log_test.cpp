/*
 * Checks the log from two sides: how lines travel to the connected sinks, and how outside text is
 * made fit to print. A line goes to the sinks in the order they were added, and the tests change
 * the sink list or write further lines from inside a sink to pin down what happens then. The
 * quoting tests compare exact output for control characters, broken UTF-8 and overlong text. The
 * last test joins both sides, since Write itself escapes and cuts what it is given.
 */
#include "platform/engine/core/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Covers the ways to give context: none, a name alone, a name with an id, and an id with an empty
// name. What is left out must arrive as an empty name and NO_LOG_CONTEXT.
TEST(LogTest, EveryLevelReachesSinksWithItsContext) {
    Log log;
    MemoryLogSink memory(log);
    log.Debug("d");
    log.Info("i", "Blue Monster");
    log.Warning("w", "Cup", 42);
    log.Error("e", {}, 7);
    log.Write(LogLevel::Warning, "written");

    const std::vector<LogEntry>& entries = memory.Entries();
    // Stops the test here if a line is lost, since the checks below index up to entry 4.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].level, LogLevel::Debug);
    EXPECT_EQ(entries[0].contextName, "");
    EXPECT_EQ(entries[0].contextId, NO_LOG_CONTEXT);
    EXPECT_EQ(entries[1].level, LogLevel::Info);
    EXPECT_EQ(entries[1].contextName, "Blue Monster");
    EXPECT_EQ(entries[2].level, LogLevel::Warning);
    EXPECT_EQ(entries[2].message, "w");
    EXPECT_EQ(entries[2].contextName, "Cup");
    EXPECT_EQ(entries[2].contextId, 42);
    EXPECT_EQ(entries[3].level, LogLevel::Error);
    EXPECT_EQ(entries[3].contextId, 7);
    EXPECT_EQ(entries[4].level, LogLevel::Warning);
    EXPECT_EQ(entries[4].message, "written");
    // Pins the value itself, so changing the constant has to be a deliberate step.
    EXPECT_EQ(NO_LOG_CONTEXT, -999);
}

TEST(LogTest, FormatNamesLevelAndContext) {
    struct Case {
        LogEntry entry;
        const char* expected;
    };
    // Name and id are printed independently of each other. An id of 0 counts as a real one and
    // prints as #0; only NO_LOG_CONTEXT leaves the id out.
    const Case cases[] = {
        {{LogLevel::Debug, "plain", "", NO_LOG_CONTEXT}, "[Debug] plain"},
        {{LogLevel::Info, "named", "Cup", NO_LOG_CONTEXT}, "[Info] named (Cup)"},
        {{LogLevel::Warning, "both", "Cup", 12}, "[Warning] both (Cup #12)"},
        {{LogLevel::Error, "id only", "", 0}, "[Error] id only (#0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLogEntry(c.entry), c.expected);
    }
}

TEST(LogTest, MemorySinkSearchesAndFilters) {
    Log log;
    MemoryLogSink all(log);
    // Keeps lines from Warning upwards: the two warnings and the error, 3 of the 4 written below.
    MemoryLogSink warnings(log, LogLevel::Warning);
    log.Info("clip Audio/drop loaded");
    log.Warning("clip Audio/door missing");
    log.Warning("clip Audio/door missing");
    log.Error("texture broken");

    EXPECT_TRUE(all.Contains("Audio/drop"));
    EXPECT_FALSE(all.Contains("Audio/bell"));
    // Counts the lines that contain the text, and a repeated line counts again. "clip" is in one
    // info line and two warnings, which makes 3.
    EXPECT_EQ(all.Count("Audio/door"), 2u);
    EXPECT_EQ(all.Count("clip"), 3u);
    EXPECT_EQ(all.CountLevel(LogLevel::Warning), 2u);
    EXPECT_EQ(warnings.Entries().size(), 3u);
    EXPECT_FALSE(warnings.Contains("Audio/drop"));

    // Clearing drops the stored lines but leaves the sink connected, so the next line is entry 1
    // again.
    all.Clear();
    EXPECT_TRUE(all.Entries().empty());
    log.Info("after clear");
    EXPECT_EQ(all.Entries().size(), 1u);
}

TEST(LogTest, ScopedSinksDisconnectInEitherOrder) {
    Log log;
    {
        MemoryLogSink memory(log);
        StderrLogSink stderrSink(log);
        EXPECT_EQ(log.SinkCount(), 2u);
    }
    // Leaving the block destroys the sinks in reverse order, and each must have taken itself off
    // the log.
    EXPECT_EQ(log.SinkCount(), 0u);
    log.Info("nobody listens");

    // A sink that outlives its log must not touch it when it dies.
    auto shortLived = std::make_unique<Log>();
    MemoryLogSink survivor(*shortLived);
    shortLived->Info("last words");
    // Destroys the log while its sink is still alive. The stored lines belong to the sink and stay
    // readable.
    shortLived.reset();
    EXPECT_TRUE(survivor.Contains("last words"));
}

TEST(LogTest, RemoveSinkAndIds) {
    Log log;
    std::vector<std::string> seen;
    const Log::SinkId a = log.AddSink([&](const LogEntry& e) { seen.push_back("a:" + e.message); });
    const Log::SinkId b = log.AddSink([&](const LogEntry& e) { seen.push_back("b:" + e.message); });
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // An empty function is not added. The id 0 stands for no sink, which is why real ids must
    // differ from it and removing 0 returns false.
    EXPECT_EQ(log.AddSink(Log::Sink{}), 0u);

    log.Info("1");
    EXPECT_TRUE(log.RemoveSink(a));
    // An id works once; a second removal finds nothing and says so.
    EXPECT_FALSE(log.RemoveSink(a));
    EXPECT_FALSE(log.RemoveSink(0));
    log.Info("2");
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST(LogTest, SinkRemovingItselfDuringWriteIsSafe) {
    Log log;
    std::vector<std::string> seen;
    // Declared first and captured by reference, because the id is known only after AddSink has
    // returned.
    Log::SinkId self = 0;
    // The lambda owns a string so that destroying it early would show under a sanitizer.
    std::string tag = "self-removing sink with a long enough tag to live on the heap";
    self = log.AddSink([&seen, &log, &self, tag](const LogEntry& e) {
        // Uses tag after removing itself, so the log has to keep the function alive until the call
        // returns. Destroying it inside RemoveSink would leave the next line reading a dead
        // string.
        log.RemoveSink(self);
        seen.push_back(tag.substr(0, 4) + ":" + e.message);
    });
    log.AddSink([&](const LogEntry& e) { seen.push_back("after:" + e.message); });

    log.Info("1");
    log.Info("2");
    EXPECT_EQ(seen, (std::vector<std::string>{"self:1", "after:1", "after:2"}));
    EXPECT_EQ(log.SinkCount(), 1u);
}

TEST(LogTest, SinkRemovingAnotherDuringWriteStopsItAtOnce) {
    Log log;
    std::vector<std::string> seen;
    // Still 0 when the first sink is added, and filled in below before any line is written.
    Log::SinkId second = 0;
    log.AddSink([&](const LogEntry& e) {
        seen.push_back("first:" + e.message);
        log.RemoveSink(second);
    });
    second = log.AddSink([&](const LogEntry& e) { seen.push_back("second:" + e.message); });

    log.Info("1");
    // The second sink was connected when the line was written but is removed before its turn, so
    // it must not get even that line.
    EXPECT_EQ(seen, (std::vector<std::string>{"first:1"}));
}

TEST(LogTest, SinkAddedDuringWriteGetsOnlyLaterLines) {
    Log log;
    std::vector<std::string> seen;
    int added = 0;
    log.AddSink([&](const LogEntry& e) {
        seen.push_back("adder:" + e.message);
        // Enough sinks to force the slot vector to grow while it is being walked.
        for (int i = 0; i < 16 && added < 16; ++i, ++added) {
            log.AddSink([&seen, i](const LogEntry& e2) {
                if (i == 0) {
                    seen.push_back("new:" + e2.message);
                }
            });
        }
    });

    log.Info("1");
    log.Info("2");
    EXPECT_EQ(seen, (std::vector<std::string>{"adder:1", "adder:2", "new:2"}));
    EXPECT_EQ(log.SinkCount(), 17u);
}

TEST(LogTest, LinesWrittenBySinksKeepOneOrderForAllSinks) {
    Log log;
    std::vector<std::string> first;
    log.AddSink([&](const LogEntry& e) {
        first.push_back(e.message);
        if (e.message == "outer") {
            // Written while "outer" has not yet reached the memory sink. Delivering it at once
            // would give that sink "inner" first, so it has to wait until "outer" has gone to all
            // sinks.
            log.Info("inner");
        }
    });
    MemoryLogSink memory(log);

    log.Info("outer");
    ASSERT_EQ(memory.Entries().size(), 2u);
    EXPECT_EQ(memory.Entries()[0].message, "outer");
    EXPECT_EQ(memory.Entries()[1].message, "inner");
    EXPECT_EQ(first, (std::vector<std::string>{"outer", "inner"}));
}

TEST(LogTest, SinkThatAlwaysLogsCannotLoopForever) {
    Log log;
    // Answers each line with another one. Cutting the quoted part to 10 characters keeps the
    // echoes from growing.
    log.AddSink([&](const LogEntry& e) { log.Info("echo of " + e.message.substr(0, 10)); });
    MemoryLogSink memory(log);

    log.Info("start");
    EXPECT_EQ(memory.Entries().size(), 1u + Log::MAX_NESTED_LINES);
    // The last nested line allowed still triggers an echo, and that one is dropped. A dropped line
    // reaches no sink, so the chain ends there with a count of 1.
    EXPECT_EQ(log.DroppedLineCount(), 1u);

    // The limit is per outer line, not for the life of the log.
    memory.Clear();
    log.Info("again");
    // Writing "again" gets the full allowance once more, so the count is the same as for "start".
    EXPECT_EQ(memory.Entries().size(), 1u + Log::MAX_NESTED_LINES);
}

TEST(LogTest, StderrSinkLeavesOutLinesBelowItsMinimum) {
    Log log;
    StderrLogSink sink(log);
    EXPECT_EQ(sink.MinimumLevel(), LogLevel::Info);

    testing::internal::CaptureStderr();
    // Below the default minimum of Info, so it must be missing from the captured text. The same
    // level is printed once the minimum has been lowered.
    log.Debug("hidden debug");
    log.Warning("shown warning", "Glass", 3);
    sink.SetMinimumLevel(LogLevel::Debug);
    log.Debug("now shown");
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed, "[Warning] shown warning (Glass #3)\n[Debug] now shown\n");
}

// --- quoting outside input ------------------------------------------------------------

TEST(LogQuoteTest, ControlCharactersAndBrokenUtf8AreEscapedAndValidUtf8Kept) {
    // The text is a std::string so that a case can hold a zero byte, as "nul and delete" does with
    // its explicit length of 3.
    struct Case {
        const char* name;
        std::string text;
        const char* quoted;
    };
    const Case cases[] = {
        {"plain", "Blue Monster", "'Blue Monster'"},
        {"valid UTF-8 of every length", "caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x91\xae", "'caf\xc3\xa9 \xe2\x98\x83 \xf0\x9f\x91\xae'"},
        {"line breaks and tabs", "a\nb\r\tc", "'a\\nb\\r\\tc'"},
        {"terminal escape", "\x1b[2J", "'\\x1B[2J'"},
        {"nul and delete", std::string("n\0\x7f", 3), "'n\\x00\\x7F'"},
        {"backslash, so escapes cannot be faked", "\\x41", "'\\\\x41'"},
        {"bytes never in UTF-8", "\xff\xfe", "'\\xFF\\xFE'"},
        {"stray continuation byte", "a\x80z", "'a\\x80z'"},
        {"sequence cut at the end", "ab\xe2\x82", "'ab\\xE2\\x82'"},
        {"lead byte before a plain one", "\xc3(", "'\\xC3('"},
        {"overlong slash", "\xc0\xaf", "'\\xC0\\xAF'"},
        {"surrogate", "\xed\xa0\x80", "'\\xED\\xA0\\x80'"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},
        {"C1 control", "\xc2\x9b" "31m", "'\\u009B31m'"},
        {"right-to-left override", "abc\xe2\x80\xae" "fed", "'abc\\u202Efed'"},
        {"empty", "", "''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuoteForLog(c.text), c.quoted);
        const std::string quoted = c.quoted;
        // Both functions must escape alike; the plain form is the quoted one without its first and
        // last character.
        EXPECT_EQ(EscapeForLog(c.text), quoted.substr(1, quoted.size() - 2));
    }
}

TEST(LogQuoteTest, LongTextIsCutAfterTheLimitAndGivesItsLength) {
    // Text of exactly the limit is shown whole, without a note. One byte more brings the note,
    // whose 201 also fixes the limit at 200. The note stands outside the closing quote, so it
    // can't be taken for part of the text.
    const std::string limit(MAX_QUOTED_CHARS, 'a');
    EXPECT_EQ(QuoteForLog(limit), "'" + limit + "'");
    EXPECT_EQ(QuoteForLog(limit + "b"), "'" + limit + "'... (201 bytes in all)");
    EXPECT_EQ(EscapeForLog(limit + "b"), limit + "... (201 bytes in all)");

    const std::string mega(1 << 20, 'x');
    EXPECT_EQ(QuoteForLog(mega), "'" + std::string(MAX_QUOTED_CHARS, 'x') + "'... (1048576 bytes in all)");

    // The limit counts characters, not bytes, and never cuts one in half.
    std::string accents;
    // Each accent is 2 bytes, so 300 of them make 600. The first 200 characters are kept, which is
    // 400 bytes.
    for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";
    const std::string shown = QuoteForLog(accents);
    EXPECT_EQ(shown, "'" + accents.substr(0, 2 * MAX_QUOTED_CHARS) + "'... (600 bytes in all)");

    // An escape is one character however long it is written.
    EXPECT_EQ(QuoteForLog(std::string(5, '\x01'), 3), "'\\x01\\x01\\x01'... (5 bytes in all)");
    // Each broken byte counts as one character too, so a limit of 2 shows two of the three.
    EXPECT_EQ(QuoteForLog("\xff\xff\xff", 2), "'\\xFF\\xFF'... (3 bytes in all)");
    EXPECT_EQ(QuoteForLog("/a/long/path", MAX_QUOTED_PATH_CHARS), "'/a/long/path'");
}

// Gets a genuine message from the JSON library instead of a copied one. Should the text parse
// after all, the test is marked as failed and the empty result goes back to the caller.
std::string JsonErrorOf(const std::string& text) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text);
        ADD_FAILURE() << "parsed: " << parsed.dump().substr(0, 40);
    } catch (const nlohmann::json::exception& e) {
        return e.what();
    }
    return {};
}

TEST(LogQuoteTest, JsonErrorKeepsTheParsersWordsAndCutsTheInputItQuotes) {
    // Short, clean messages only lose the exception's prefix.
    for (const char* text : {"tru", "{\"a\" 1}", "[1,2", "{\"a\":1}}", "1e400"}) {
        SCOPED_TRACE(text);
        const std::string what = JsonErrorOf(text);
        // Has to hold before the next check, which finds the end of the prefix by searching for
        // the bracket and space that close it.
        ASSERT_EQ(what.rfind("[json.exception.", 0), 0u) << what;
        EXPECT_EQ(JsonErrorForLog(what), what.substr(what.find("] ") + 2));
    }
    EXPECT_EQ(JsonErrorForLog("no prefix, no quote"), "no prefix, no quote");

    const std::string unterminated = JsonErrorForLog(JsonErrorOf("{\"s\": \"" + std::string(1 << 20, 'a')));
    // The input is a megabyte long and the parser quotes it back. Allowing twice the limit plus
    // 100 leaves room for the parser's own words and the note about the length, but not for the
    // input.
    EXPECT_LT(unterminated.size(), 2 * MAX_QUOTED_CHARS + 100) << unterminated.substr(0, 1000);
    EXPECT_EQ(unterminated.rfind("parse error at line 1, column ", 0), 0u) << unterminated.substr(0, 300);
    EXPECT_NE(unterminated.find("missing closing quote; last read: '\"aaaa"), std::string::npos);
    EXPECT_NE(unterminated.find("... (1048578 bytes in all)"), std::string::npos) << unterminated;

    // The parser repeats the raw byte in its message, so it has to be escaped there as well.
    const std::string notUtf8 = JsonErrorForLog(JsonErrorOf("[\"ab\xff\"]"));
    EXPECT_NE(notUtf8.find("last read: '\"ab\\xFF'"), std::string::npos) << notUtf8;
}

TEST(LogTest, WriteCutsAndEscapesEveryLineAsALastGuard) {
    Log log;
    MemoryLogSink memory(log);
    // Valid UTF-8, backslashes, quotes and an escape already made by QuoteForLog, none of which
    // Write may alter. QuoteForLog would double the backslashes here.
    const std::string kept = "caf\xc3\xa9 C:\\dir 'quoted' " + QuoteForLog("\x1b");
    log.Warning(kept);
    // Unescaped, the line break would make the rest look like a separate error line. The context
    // name goes through the same escaping.
    log.Warning("one line\n[Error] forged\x1b[0m \xff", "Cup\n#3");
    log.Warning(std::string(1 << 20, 'w'), std::string(1000, 'n'));

    const std::vector<LogEntry>& entries = memory.Entries();
    ASSERT_EQ(entries.size(), 3u);
    // Backslashes stay, so text already quoted reads the same.
    EXPECT_EQ(entries[0].message, kept);
    EXPECT_EQ(entries[1].message, "one line\\n[Error] forged\\x1B[0m \\xFF");
    EXPECT_EQ(entries[1].contextName, "Cup\\n#3");
    EXPECT_EQ(entries[2].message, std::string(Log::MAX_MESSAGE_CHARS, 'w') + "... (1048576 bytes in all)");
    // The name is cut at the shorter quoting limit, the message at the log's own
    // MAX_MESSAGE_CHARS.
    EXPECT_EQ(entries[2].contextName, std::string(MAX_QUOTED_CHARS, 'n') + "... (1000 bytes in all)");
}

}  // namespace
}  // namespace engine
