/*
 * Turns log calls into lines fit to print and hands each one to the connected sinks in order.
 * Outside text is decoded as UTF-8 one character at a time, and what is malformed, controlling or
 * too long is escaped or cut, both in the helpers that callers use to quote input and again in
 * Write. Write delivers at once, unless a sink is running; then the line joins a queue that the
 * outermost Write drains. Removing a sink meanwhile only empties its slot, and compaction waits
 * until that drain ends. The two scoped sinks connect in their constructors and disconnect in
 * their destructors, provided the log still exists.
 */
#include "platform/engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

// Length of the valid UTF-8 sequence at `text[at]` and its code point; 0 when the bytes
// there are not one (a stray continuation, a cut sequence, an overlong form, a surrogate
// or a value past U+10FFFF).
size_t Utf8SequenceAt(std::string_view text, size_t at, uint32_t& code) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t length = 0;
    uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop reads the continuation bytes. The subtraction cannot wrap, because
    // callers pass `at` below the size.
    if (text.size() - at < length) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 80 AE starts as 0x2, becomes 0x80, then 0x202E.
        code = (code << 6) | (next & 0x3F);
    }
    // The lower bound catches overlong forms: C0 AF decodes to 0x2F, which is below the 0x80 that
    // two bytes must reach.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Code points above ASCII that change how a terminal or viewer shows the rest of a line.
bool IsHiddenControl(uint32_t code) {
    return (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

void AppendHex(std::string& out, const char* format, uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(value));
    out += buffer;
}

// Appends the escaped form of at most `maxChars` characters of `text`; true when some
// were left out.
bool AppendEscaped(std::string& out, std::string_view text, size_t maxChars, bool escapeBackslash) {
    size_t chars = 0;
    size_t at = 0;
    while (at < text.size()) {
        // Tested only while text remains, so text of exactly `maxChars` characters is not reported
        // as cut: with a limit of 3, "abc" returns false and "abcd" stops after "abc" with true.
        if (chars == maxChars) {
            return true;
        }
        ++chars;
        uint32_t code = 0;
        const size_t length = Utf8SequenceAt(text, at, code);
        // Only the one bad byte is skipped, so decoding picks up again at the next: E2 41 gives
        // \xE2 and then a plain A.
        if (length == 0) {
            AppendHex(out, "\\x%02X", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (code < 0x20 || code == 0x7F) {
            switch (code) {
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default: AppendHex(out, "\\x%02X", code); break;
            }
        } else if (code == '\\' && escapeBackslash) {
            // Doubling keeps a typed backslash and n (\\n) distinct from a real line break (\n).
            out += "\\\\";
        } else if (IsHiddenControl(code)) {
            AppendHex(out, "\\u%04X", code);
        } else {
            out.append(text, at, length);
        }
        at += length;
    }
    return false;
}

// `bytes` is the size of the whole original text, while the cut itself is counted in characters.
void AppendLength(std::string& out, size_t bytes) {
    out += "... (";
    out += std::to_string(bytes);
    out += " bytes in all)";
}

// True when the text is short enough and holds nothing Write would escape; most lines.
bool FitsAsIs(std::string_view text, size_t maxChars) {
    size_t chars = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (++chars > maxChars) {
            return false;
        }
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            ++at;
            continue;
        }
        uint32_t code = 0;
        const size_t length = Utf8SequenceAt(text, at, code);
        // These conditions must match the ones AppendEscaped escapes on; a character accepted only
        // here would reach the sinks raw. Backslashes pass because GuardLine does not double them.
        if (length == 0 || code < 0x20 || code == 0x7F || IsHiddenControl(code)) {
            return false;
        }
        at += length;
    }
    return true;
}

void GuardLine(std::string& text, size_t maxChars) {
    if (FitsAsIs(text, maxChars)) {
        return;
    }
    std::string safe;
    // Only an estimate with room for the length note; many escapes can still grow the string past
    // it.
    safe.reserve(std::min(text.size(), maxChars) + 32);
    if (AppendEscaped(safe, text, maxChars, false)) {
        AppendLength(safe, text.size());
    }
    text = std::move(safe);
}

}  // namespace

