#include "platform/engine/device/folders.h"

#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"

namespace engine {

std::optional<std::filesystem::path> JoinUnder(const std::filesystem::path& folder, std::string_view relative) {
    if (folder.empty() || relative.empty()) return std::nullopt;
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

}  // namespace engine
