/*
 * Turns JSON from a resource, a string or a live node into a node tree. Each source is parsed or
 * written to JSON, then read by a DocumentReader into a BuildResult that carries either a root or
 * an error. Building and validating only return that error; Place is the step that logs it or
 * hands the root to the engine, and the instantiate and clone calls go through it.
 */
#include "platform/engine/data/document.h"

#include "platform/engine/data/document_reader.h"
#include "platform/engine/data/document_writer.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"

namespace engine {

std::string DocumentError::ToString() const {
    // File "a.json", path "/root" and message "bad" give "a.json /root: bad"; without a path,
    // "a.json: bad".
    if (jsonPath.empty()) return file + ": " + message;
    return file + " " + jsonPath + ": " + message;
}

Documents::Documents(EngineCore& engine) : engine_(engine), resources_(engine.System<Resources>()) {}

Documents::Documents(EngineCore& engine, Resources& resources) : engine_(engine), resources_(resources) {}

BuildResult Documents::BuildDocument(const std::string& text, const std::string& fileLabel, DocumentKind kind,
                                     bool allowInstanceIds) {
    std::optional<DocumentError> error;
    auto json = DocumentReader::Parse(text, fileLabel, error);
    if (!json) return {nullptr, error};
    DocumentReader reader(engine_, resources_, allowInstanceIds);
    return reader.Read(*json, fileLabel, kind);
}

BuildResult Documents::Build(std::string_view resourcePath, DocumentKind kind) {
    const std::string path(resourcePath);
    // Checked before any lookup, so a malformed path never reaches the resource folders.
    if (!DocumentReader::IsResourcePath(path))
        return {nullptr, DocumentError{path, "",
                                       "not a resource path (relative, \"/\"-separated, no \".\" or \"..\" parts)"}};
    // Looked up separately from the read, so that a missing document and an unreadable one give
    // different errors, and later errors can name the actual file.
    auto file = resources_.Find(path, ResourceKind::Document);
    if (!file) return {nullptr, DocumentError{path + ".json", "", "document not found in the resource folders"}};
    auto text = resources_.ReadText(path, ResourceKind::Document);
    if (!text) return {nullptr, DocumentError{file->string(), "", "document could not be read"}};
    std::optional<DocumentError> error;
    auto json = DocumentReader::Parse(*text, file->string(), error);
    if (!json) return {nullptr, error};
    // Instance ids are not allowed in documents from resources; only Clone passes true.
    DocumentReader reader(engine_, resources_, false);
    return reader.Read(*json, file->string(), kind, path);
}

BuildResult Documents::BuildText(const std::string& json, std::string_view fileLabel, DocumentKind kind) {
    return BuildDocument(json, std::string(fileLabel), kind, false);
}

LoadResult Documents::Place(BuildResult built, Node* parent) {
    if (built.error) {
        Report(*built.error);
        return {nullptr, built.error};
    }
    // The root moves to the engine here; the caller gets a plain pointer.
    return {engine_.Adopt(std::move(built.root), parent), std::nullopt};
}

LoadResult Documents::Instantiate(std::string_view resourcePath, Node* parent) {
    return Place(Build(resourcePath), parent);
}

LoadResult Documents::InstantiateText(const std::string& json, std::string_view fileLabel, Node* parent) {
    return Place(BuildText(json, fileLabel), parent);
}

std::optional<DocumentError> Documents::Validate(std::string_view resourcePath, DocumentKind kind) {
    // Runs the whole build, so it finds whatever a real load would refuse, but the result is
    // dropped without being placed or logged.
    return Build(resourcePath, kind).error;
}

std::optional<DocumentError> Documents::ValidateText(const std::string& json, std::string_view fileLabel,
                                                     DocumentKind kind) {
    return BuildText(json, fileLabel, kind).error;
}

Node* Documents::Clone(Node& original, Node* parent) {
    const std::string label = "clone of '" + original.Name() + "'";
    std::string fault;
    // The copy is made by writing the node out and reading it back, so it holds what the writer
    // puts in the JSON.
    auto json = DocumentWriter(original).Write(fault);
    if (!json) {
        // Logged here because a failed write never gets as far as Place.
        Report(DocumentError{label, "", fault});
        return nullptr;
    }
    DocumentReader reader(engine_, resources_, true);
    return Place(reader.Read(*json, label, DocumentKind::Template), parent).node;
}

void Documents::Report(const DocumentError& error) {
    engine_.GetLog().Error("Document refused: " + error.ToString());
}

}  // namespace engine
