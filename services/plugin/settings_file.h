#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace ToviPlugin {

/// A settings file of the build: one JSON object of string values under content/, read
/// through the resources ("Config/ToviPlugin" is content/Config/ToviPlugin.json).
///
/// A missing file, a file that is not one JSON object of strings, or a value that is not a
/// string is reported with an Error line naming the file and the place. Messages never
/// quote a value, since some settings are secrets.
class SettingsFile {
public:
    /// Reads the file; none (after the Error line) when it is missing or not JSON.
    static std::optional<SettingsFile> Read(engine::Resources& resources, engine::Log& log,
                                            std::string_view resourcePath);

    /// The value of a setting, or none when the file does not have it as a string.
    std::optional<std::string> Get(std::string_view name) const;
    /// Writes a Warning for every setting in the file whose name is not among `known`.
    void WarnUnknown(std::initializer_list<std::string_view> known, engine::Log& log) const;

    const std::string& Path() const { return path; }

private:
    std::string path;
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace ToviPlugin
