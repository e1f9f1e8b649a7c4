#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics_sdk/analytics_sdk.h"
#include "services/plugin/secret.h"

namespace engine {
class Log;
}

namespace ToviPlugin {

/// Turns the game's analytics events (Stub::LogEvent's name and flat list of alternating
/// keys and values) into events of the analytics SDK. The plugin manager owns one.
///
/// The API keys are Secrets: revealed to the SDK's StartSession and nowhere else.
class AnalyticsManager {
public:
    /// What the manager needs of the plugin around it.
    struct Plugin {
        /// Runs the work at once inside a one-frame frame task (PluginManager::RunAsCoroutine).
        std::function<void(std::function<void()>)> runAsCoroutine;
        /// The plugin's diagnostic hook (PluginManager::Log).
        std::function<void(const std::string&)> log;
        /// Where the SDK's errors and the manager's own troubles go.
        engine::Log* engineLog = nullptr;
        /// A development build reports nothing.
        bool developmentBuild = false;
    };

    /// Starts the tracker with both keys; with either key empty it tells the plugin's log
    /// that the keys are missing and does not start it.
    AnalyticsManager(std::unique_ptr<analytics_sdk::AnalyticsSdk> tracker, const Secret& iosKey,
                     const Secret& androidKey, Plugin plugin);

    /// The SDK's tracker ("analyticsTracker").
    std::unique_ptr<analytics_sdk::AnalyticsSdk> analyticsTracker;

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::vector<std::string>& parameters);
    void LogEvent(const std::string& eventName, bool isTimed);

    /// Pairs a flat list: element i is the key of element i + 1, for i = 0, 2, 4, ...; an
    /// odd last element is dropped; a repeated key keeps its first value.
    static std::map<std::string, std::string> Pair(const std::vector<std::string>& parameters);
    bool Tracking() const { return tracking; }

private:
    void Schedule(std::function<void()> work);

    Plugin plugin;
    bool tracking = false;
};

}  // namespace ToviPlugin
