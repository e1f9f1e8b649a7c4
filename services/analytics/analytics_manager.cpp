/*
 * Forwards game events to the analytics SDK and starts its session when both keys are present.
 * Each LogEvent overload packs its arguments into a closure and hands it to Schedule, which drops
 * it in a development build, passes it to the plugin's coroutine runner, or runs it directly when
 * there is no runner. The closure writes to the plugin's log first and then calls the tracker;
 * either may be absent.
 */
#include "services/analytics/analytics_manager.h"

#include <exception>

#include "platform/engine/core/log.h"

namespace ToviPlugin {

AnalyticsManager::AnalyticsManager(std::unique_ptr<analytics_sdk::AnalyticsSdk> tracker, const Secret& iosKey,
                                   const Secret& androidKey, Plugin plugin)
    : analyticsTracker(std::move(tracker)), plugin(std::move(plugin)) {
    if (!analyticsTracker) return;
    if (iosKey.Empty() || androidKey.Empty()) {
        // The constructor's parameter hides the member and has been moved from by now, so the
        // member must be reached through this->.
        if (this->plugin.log) this->plugin.log("Analytics: the API keys are missing; tracking is not started");
        return;
    }
    analyticsTracker->SetLogLevel(analytics_sdk::LogLevel::All);
    analyticsTracker->StartSession(iosKey.Reveal(), androidKey.Reveal());
    engine::Log* log = this->plugin.engineLog;
    // The reporter captures the log pointer rather than the manager, so the log must outlive the
    // tracker.
    analyticsTracker->SetErrorReporter([log](const std::string& message) {
        if (log) log->Error(message);
    });
    tracking = true;
}

std::map<std::string, std::string> AnalyticsManager::Pair(const std::vector<std::string>& parameters) {
    std::map<std::string, std::string> map;
    // Testing i + 1 keeps an empty list from underflowing the unsigned size. {"level", "3",
    // "coins"} gives only level = 3.
    for (size_t i = 0; i + 1 < parameters.size(); i += 2) map.emplace(parameters[i], parameters[i + 1]);
    return map;
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
    Schedule([this, eventName] {
        if (plugin.log) plugin.log("Analytics Event : " + eventName);
        if (analyticsTracker) analyticsTracker->LogEvent(eventName);
    });
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::vector<std::string>& parameters) {
    Schedule([this, eventName, parameters] {
        if (plugin.log) {
            std::string joined;
            for (const std::string& p : parameters) joined += (joined.empty() ? "" : ", ") + p;
            plugin.log("Analytics Event : " + eventName + ", " + joined);
        }
        if (analyticsTracker) analyticsTracker->LogEvent(eventName, Pair(parameters));
    });
}

void AnalyticsManager::LogEvent(const std::string& eventName, bool isTimed) {
    Schedule([this, eventName, isTimed] {
        if (plugin.log) plugin.log("Analytics Event : " + eventName + ", " + (isTimed ? "True" : "False"));
        if (analyticsTracker) analyticsTracker->LogEvent(eventName, isTimed);
    });
}

void AnalyticsManager::Schedule(std::function<void()> work) {
    if (plugin.developmentBuild) return;
    try {
        if (plugin.runAsCoroutine)
            plugin.runAsCoroutine(std::move(work));
        else
            work();
    } catch (const std::exception&) {
        if (plugin.engineLog) plugin.engineLog->Error("Some Error Occured");
    }
}

}  // namespace ToviPlugin