std::string EscapeForLog(std::string_view text, size_t maxChars) {
    std::string out;
    if (AppendEscaped(out, text, maxChars, true)) {
        AppendLength(out, text.size());
    }
    return out;
}

std::string QuoteForLog(std::string_view text, size_t maxChars) {
    std::string out = "'";
    const bool cut = AppendEscaped(out, text, maxChars, true);
    out += '\'';
    if (cut) {
        AppendLength(out, text.size());
    }
    return out;
}

std::string JsonErrorForLog(std::string_view what) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Without a closing "] " the text is kept whole.
    if (what.rfind("[json.exception.", 0) == 0) {
        const size_t end = what.find("] ");
        if (end != std::string_view::npos) {
            what.remove_prefix(end + 2);
        }
    }
    // The parser's own words come first and hold no input; it quotes the input last.
    const size_t quote = what.find('\'');
    if (quote == std::string_view::npos) {
        return EscapeForLog(what, MAX_QUOTED_CHARS);
    }
    // The halves are cut separately, so long parser wording cannot use up the allowance for the
    // quoted input. The opening quote stays with the first half.
    std::string out = EscapeForLog(what.substr(0, quote + 1), MAX_QUOTED_CHARS);
    out += EscapeForLog(what.substr(quote + 1), MAX_QUOTED_CHARS);
    return out;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Unknown";
}

// With name Tree and id 7 the line ends in " (Tree #7)"; with the id alone in " (#7)", with the
// name alone in " (Tree)".
std::string FormatLogEntry(const LogEntry& entry) {
    std::string line = "[";
    line += LogLevelName(entry.level);
    line += "] ";
    line += entry.message;
    const bool hasName = !entry.contextName.empty();
    const bool hasId = entry.contextId != NO_LOG_CONTEXT;
    if (hasName || hasId) {
        line += " (";
        line += entry.contextName;
        if (hasId) {
            if (hasName) {
                line += ' ';
            }
            line += '#';
            line += std::to_string(entry.contextId);
        }
        line += ')';
    }
    return line;
}

// The integer's value is never read; only its ownership matters, since the weak tokens expire with
// it.
Log::Log() : lifetime(std::make_shared<int>(0)) {}

Log::~Log() = default;

void Log::Write(LogLevel level, std::string message, std::string contextName, int32_t contextId) {
    GuardLine(message, MAX_MESSAGE_CHARS);
    GuardLine(contextName, MAX_QUOTED_CHARS);
    LogEntry entry{level, std::move(message), std::move(contextName), contextId};
    if (delivering) {
        // The count covers the whole outer Write, not each queued line. A sink that writes one
        // line for every line it gets sees the outer line and 64 nested ones; the next is dropped.
        if (nestedLines >= MAX_NESTED_LINES) {
            ++droppedLines;
            return;
        }
        ++nestedLines;
        pending.push_back(std::move(entry));
        return;
    }

    delivering = true;
    nestedLines = 0;
    Deliver(entry);
    // Index loop: sinks may append to `pending` while it is being drained.
    for (size_t i = 0; i < pending.size(); ++i) {
        // Moved out first, because a sink that writes during Deliver can grow `pending` and
        // relocate its elements.
        LogEntry next = std::move(pending[i]);
        Deliver(next);
    }
    pending.clear();
    delivering = false;
    CompactSlots();
}

void Log::Debug(std::string message, std::string contextName, int32_t contextId) {
    Write(LogLevel::Debug, std::move(message), std::move(contextName), contextId);
}

void Log::Info(std::string message, std::string contextName, int32_t contextId) {
    Write(LogLevel::Info, std::move(message), std::move(contextName), contextId);
}

void Log::Warning(std::string message, std::string contextName, int32_t contextId) {
    Write(LogLevel::Warning, std::move(message), std::move(contextName), contextId);
}

