/*
 * Works out where the program finds and keeps its files. JoinUnder and the two folder getters only
 * compute a path from what they are given, so the caller must find out whether it exists.
 * FindDataFolders does look at the disk: a marker file beside the program comes first and is read
 * by ReadMarker, and the installed folder counts only when no marker is found. A missing answer is
 * an empty path or nullopt, and no state is kept between calls.
 */
#include "platform/engine/device/folders.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"

namespace engine {

// Judges the text alone, one name at a time. With folder "/data", "a/b" gives "/data/a/b", while
// "a/../b" stops at its second name and gives none.
std::optional<std::filesystem::path> JoinUnder(const std::filesystem::path& folder, std::string_view relative) {
    if (folder.empty() || relative.empty()) return std::nullopt;
    // A NUL would end the path early once it reaches a C call, so the name checked and the name
    // opened would differ.
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path joined = folder;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = relative.find('/', start);
        const std::string_view name = relative.substr(start, end == std::string_view::npos ? end : end - start);
        // An empty name is a leading, doubled or trailing separator.
        if (name.empty() || name == "." || name == "..") return std::nullopt;
        joined /= std::filesystem::path(std::string(name));
        if (end == std::string_view::npos) break;
        // After a trailing separator start equals the length; substr still accepts that and yields
        // an empty name, which the next turn refuses.
        start = end + 1;
    }
    return joined;
}

std::filesystem::path PersistentFolderOf(const Preferences& preferences) {
    return preferences.File().empty() ? std::filesystem::path{} : preferences.File().parent_path();
}

std::filesystem::path StreamingDataFolderOf(const Resources& resources) {
    if (resources.Roots().empty()) return {};
    return resources.Roots().front() / STREAMING_ASSETS_FOLDER;
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return {};
    // The file was replaced while the program ran (an upgrade): the data beside the new one
    // is the data to read.
    constexpr std::string_view DELETED = " (deleted)";
    // Strictly longer, so a path is never cut down to nothing.
    if (path.size() > DELETED.size() && path.compare(path.size() - DELETED.size(), DELETED.size(), DELETED) == 0)
        path.resize(path.size() - DELETED.size());
    return path;
}

namespace {

namespace fs = std::filesystem;

/// A marker is a few short lines; anything bigger is not one.
constexpr std::uintmax_t MAX_MARKER_BYTES = 64 * 1024;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Stops at the first problem, so error describes just one. Both names must appear exactly once, in
// either order.
std::optional<DataFolders> ReadMarker(const fs::path& marker, const fs::path& programFolder, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(marker, ec);
    if (ec || size > MAX_MARKER_BYTES) {
        error = Quoted(marker) + ": not a readable data folder marker" + (ec ? " (" + ec.message() + ")" : "");
        return std::nullopt;
    }
    std::ifstream in(marker, std::ios::binary);
    if (!in.is_open()) {
        error = Quoted(marker) + ": could not be read";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty marker puts the stream in a failed state, so the loop below never runs and the
    // missing-folder error is reported.
    text << in.rdbuf();
    std::optional<fs::path> documents;
    std::optional<fs::path> assets;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::string at = Quoted(marker) + " line " + std::to_string(number) + ": ";
        // Only the first '=' splits, so a path may contain more of them. Spaces are kept:
        // "documents =x" has the name "documents " and is refused as unknown.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            error = at + "expected NAME=PATH";
            return std::nullopt;
        }
        const std::string name = line.substr(0, equals);
        const fs::path value = line.substr(equals + 1);
        std::optional<fs::path>* slot = name == "documents" ? &documents : name == "assets" ? &assets : nullptr;
        if (!slot) {
            error = at + "unknown name '" + name + "' (expected documents or assets)";
            return std::nullopt;
        }
        if (slot->has_value()) {
            error = at + "names the " + name + " folder a second time";
            return std::nullopt;
        }
        // Relative, so that a build tree that moves as a whole keeps finding its data.
        if (value.empty() || value.is_absolute()) {
            error = at + "the " + name + " folder must be a path relative to the program's folder";
            return std::nullopt;
        }
        // Folds ".." by text: "/tree/bin" with "../data" becomes "/tree/data".
        const fs::path folder = (programFolder / value).lexically_normal();
        if (!fs::is_directory(folder, ec)) {
            error = at + "the " + name + " folder " + Quoted(folder) + " is not there";
            return std::nullopt;
        }
        *slot = folder;
    }
    // When both are missing, documents is the one named.
    if (!documents || !assets) {
        error = Quoted(marker) + ": names no " + (documents ? "assets" : "documents") + " folder";
        return std::nullopt;
    }
    return DataFolders{*documents, *assets};
}

}  // namespace

std::optional<DataFolders> FindDataFolders(const fs::path& programFolder, std::string_view markerName,
                                           const fs::path& installedData, std::string& error) {
    const fs::path marker = programFolder / fs::path(std::string(markerName));
    std::error_code ec;
    // A marker that exists decides alone: if it is broken the search fails with its error and does
    // not fall back to the installed folder.
    if (fs::exists(marker, ec)) return ReadMarker(marker, programFolder, error);
    const fs::path installed = (programFolder / installedData).lexically_normal();
    if (fs::is_directory(installed, ec)) return DataFolders{installed, installed};
    error = "neither the installed data folder " + Quoted(installed) + " nor a build tree's marker " + Quoted(marker) +
            " is there";
    return std::nullopt;
}

}  // namespace engine
