#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class EngineCore;
class Node;
class Resources;

/// Why a scene or template document was refused: the file, the place in it as a JSON
/// pointer ("/children/2/components/0/fields/mainGround"; empty for the whole document)
/// and what is wrong there.
struct DocumentError {
    /// The file the fault is in (a template's own file when the fault is inside it).
    std::string file;
    /// JSON pointer to the faulty value inside that file.
    std::string jsonPath;
    /// What is wrong, in one sentence.
    std::string message;

    /// "<file> <jsonPath>: <message>", or "<file>: <message>" without a path.
    std::string ToString() const;
};

/// What a document becomes: a screen, whose root node only names the screen and whose
/// children become the scene's root nodes, or a template (any other document), whose
/// root node is instantiated as a whole.
enum class DocumentKind { Template, Screen };

/// Result of placing a document live.
struct LoadResult {
    /// The placed root node; null when the document was refused.
    Node* node = nullptr;
    /// Set when the document was refused.
    std::optional<DocumentError> error;

    explicit operator bool() const { return node != nullptr; }
};

/// A document built into a detached node tree: complete, references resolved, and
/// nothing of it running yet. Engine::Adopt places it.
struct BuildResult {
    /// The detached root; null when the document was refused.
    std::unique_ptr<Node> root;
    /// Set when the document was refused.
    std::optional<DocumentError> error;
};

/// Loads, checks and clones scene documents and templates (the format is described in
/// docs/scene-documents.md).
///
/// Every document is read in full, its templates expanded, its components created and
/// filled and its references resolved off-line, and only then placed live, so no
/// component runs on a half-made tree and a broken document changes nothing. A refusal
/// comes back as a DocumentError and is written to the log as an Error.
///
/// Cloning writes the live node to the same JSON form and reads it back through the
/// same code, so a clone is exactly what loading that form would give.
///
/// Cheap to make; callers own one for as long as they like.
class Documents {
public:
    /// Reads documents and templates through the engine's resources.
    explicit Documents(EngineCore& engine);
    /// Reads documents and templates through other resources (the content check does this).
    Documents(EngineCore& engine, Resources& resources);

    /// Loads the document at a resource path ("Props/Cup" → "<root>/Props/Cup.json") and
    /// places its root under `parent` (null: a root of the active scene).
    LoadResult Instantiate(std::string_view resourcePath, Node* parent = nullptr);
    /// Loads a document given as text; `fileLabel` names it in error messages.
    LoadResult InstantiateText(const std::string& json, std::string_view fileLabel, Node* parent = nullptr);

    /// Builds the document as a detached tree without placing it.
    BuildResult Build(std::string_view resourcePath, DocumentKind kind = DocumentKind::Template);
    BuildResult BuildText(const std::string& json, std::string_view fileLabel,
                          DocumentKind kind = DocumentKind::Template);

    /// Every check of loading, templates and references included, with nothing placed
    /// live and nothing logged; none when the document is sound.
    std::optional<DocumentError> Validate(std::string_view resourcePath, DocumentKind kind = DocumentKind::Template);
    std::optional<DocumentError> ValidateText(const std::string& json, std::string_view fileLabel,
                                              DocumentKind kind = DocumentKind::Template);

    /// A copy of a live node and its subtree under `parent` (null: a root of the active
    /// scene), with the same local transform and authored fields. References to objects
    /// inside the copied subtree point into the copy; others stay as they are. Null, with
    /// a log line, when the node holds a component of an unregistered type.
    Node* Clone(Node& original, Node* parent = nullptr);

private:
    BuildResult BuildDocument(const std::string& text, const std::string& fileLabel, DocumentKind kind,
                              bool allowInstanceIds);
    LoadResult Place(BuildResult built, Node* parent);
    void Report(const DocumentError& error);

    EngineCore& engine_;
    Resources& resources_;
};

}  // namespace engine
