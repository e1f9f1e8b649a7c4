#pragma once

#include <filesystem>
#include <optional>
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

}  // namespace engine
