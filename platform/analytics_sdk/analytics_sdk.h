#pragma once

#include <functional>
#include <map>
#include <string>

namespace analytics_sdk {

/// How much the SDK tells about itself, least to most.
enum class LogLevel { None, Error, Warning, Info, Debug, All };

/// The analytics SDK as the game uses it. A platform gives one implementation; the desktop
/// has a stand-in that keeps the events in a local file (local_event_file.h).
class AnalyticsSdk {
public:
    using ErrorReporter = std::function<void(const std::string& message)>;

    virtual ~AnalyticsSdk() = default;
    virtual void SetLogLevel(LogLevel level) = 0;
    /// Starts tracking with the two platform API keys. The keys are for the service alone:
    /// an implementation never writes them anywhere.
    virtual void StartSession(const std::string& iosKey, const std::string& androidKey) = 0;
    /// Where the SDK's own errors go.
    virtual void SetErrorReporter(ErrorReporter reporter) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
    virtual void LogEvent(const std::string& name, bool timed) = 0;
};

}  // namespace analytics_sdk
