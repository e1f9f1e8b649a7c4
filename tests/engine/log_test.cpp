#include "platform/engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(LogTest, EveryLevelReachesSinksWithItsContext) {
    Log log;
    MemoryLogSink memory(log);
    log.Debug("d");
    log.Info("i", "Blue Monster");
    log.Warning("w", "Cup", 42);
    log.Error("e", {}, 7);
    log.Write(LogLevel::Warning, "written");

    const std::vector<LogEntry>& entries = memory.Entries();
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
    EXPECT_EQ(NO_LOG_CONTEXT, -999);
}

TEST(LogTest, FormatNamesLevelAndContext) {
    struct Case {
        LogEntry entry;
        const char* expected;
    };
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
    MemoryLogSink warnings(log, LogLevel::Warning);
    log.Info("clip Audio/drop loaded");
    log.Warning("clip Audio/door missing");
    log.Warning("clip Audio/door missing");
    log.Error("texture broken");

    EXPECT_TRUE(all.Contains("Audio/drop"));
    EXPECT_FALSE(all.Contains("Audio/bell"));
    EXPECT_EQ(all.Count("Audio/door"), 2u);
    EXPECT_EQ(all.Count("clip"), 3u);
    EXPECT_EQ(all.CountLevel(LogLevel::Warning), 2u);
    EXPECT_EQ(warnings.Entries().size(), 3u);
    EXPECT_FALSE(warnings.Contains("Audio/drop"));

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
    EXPECT_EQ(log.SinkCount(), 0u);
    log.Info("nobody listens");

    // A sink that outlives its log must not touch it when it dies.
    auto shortLived = std::make_unique<Log>();
    MemoryLogSink survivor(*shortLived);
    shortLived->Info("last words");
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
    EXPECT_EQ(log.AddSink(Log::Sink{}), 0u);

    log.Info("1");
    EXPECT_TRUE(log.RemoveSink(a));
    EXPECT_FALSE(log.RemoveSink(a));
    EXPECT_FALSE(log.RemoveSink(0));
    log.Info("2");
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST(LogTest, SinkRemovingItselfDuringWriteIsSafe) {
    Log log;
    std::vector<std::string> seen;
    Log::SinkId self = 0;
    // The lambda owns a string so that destroying it early would show under a sanitizer.
    std::string tag = "self-removing sink with a long enough tag to live on the heap";
    self = log.AddSink([&seen, &log, &self, tag](const LogEntry& e) {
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
    Log::SinkId second = 0;
    log.AddSink([&](const LogEntry& e) {
        seen.push_back("first:" + e.message);
        log.RemoveSink(second);
    });
    second = log.AddSink([&](const LogEntry& e) { seen.push_back("second:" + e.message); });

    log.Info("1");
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
    log.AddSink([&](const LogEntry& e) { log.Info("echo of " + e.message.substr(0, 10)); });
    MemoryLogSink memory(log);

    log.Info("start");
    EXPECT_EQ(memory.Entries().size(), 1u + Log::MAX_NESTED_LINES);
    EXPECT_EQ(log.DroppedLineCount(), 1u);

    // The limit is per outer line, not for the life of the log.
    memory.Clear();
    log.Info("again");
    EXPECT_EQ(memory.Entries().size(), 1u + Log::MAX_NESTED_LINES);
}

TEST(LogTest, StderrSinkLeavesOutLinesBelowItsMinimum) {
    Log log;
    StderrLogSink sink(log);
    EXPECT_EQ(sink.MinimumLevel(), LogLevel::Info);

    testing::internal::CaptureStderr();
    log.Debug("hidden debug");
    log.Warning("shown warning", "Glass", 3);
    sink.SetMinimumLevel(LogLevel::Debug);
    log.Debug("now shown");
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed, "[Warning] shown warning (Glass #3)\n[Debug] now shown\n");
}

}  // namespace
}  // namespace engine
