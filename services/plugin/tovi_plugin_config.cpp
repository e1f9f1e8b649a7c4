/*
 * Loads the plugin's keys and addresses from the settings file and holds the current set for the
 * whole process. Load checks each value by itself and keeps the default for one that is missing or
 * malformed, so callers must expect empty settings. Nothing becomes current until the result is
 * passed to SetCurrent.
 */
#include "services/plugin/tovi_plugin_config.h"

#include "platform/engine/core/log.h"
#include "services/plugin/settings_file.h"
#include "services/plugin/web_address.h"

namespace ToviPlugin {

namespace {

ToviPluginConfig& Stored() {
    static ToviPluginConfig config;
    return config;
}

// The ranges are compared directly, so the result does not depend on the locale. A lower-case
// letter, hyphen or trailing space makes the key invalid.
bool IsAnalyticsKey(const std::string& key) {
    if (key.size() != ToviPluginConfig::ANALYTICS_KEY_LENGTH) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

}  // namespace

ToviPluginConfig ToviPluginConfig::Load(engine::Resources& resources, engine::Log& log) {
    ToviPluginConfig config;
    std::optional<SettingsFile> file = SettingsFile::Read(resources, log, RESOURCE_PATH);
    // Read has already logged why; the caller gets a configuration of defaults.
    if (!file) return config;

    // Writes `out` only when the value passes. The messages name the setting but never its value,
    // which would put a key in the log.
    auto secret = [&](const char* name, Secret& out) {
        std::optional<std::string> value = file->Get(name);
        if (!value) {
            log.Error("Settings file " + file->Path() + " /" + name + ": missing");
        } else if (!IsAnalyticsKey(*value)) {
            log.Error("Settings file " + file->Path() + " /" + name + ": must be " +
                      std::to_string(ANALYTICS_KEY_LENGTH) + " upper-case letters and digits");
        } else {
            out = Secret(*value);
        }
    };
    // WebAddressProblem returns null for an acceptable address and otherwise a reason, which goes
    // into the message in place of the address.
    auto address = [&](const char* name, std::string& out) {
        std::optional<std::string> value = file->Get(name);
        if (!value) {
            log.Error("Settings file " + file->Path() + " /" + name + ": missing");
        } else if (const char* problem = WebAddressProblem(*value, WebSchemes::HttpsOnly)) {
            log.Error("Settings file " + file->Path() + " /" + name + ": must be an https address (" + problem + ")");
        } else {
            out = *value;
        }
    };
    secret("ANALYTICS_KEY_ANDROID", config.ANALYTICS_KEY_ANDROID);
    secret("ANALYTICS_KEY_IOS", config.ANALYTICS_KEY_IOS);
    address("SERVER_URL", config.SERVER_URL);
    address("VIDEO_XML_URL", config.VIDEO_XML_URL);
    address("XML_URL", config.XML_URL);
    address("VERSION_URL", config.VERSION_URL);
    address("APP_STORE_URL", config.APP_STORE_URL);
    address("PRIVACY_POLICY_URL", config.PRIVACY_POLICY_URL);
    address("TERMS_OF_SERVICE_URL", config.TERMS_OF_SERVICE_URL);
    // This list must match the names read above: a setting added there but not here would load and
    // still be reported as unknown.
    file->WarnUnknown({"ANALYTICS_KEY_ANDROID", "ANALYTICS_KEY_IOS", "SERVER_URL", "VIDEO_XML_URL", "XML_URL",
                       "VERSION_URL", "APP_STORE_URL", "PRIVACY_POLICY_URL", "TERMS_OF_SERVICE_URL"},
                      log);
    return config;
}

const ToviPluginConfig& ToviPluginConfig::Current() { return Stored(); }

// Assigns into the one stored object, so references obtained earlier from Current see the new
// values. Nothing here locks it against reads on other threads.
void ToviPluginConfig::SetCurrent(ToviPluginConfig config) { Stored() = std::move(config); }

}  // namespace ToviPlugin
