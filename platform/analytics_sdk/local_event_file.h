#pragma once

#include <filesystem>

#include "platform/analytics_sdk/analytics_sdk.h"

namespace analytics_sdk {

/// The desktop stand-in for the analytics service: once a session has started, every
/// event is appended to one file as one JSON line, {"event": name} with "parameters" (an
/// object of strings) or "timed" (a bool) when the event has them. Nothing else is written:
/// no key, no time, nothing about the device or the person.
///
/// Events before the session, or with no file to write to (an empty path), are dropped;
/// a file that cannot be written is reported once to the error reporter.
class LocalEventFile : public AnalyticsSdk {
public:
    static constexpr const char* FILE_NAME = "analytics-events.jsonl";

    explicit LocalEventFile(std::filesystem::path file);

    void SetLogLevel(LogLevel level) override { logLevel = level; }
    void StartSession(const std::string& iosKey, const std::string& androidKey) override;
    void SetErrorReporter(ErrorReporter reporter) override { errorReporter = std::move(reporter); }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void LogEvent(const std::string& name, bool timed) override;

    bool Started() const { return started; }
    LogLevel GetLogLevel() const { return logLevel; }
    const std::filesystem::path& File() const { return file; }

private:
    void Append(const std::string& line);

    std::filesystem::path file;
    LogLevel logLevel = LogLevel::Warning;
    ErrorReporter errorReporter;
    bool started = false;
    bool reportedFailure = false;
};

}  // namespace analytics_sdk
