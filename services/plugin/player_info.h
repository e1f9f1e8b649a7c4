#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/plugin/device_facts.h"
#include "services/plugin/local_date_time.h"
#include "services/plugin/web_form.h"

namespace engine {
class Log;
class Preferences;
}  // namespace engine

namespace ToviPlugin {

/// The persisted record of who the player is and when, and with which app version, the
/// game was launched. The plugin manager makes one per run; making it updates the seven
/// launch keys of the preference store and saves the store.
class PlayerInfo {
public:
    static constexpr const char* pref_firstLaunchTime = "firstLaunchTime";
    static constexpr const char* pref_lastLaunchTime = "lastLaunchTime";
    static constexpr const char* pref_currentLaunchTime = "currentLaunchTime";
    static constexpr const char* pref_firstLaunchVersion = "firstLaunchVersion";
    static constexpr const char* pref_lastLaunchVersion = "lastLaunchVersion";
    static constexpr const char* pref_currentLaunchVersion = "currentLaunchVersion";
    static constexpr const char* pref_userID = "userID";

    /// Where the record takes the time of this launch from.
    using Clock = std::function<LocalDateTime()>;

    /// What the platform reports at launch.
    struct Launch {
        std::string bundleIdentifier;
        std::string appVersion;
        /// Empty: the device's clock.
        Clock clock;
    };

    /// Reads the launch keys and writes the new record (see the .cpp for the order). A
    /// stored time that no longer parses, after the device's culture changed for example,
    /// is treated as missing, with a Warning line.
    PlayerInfo(engine::Preferences& preferences, engine::Log& log, const Launch& launch);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::string& userID() const { return userID_; }
    const LocalDateTime& firstLaunchTime() const { return firstLaunchTime_; }
    /// "lastLaunchTime" as found at the start of this run.
    const LocalDateTime& lastLaunchTime() const { return lastLaunchTime_; }
    const LocalDateTime& currentLaunchTime() const { return currentLaunchTime_; }
    const std::string& firstLaunchVersion() const { return firstLaunchVersion_; }
    /// "lastLaunchVersion" as found at the start of this run.
    const std::string& lastLaunchVersion() const { return lastLaunchVersion_; }
    const std::string& currentLaunchVersion() const { return currentLaunchVersion_; }

    /// The player-data form: userID, bundleIdentifier, appVersion, then the device's facts,
    /// and "os" = "android". Nothing in the game sends it.
    WebForm GetPlayerData(const DeviceFacts& device) const;

    /// A new random identifier: 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    static std::string NewGuid();

private:
    std::string bundleIdentifier_;
    std::string userID_;
    LocalDateTime firstLaunchTime_;
    LocalDateTime lastLaunchTime_;
    LocalDateTime currentLaunchTime_;
    std::string firstLaunchVersion_;
    std::string lastLaunchVersion_;
    std::string currentLaunchVersion_;
};

}  // namespace ToviPlugin
