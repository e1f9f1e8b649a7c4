#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Preferences;
class Resources;

/// Name of the folder, inside the content folder, that holds the data shipped with the game
/// for reading as files ("file://" requests) rather than as resources.
constexpr std::string_view STREAMING_ASSETS_FOLDER = "StreamingAssets";

/// `folder` / `relative`, or none when `relative` could name anything outside `folder`: it
/// must be one or more names joined by "/", none of them empty, "." or "..", with no
/// backslash and no NUL, and must not start with a separator (an absolute path). Outside
/// input (a server's path, a bundle's name) goes through this before it touches the disk.
std::optional<std::filesystem::path> JoinUnder(const std::filesystem::path& folder, std::string_view relative);

/// The game's persistent folder: where it keeps what it saves, the folder of the preference
/// file. Empty when the preferences have no file.
std::filesystem::path PersistentFolderOf(const Preferences& preferences);

/// The read-only data shipped with the game: STREAMING_ASSETS_FOLDER in the content folder,
/// the first root of the resources. Empty when there is no root.
std::filesystem::path StreamingDataFolderOf(const Resources& resources);

/// The running program's own file, from /proc/self/exe (symbolic links resolved); empty
/// where the system does not tell.
std::filesystem::path ExecutablePath();

/// Where a program finds the data it ships with: the documents (screens, templates,
/// animations, localization, configuration, STREAMING_ASSETS_FOLDER) and the pictures,
/// sounds and fonts the build makes. An installed program has both in one folder.
struct DataFolders {
    std::filesystem::path documents;
    std::filesystem::path assets;
};

/// Finds the data of the program whose file lies in `programFolder`.
///
/// A build tree writes a marker file `markerName` next to its programs: lines
/// "documents=PATH" and "assets=PATH", each PATH relative to `programFolder`, so that the
/// tree still works after it moves; empty lines and lines starting with '#' are skipped.
/// An installed program has no marker and finds both in `programFolder` / `installedData`,
/// a relative path such as "../share/police-station".
///
/// None, with `error` saying why, when the marker is broken (the file and line named) or
/// names a folder that is not there, or when there is no marker and no installed folder.
std::optional<DataFolders> FindDataFolders(const std::filesystem::path& programFolder, std::string_view markerName,
                                           const std::filesystem::path& installedData, std::string& error);

}  // namespace engine
