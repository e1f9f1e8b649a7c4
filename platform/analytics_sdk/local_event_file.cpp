/*
 * Turns each event into a line of JSON and appends it to a file, with StartSession as the gate
 * that Append checks.
 */
#include "platform/analytics_sdk/local_event_file.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace analytics_sdk {

namespace {

/// One line of JSON; text that is not UTF-8 is written with replacement characters
/// rather than refused.
std::string Line(const nlohmann::json& event) {
    // An indent of -1 selects the compact form, and line breaks inside strings are escaped, so an
    // event stays on one line.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

LocalEventFile::LocalEventFile(std::filesystem::path file) : file(std::move(file)) {}

void LocalEventFile::StartSession(const std::string& iosKey, const std::string& androidKey) {
    // The keys are only tested for being present and are not kept.
    if (iosKey.empty() || androidKey.empty()) {
        if (errorReporter) errorReporter("Analytics: a session needs both API keys");
        return;
    }
    started = true;
}

void LocalEventFile::LogEvent(const std::string& name) { Append(Line({{"event", name}})); }

void LocalEventFile::LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    Append(Line({{"event", name}, {"parameters", parameters}}));
}

void LocalEventFile::LogEvent(const std::string& name, bool timed) {
    Append(Line({{"event", name}, {"timed", timed}}));
}

void LocalEventFile::Append(const std::string& line) {
    if (!started || file.empty()) return;
    // Opened anew for each event and closed on return, so no file handle is held between events.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    // Catches a failed open as well as a failed write.
    if (out) return;
    if (!reportedFailure && errorReporter) errorReporter("Analytics: cannot write the event file " + file.string());
    reportedFailure = true;
}

}  // namespace analytics_sdk
