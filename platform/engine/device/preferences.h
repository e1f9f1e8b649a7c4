#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/core/log.h"

namespace engine {

/// The per-user preference store: ints, floats and strings by key, kept in memory and
/// written to one JSON file by an explicit Save.
///
/// A key holds one value of one type; reading it as another type gives the default. The
/// file looks like
///
///     {"version": 1, "values": {"sound": {"int": 1}, "volume": {"float": 0.5},
///                               "name": {"string": "Blue"}}}
///
/// Floats that JSON cannot hold are written as the strings "NaN", "Infinity" and
/// "-Infinity". Save writes a temporary file of its own beside the real one
/// ("<file>.tmp.<pid>.<n>", created exclusively), flushes it to disk and renames it over
/// the old file, so a crash leaves either the old file or the new one, and two stores
/// saving the same file at once each write a whole file and the last rename wins.
/// Temporaries of the file that crashed saves left behind are removed by the next Save.
/// A file that cannot be understood (not JSON, the wrong shape, a key repeated in one
/// object) is renamed to "<file>.corrupt-<time>" (never deleted), reported with one
/// Warning line that names the file and the place, and the store starts empty.
class Preferences {
public:
    /// A store with no file yet; Save fails until Load names one.
    explicit Preferences(Log& log);
    /// A store read from `file` (see Load).
    Preferences(Log& log, std::filesystem::path file);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// Replaces every value with the contents of `file` and makes it the file Save writes.
    /// A missing file gives an empty store and true. A file that cannot be understood is
    /// set aside as described above and gives false; so does a file that exists but cannot
    /// be read, which is left in place and protected: Save refuses to overwrite it.
    bool Load(std::filesystem::path file);
    /// The file Load read and Save writes; empty when none.
    const std::filesystem::path& File() const { return file; }

    /// True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Forgets one key; nothing happens when it is absent.
    void DeleteKey(std::string_view key);
    /// Forgets every key.
    void DeleteAll();

    /// The int under `key`, or `defaultValue` when it is absent or not an int.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    /// Stores an int, replacing whatever the key held.
    void SetInt(std::string_view key, int32_t value);
    /// The float under `key`, or `defaultValue` when it is absent or not a float.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Stores a float, replacing whatever the key held.
    void SetFloat(std::string_view key, float value);
    /// The string under `key`, or `defaultValue` when it is absent or not a string.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Stores a string, replacing whatever the key held. Keys and strings must be UTF-8;
    /// anything else is refused with a Warning line and the key keeps its old value.
    void SetString(std::string_view key, std::string_view value);

    /// Writes every value to the file. False, with a Warning line, when there is no file,
    /// when writing fails (the old file is then untouched) or when the file is protected.
    bool Save();

    /// Number of keys held.
    size_t Count() const { return values.size(); }

private:
    using Value = std::variant<int32_t, float, std::string>;

    bool CheckKey(std::string_view key) const;
    void SetAside(const std::string& problem);

    Log& log;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    // Set when the file on disk could not be read and could not be moved aside either:
    // writing over it would destroy what the player saved.
    bool fileProtected = false;
};

/// "<data>/<org>/<app>/prefs.json", where <data> is $XDG_DATA_HOME when it is an absolute
/// path, else "$HOME/.local/share". Creates the folder. Returns an empty path, with a
/// Warning line, when there is no home, a name is not a plain folder name, or the folder
/// cannot be made.
std::filesystem::path DefaultPreferencesPath(std::string_view org, std::string_view app, Log& log);

}  // namespace engine
