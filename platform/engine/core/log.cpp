#include "platform/engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Unknown";
}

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

Log::Log() : lifetime(std::make_shared<int>(0)) {}

Log::~Log() = default;

void Log::Write(LogLevel level, std::string message, std::string contextName, int32_t contextId) {
    LogEntry entry{level, std::move(message), std::move(contextName), contextId};
    if (delivering) {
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
    id = log->AddSink([this](const LogEntry& entry) {
        if (entry.level >= minimum) {
            entries.push_back(entry);
        }
    });
}

MemoryLogSink::~MemoryLogSink() {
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
        if (entry.level < minimum) {
            return;
        }
        std::string line = FormatLogEntry(entry);
        line += '\n';
        std::fputs(line.c_str(), stderr);
    });
}

StderrLogSink::~StderrLogSink() {
    if (!logAlive.expired()) {
        log->RemoveSink(id);
    }
}

}  // namespace engine
