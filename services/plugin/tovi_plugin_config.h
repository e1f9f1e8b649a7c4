#pragma once

#include <string>

#include "services/plugin/secret.h"

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace ToviPlugin {

/// The plugin's settings of the build: the analytics keys and the addresses of the
/// back-end, the cross-promotion file server, the store page and the maker's pages. They
/// come from the settings file "Config/ToviPlugin" (see SettingsFile); the plugin manager
/// loads it once at start-up, and everything reads the values through Current.
///
/// A value that is missing or malformed is left empty, with an Error line naming the file
/// and the setting (never the value): every address must be an https address, and each
/// analytics key 20 upper-case letters and digits.
struct ToviPluginConfig {
    static constexpr const char* RESOURCE_PATH = "Config/ToviPlugin";
    static constexpr size_t ANALYTICS_KEY_LENGTH = 20;

    /// API key of the analytics service for Android builds.
    Secret ANALYTICS_KEY_ANDROID;
    /// API key of the analytics service for iOS builds.
    Secret ANALYTICS_KEY_IOS;
    /// Base address of the plugin's own back-end server.
    std::string SERVER_URL;
    /// The cross-promotion video list (XML).
    std::string VIDEO_XML_URL;
    /// The cross-promotion thumbnail list (XML).
    std::string XML_URL;
    /// The cross-promotion version text file.
    std::string VERSION_URL;
    /// This app's details page on the store; its query key "id" is the package identifier.
    std::string APP_STORE_URL;
    /// The maker's privacy policy page.
    std::string PRIVACY_POLICY_URL;
    /// The maker's terms of service page.
    std::string TERMS_OF_SERVICE_URL;

    /// Reads the settings file; a missing file gives empty settings (after its Error line).
    static ToviPluginConfig Load(engine::Resources& resources, engine::Log& log);

    /// The settings in force; empty until the plugin manager loads them.
    static const ToviPluginConfig& Current();
    static void SetCurrent(ToviPluginConfig config);
};

}  // namespace ToviPlugin
