/*
 * Fills the app's name, version and identifier from a settings file, logging each value it cannot
 * get.
 */
#include "services/plugin/app_info.h"

#include "platform/engine/core/log.h"
#include "services/plugin/settings_file.h"

namespace ToviPlugin {

AppInfo AppInfo::Load(engine::Resources& resources, engine::Log& log) {
    AppInfo info;
    std::optional<SettingsFile> file = SettingsFile::Read(resources, log, RESOURCE_PATH);
    // Without a readable file all three strings stay empty.
    if (!file) return info;
    // An empty value is reported just like an absent one, and the field keeps its default.
    auto read = [&](const char* name, std::string& out) {
        std::optional<std::string> value = file->Get(name);
        if (!value || value->empty())
            log.Error("Settings file " + file->Path() + " /" + name + ": missing");
        else
            out = *value;
    };
    read("productName", info.productName);
    read("version", info.version);
    read("bundleIdentifier", info.bundleIdentifier);
    file->WarnUnknown({"productName", "version", "bundleIdentifier"}, log);
    return info;
}

}  // namespace ToviPlugin
