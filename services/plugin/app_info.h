#pragma once

#include <string>

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace ToviPlugin {

/// What the platform reports about the app itself: its product name, version string and
/// package identifier. On a phone the package manager knows them; the desktop build reads
/// them from its settings file "Config/App" (see SettingsFile).
struct AppInfo {
    static constexpr const char* RESOURCE_PATH = "Config/App";

    std::string productName;
    std::string version;
    std::string bundleIdentifier;

    /// Reads the settings file; missing values stay empty, each with an Error line.
    static AppInfo Load(engine::Resources& resources, engine::Log& log);
};

}  // namespace ToviPlugin
