/*
 * Checks a content folder by building its documents as loading would and gathering the refusals in
 * one list. ValidateContentFolder builds the screens and templates, follows the animators in each
 * built tree to their state machines, and then validates the animation documents themselves.
 * CheckDocument gives at most one error per document, while DocumentPaths adds its own when a
 * folder cannot be listed. An empty result means nothing was refused.
 */
#include "platform/engine/content_check.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/animation/animation_library.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"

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
    // A missing subfolder gives an empty list and no error, so content may leave out any of the
    // three.
    if (!std::filesystem::is_directory(folder, ec)) return paths;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    // increment reports failure through `ec` where ++ would throw. A failure ends the walk but
    // keeps the paths found so far.
    for (; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        // Kept apart from `ec`, so an entry whose type cannot be read is skipped without ending
        // the walk.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.path().extension() != ".json") continue;
        std::filesystem::path relative = entry.path().lexically_relative(root);
        // Without an argument this strips the extension, as resource paths carry none.
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    if (ec) errors.push_back(DocumentError{folder.string(), "", "folder could not be listed: " + ec.message()});
    // Directory order is unspecified; sorting makes the errors come out in the same order on each
    // run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The first animator below `node` whose state machine is missing, broken or a clip, as a
// refusal of the document that holds it.
std::optional<DocumentError> CheckAnimators(const Node& node, const Node& root, const std::string& file,
                                            AnimationLibrary& animations) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const auto* animator = dynamic_cast<const Animator*>(node.ComponentAt(i));
        if (!animator || animator->controller.empty()) continue;
        if (auto error = animations.ValidateStateMachine(animator->controller)) {
            // The root is told apart by address, as it has no path below itself to print.
            const std::string where = &node == &root ? "the root node" : "node '" + node.PathFrom(&root) + "'";
            return DocumentError{file, "",
                                 "the Animator of " + where + " names '" + animator->controller +
                                     "', which is refused: " + error->ToString()};
        }
    }
    // Goes depth first and stops at the first refusal, so a document with two bad animators shows
    // the second only once the first is put right.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (auto error = CheckAnimators(*node.Child(i), root, file, animations)) return error;
    return std::nullopt;
}

// Builds the document as loading would, then checks the state machines its animators name.
std::optional<DocumentError> CheckDocument(Documents& documents, Resources& resources, AnimationLibrary& animations,
                                           const std::string& path, DocumentKind kind) {
    BuildResult built = documents.Build(path, kind);
    // Must come before built.root is dereferenced below.
    if (built.error) return built.error;
    auto file = resources.Find(path, ResourceKind::Document);
    // Errors name the file on disk where it is found, and the resource path otherwise.
    return CheckAnimators(*built.root, *built.root, file ? file->string() : path, animations);
}

}  // namespace

void AddDocumentRoots(Resources& resources, const std::filesystem::path& contentFolder) {
    resources.AddRoot(contentFolder);
    // As a root of its own, this folder lets templates be named without the folder prefix.
    resources.AddRoot(contentFolder / TEMPLATES_FOLDER);
}

std::vector<DocumentError> ValidateContentFolder(Engine& engine, const std::filesystem::path& folder) {
    std::vector<DocumentError> errors;
    std::error_code ec;
    // Only the content folder itself has to exist; nothing else is checked without it.
    if (!std::filesystem::is_directory(folder, ec)) {
        errors.push_back(DocumentError{folder.string(), "", "content folder not found"});
        return errors;
    }
    // Resources of its own, so that the check sees exactly this folder whatever the
    // engine's roots are.
    Resources resources(engine.GetLog());
    AddDocumentRoots(resources, folder);
    Documents documents(engine, resources);
    AnimationLibrary animations(resources, engine.GetLog());
    for (const std::string& path : DocumentPaths(folder, folder / SCREENS_FOLDER, errors))
        if (auto error = CheckDocument(documents, resources, animations, path, DocumentKind::Screen))
            errors.push_back(*error);
    // Paths are relative to the template folder here, to match its root: Templates/ui/Row.json is
    // checked as ui/Row, whereas Scenes/Menu.json is checked as Scenes/Menu.
    for (const std::string& path : DocumentPaths(folder / TEMPLATES_FOLDER, folder / TEMPLATES_FOLDER, errors))
        if (auto error = CheckDocument(documents, resources, animations, path, DocumentKind::Template))
            errors.push_back(*error);
    for (const std::string& path : DocumentPaths(folder, folder / ANIMATIONS_FOLDER, errors)) {
        auto error = animations.Validate(path);
        // A state machine refused for a broken clip repeats the clip's own refusal.
        if (!error) continue;
        // All three parts must match, so different errors in one file are each kept. The search
        // covers the screen and template errors too.
        auto same = [&](const DocumentError& e) {
            return e.file == error->file && e.jsonPath == error->jsonPath && e.message == error->message;
        };
        if (std::find_if(errors.begin(), errors.end(), same) == errors.end()) errors.push_back(*error);
    }
    return errors;
}

}  // namespace engine