void Log::Error(std::string message, std::string contextName, int32_t contextId) {
    Write(LogLevel::Error, std::move(message), std::move(contextName), contextId);
}

void Log::Deliver(const LogEntry& entry) {
    // Sinks added during this call land past `count` and wait for the next line.
    const size_t count = slots.size();
    for (size_t i = 0; i < count; ++i) {
        // Holding a copy also keeps the callable in place if AddSink reallocates `slots` during
        // the call. A sink removed earlier in this pass is null here and skipped.
        std::shared_ptr<Sink> sink = slots[i].sink;
        if (sink) {
            (*sink)(entry);
        }
    }
}

Log::SinkId Log::AddSink(Sink sink) {
    if (!sink) {
        return 0;
    }
    const SinkId id = nextId++;
    slots.push_back(Slot{id, std::make_shared<Sink>(std::move(sink))});
    return id;
}

bool Log::RemoveSink(SinkId id) {
    if (id == 0) {
        return false;
    }
    for (Slot& slot : slots) {
        // An emptied slot keeps its id until compaction, so removing the same sink twice during
        // delivery gives false the second time.
        if (slot.id == id && slot.sink) {
            // The slot stays in place until delivery ends so that indices do not shift
            // under the loop in Deliver.
            slot.sink.reset();
            hasRemovedSlots = true;
            if (!delivering) {
                CompactSlots();
            }
            return true;
        }
    }
    return false;
}

size_t Log::SinkCount() const {
    size_t count = 0;
    for (const Slot& slot : slots) {
        if (slot.sink) {
            ++count;
        }
    }
    return count;
}

// Must not run during delivery. Survivors slide down in order, which keeps the delivery order: A,
// empty, C becomes A, C and the size drops to 2.
void Log::CompactSlots() {
    if (!hasRemovedSlots) {
        return;
    }
    size_t kept = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].sink) {
            if (kept != i) {
                slots[kept] = std::move(slots[i]);
            }
            ++kept;
        }
    }
    slots.resize(kept);
    hasRemovedSlots = false;
}

MemoryLogSink::MemoryLogSink(Log& log_, LogLevel minimum_)
    : log(&log_), logAlive(log_.LifetimeToken()), minimum(minimum_) {
    // The callback holds `this`, so the object must stay at its address while connected; copying
    // is deleted for that reason.
    id = log->AddSink([this](const LogEntry& entry) {
        if (entry.level >= minimum) {
            entries.push_back(entry);
        }
    });
}

MemoryLogSink::~MemoryLogSink() {
    // `log` dangles once the log is destroyed, so the token is checked before the pointer is used.
    if (!logAlive.expired()) {
        log->RemoveSink(id);
    }
}

bool MemoryLogSink::Contains(std::string_view text) const {
    for (const LogEntry& entry : entries) {
        if (entry.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Counts entries, not occurrences: a message holding `text` twice adds one, and an empty `text`
// matches every entry.
size_t MemoryLogSink::Count(std::string_view text) const {
    size_t count = 0;
    for (const LogEntry& entry : entries) {
        if (entry.message.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

size_t MemoryLogSink::CountLevel(LogLevel level) const {
    size_t count = 0;
    for (const LogEntry& entry : entries) {
        if (entry.level == level) {
            ++count;
        }
    }
    return count;
}

StderrLogSink::StderrLogSink(Log& log_, LogLevel minimum_)
    : log(&log_), logAlive(log_.LifetimeToken()), minimum(minimum_) {
    id = log->AddSink([this](const LogEntry& entry) {
        // `minimum` is read on each call, so SetMinimumLevel takes effect from the next line.
        if (entry.level < minimum) {
            return;
        }
        std::string line = FormatLogEntry(entry);
        line += '\n';
        // fputs stops at a NUL, but Write has already turned any in the message or name into \x00,
        // so the line prints whole.
        std::fputs(line.c_str(), stderr);
    });
}

StderrLogSink::~StderrLogSink() {
    if (!logAlive.expired()) {
        log->RemoveSink(id);
    }
}

}  // namespace engine
