#include "platform/engine/content_check.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/animation_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"

namespace engine {

namespace {

constexpr const char* SCREENS_FOLDER = "Scenes";
constexpr const char* TEMPLATES_FOLDER = "Templates";
constexpr const char* ANIMATIONS_FOLDER = "Animations";

// The resource paths of the .json files below `folder`, relative to `root`, sorted.
std::vector<std::string> DocumentPaths(const std::filesystem::path& root, const std::filesystem::path& folder,
                                       std::vector<DocumentError>& errors) {
    std::vector<std::string> paths;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return paths;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.path().extension() != ".json") continue;
        std::filesystem::path relative = entry.path().lexically_relative(root);
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    if (ec) errors.push_back(DocumentError{folder.string(), "", "folder could not be listed: " + ec.message()});
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

void AddDocumentRoots(Resources& resources, const std::filesystem::path& contentFolder) {
    resources.AddRoot(contentFolder);
    resources.AddRoot(contentFolder / TEMPLATES_FOLDER);
}

std::vector<DocumentError> ValidateContentFolder(Engine& engine, const std::filesystem::path& folder) {
    std::vector<DocumentError> errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        errors.push_back(DocumentError{folder.string(), "", "content folder not found"});
        return errors;
    }
    // Resources of its own, so that the check sees exactly this folder whatever the
    // engine's roots are.
    Resources resources(engine.GetLog());
    AddDocumentRoots(resources, folder);
    Documents documents(engine, resources);
    for (const std::string& path : DocumentPaths(folder, folder / SCREENS_FOLDER, errors))
        if (auto error = documents.Validate(path, DocumentKind::Screen)) errors.push_back(*error);
    for (const std::string& path : DocumentPaths(folder / TEMPLATES_FOLDER, folder / TEMPLATES_FOLDER, errors))
        if (auto error = documents.Validate(path, DocumentKind::Template)) errors.push_back(*error);
    AnimationLibrary animations(resources, engine.GetLog());
    for (const std::string& path : DocumentPaths(folder, folder / ANIMATIONS_FOLDER, errors)) {
        auto error = animations.Validate(path);
        // A state machine refused for a broken clip repeats the clip's own refusal.
        if (!error) continue;
        auto same = [&](const DocumentError& e) {
            return e.file == error->file && e.jsonPath == error->jsonPath && e.message == error->message;
        };
        if (std::find_if(errors.begin(), errors.end(), same) == errors.end()) errors.push_back(*error);
    }
    return errors;
}

}  // namespace engine
