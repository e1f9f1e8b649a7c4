#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/data/document.h"
#include "platform/engine/data/json_field_reader.h"

namespace engine {

class Component;
class EngineCore;
class Node;
class Resources;

/// Builds one document into a detached node tree: nodes, template instances with their
/// overrides, components and their fields, then the references. The first fault stops
/// the read and is the one reported; the partly built tree is thrown away unplaced.
/// One reader serves one document.
class DocumentReader {
public:
    /// Node levels below a document's root, templates included.
    static constexpr int MAX_DEPTH = 128;
    /// Nodes one document may expand to, templates included.
    static constexpr size_t MAX_NODES = 100000;

    /// With allowInstanceIds, references may name live objects by {"object": id} (clones).
    DocumentReader(EngineCore& engine, Resources& resources, bool allowInstanceIds);

    /// Parses JSON text, refusing syntax errors (with line and column) and repeated keys.
    static std::optional<DocumentJson> Parse(const std::string& text, const std::string& file,
                                     std::optional<DocumentError>& error);
    /// True for a relative, "/"-separated resource path that stays inside the roots.
    static bool IsResourcePath(std::string_view path);

    /// Builds the parsed document. `resourcePath` is the document's own resource path, if
    /// it has one, so that a template that uses itself is caught at once.
    BuildResult Read(const DocumentJson& document, const std::string& file, DocumentKind kind,
                     const std::string& resourcePath = {});

private:
    struct Template {
        std::string file;
        DocumentJson json;
    };

    std::unique_ptr<Node> BuildNode(const DocumentJson& j, const std::string& file, const std::string& path, Node* base,
                                    int depth);
    std::unique_ptr<Node> ExpandTemplate(const DocumentJson& value, const std::string& file, const std::string& path,
                                         int depth);
    const Template* LoadTemplate(const std::string& resourcePath, const std::string& file, const std::string& path);
    bool CheckKeys(const DocumentJson& j, const std::string& file, const std::string& path,
                   std::initializer_list<const char*> allowed, const char* what);
    bool ApplyNodeKeys(Node& node, const DocumentJson& j, const std::string& file, const std::string& path);
    bool ReadTransform(Node& node, const DocumentJson& t, const std::string& file, const std::string& path);
    bool AddComponents(Node& node, const DocumentJson& list, const std::string& file, const std::string& path, Node* base,
                       bool merge);
    bool ReadComponentBody(Component& component, const DocumentJson& entry, const std::string& file,
                           const std::string& path, Node* base);
    bool ApplyOverrides(Node& instance, const DocumentJson& overrides, const std::string& file, const std::string& path,
                        Node* base);
    bool AddChildren(Node& node, const DocumentJson& list, const std::string& file, const std::string& path, Node* base,
                     int depth);

    bool Resolve();
    /// The node a reference's "ref" names below `base`, or null with the error set.
    Node* Walk(Node* base, const DocumentJson& ref, const PendingRef& pending);
    /// The child of `parent` named `name` and how many children have that name.
    std::pair<Node*, size_t> ChildNamed(Node& parent, const std::string& name);
    bool Fail(const std::string& file, const std::string& path, std::string message);

    EngineCore& engine_;
    Resources& resources_;
    ReadState state_;
    // Templates being expanded, outermost first.
    std::vector<std::string> templateStack_;
    std::map<std::string, Template> templates_;
    size_t nodeCount_ = 0;

    // For parents with many children, their children by name (first one, count), made on
    // the first reference through them, so that n references among n siblings cost n, not
    // n squared. The tree no longer changes once references are resolved.
    struct NamedChild {
        Node* first = nullptr;
        size_t count = 0;
    };
    std::unordered_map<const Node*, std::unordered_map<std::string, NamedChild>> childIndex_;
};

}  // namespace engine
