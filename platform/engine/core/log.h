#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Severity of a development log line, from least to most severe.
enum class LogLevel { Debug, Info, Warning, Error };

/// Instance id that means "this line is about no particular object".
constexpr int32_t NO_LOG_CONTEXT = -999;

/// One line of the development log.
struct LogEntry {
    /// How severe the line is.
    LogLevel level = LogLevel::Info;
    /// The text of the line.
    std::string message;
    /// Name of the scene node the line is about; empty when none.
    std::string contextName;
    /// Instance id of the object the line is about; NO_LOG_CONTEXT when none.
    int32_t contextId = NO_LOG_CONTEXT;
};

/// Name of a level as it appears in formatted lines ("Debug", "Info", "Warning", "Error").
const char* LogLevelName(LogLevel level);

/// One line of text for an entry: "[Warning] message (context #id)", without a newline.
std::string FormatLogEntry(const LogEntry& entry);

/// Most characters of outside input (file contents, keys, names) that one message quotes.
constexpr size_t MAX_QUOTED_CHARS = 200;
/// Most characters of a file path that one message quotes: paths come from the system,
/// not from a file, and are only cut when something is badly wrong.
constexpr size_t MAX_QUOTED_PATH_CHARS = 4096;

/// `text` made fit to put in a log line. Valid UTF-8 stays as it is, except control
/// characters: \n, \r and \t, other bytes below 0x20 and 0x7F as \xNN, C1 controls and
/// bidirectional overrides as \uNNNN. A byte that is not part of valid UTF-8 becomes \xNN
/// and a backslash \\, so the escapes cannot be faked. Past `maxChars` characters (a code
/// point or a stray byte each) the rest is left out and "... (N bytes in all)" follows.
std::string EscapeForLog(std::string_view text, size_t maxChars = MAX_QUOTED_CHARS);

/// EscapeForLog between single quotes: 'text', or 'the first characters'... (N bytes in all).
std::string QuoteForLog(std::string_view text, size_t maxChars = MAX_QUOTED_CHARS);

/// The text of a JSON parser's exception made fit for a message: nlohmann-json's
/// "[json.exception.<kind>.<n>] " prefix is dropped, and everything from its first quote
/// on, where it repeats the input it stopped at ("last read: '...'", "parsing '...'"), is
/// escaped and cut as EscapeForLog does.
std::string JsonErrorForLog(std::string_view what);

/// The development log: lines go to every connected sink, in the order they were written.
///
/// The engine owns one; services take it by reference. Single-threaded: backends that run
/// threads hand their lines to the main thread before writing them.
///
/// A sink may write to the log, add sinks or remove sinks (itself included) while it is
/// being called. A line written from inside a sink is delivered after the current line has
/// reached every sink, so all sinks see the same order. A sink added during delivery
/// receives the lines written after it was added; a sink removed during delivery receives
/// nothing more.
class Log {
public:
    /// Receives each line once.
    using Sink = std::function<void(const LogEntry&)>;
    /// Names a connected sink; 0 is none.
    using SinkId = uint32_t;

    /// Lines written from inside sinks beyond this many per outer Write are dropped, so a
    /// sink that logs about every line it sees cannot loop forever.
    static constexpr size_t MAX_NESTED_LINES = 64;
    /// Longest message a line carries; the rest is left out with "... (N bytes in all)".
    /// Messages should quote outside input with QuoteForLog; this and the escaping below
    /// are the last guard for a line that did not.
    static constexpr size_t MAX_MESSAGE_CHARS = 16384;

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Sends one line to every sink. Control characters and bytes that are not UTF-8 in the
    /// message and the context name are escaped as EscapeForLog does (backslashes are
    /// kept, so text already quoted is not escaped twice); the message is cut after
    /// MAX_MESSAGE_CHARS characters and the name after MAX_QUOTED_CHARS.
    void Write(LogLevel level, std::string message, std::string contextName = {},
               int32_t contextId = NO_LOG_CONTEXT);
    /// Write at Debug level.
    void Debug(std::string message, std::string contextName = {}, int32_t contextId = NO_LOG_CONTEXT);
    /// Write at Info level.
    void Info(std::string message, std::string contextName = {}, int32_t contextId = NO_LOG_CONTEXT);
    /// Write at Warning level.
    void Warning(std::string message, std::string contextName = {}, int32_t contextId = NO_LOG_CONTEXT);
    /// Write at Error level.
    void Error(std::string message, std::string contextName = {}, int32_t contextId = NO_LOG_CONTEXT);

    /// Connects a sink; returns its id (never 0). An empty function is refused and gives 0.
    SinkId AddSink(Sink sink);
    /// Disconnects a sink; false when the id is not connected.
    bool RemoveSink(SinkId id);
    /// Number of connected sinks.
    size_t SinkCount() const;
    /// Lines dropped because sinks kept writing while being called.
    size_t DroppedLineCount() const { return droppedLines; }

    /// Expires when this log is destroyed; lets scoped sinks outlive the log safely.
    std::weak_ptr<const void> LifetimeToken() const { return lifetime; }

private:
    struct Slot {
        SinkId id = 0;
        // Shared so that a sink removed while it runs stays alive until it returns.
        std::shared_ptr<Sink> sink;
    };

    void Deliver(const LogEntry& entry);
    void CompactSlots();

    std::vector<Slot> slots;
    std::vector<LogEntry> pending;
    SinkId nextId = 1;
    bool delivering = false;
    bool hasRemovedSlots = false;
    size_t nestedLines = 0;
    size_t droppedLines = 0;
    std::shared_ptr<const void> lifetime;
};

/// Records every line of a log in memory for tests to read. Connected for its whole life;
/// it disconnects itself when destroyed (and does nothing if the log went first).
class MemoryLogSink {
public:
    /// Connects to the log; records lines at `minimum` level and above.
    explicit MemoryLogSink(Log& log, LogLevel minimum = LogLevel::Debug);
    ~MemoryLogSink();
    MemoryLogSink(const MemoryLogSink&) = delete;
    MemoryLogSink& operator=(const MemoryLogSink&) = delete;

    /// The recorded lines, oldest first.
    const std::vector<LogEntry>& Entries() const { return entries; }
    /// True when some recorded message contains `text`.
    bool Contains(std::string_view text) const;
    /// Number of recorded messages that contain `text`.
    size_t Count(std::string_view text) const;
    /// Number of recorded lines of exactly this level.
    size_t CountLevel(LogLevel level) const;
    /// Forgets the recorded lines.
    void Clear() { entries.clear(); }

private:
    Log* log;
    std::weak_ptr<const void> logAlive;
    Log::SinkId id = 0;
    LogLevel minimum;
    std::vector<LogEntry> entries;
};

/// Prints lines at or above a minimum level to stderr, one formatted line each. Debug
/// lines are left out unless the minimum is lowered. Disconnects itself when destroyed.
class StderrLogSink {
public:
    explicit StderrLogSink(Log& log, LogLevel minimum = LogLevel::Info);
    ~StderrLogSink();
    StderrLogSink(const StderrLogSink&) = delete;
    StderrLogSink& operator=(const StderrLogSink&) = delete;

    /// Lines below this level are not printed.
    void SetMinimumLevel(LogLevel level) { minimum = level; }
    LogLevel MinimumLevel() const { return minimum; }

private:
    Log* log;
    std::weak_ptr<const void> logAlive;
    Log::SinkId id = 0;
    LogLevel minimum;
};

}  // namespace engine
