#pragma once

#include <optional>
#include <string>

#include "platform/engine/data/json_field_reader.h"

namespace engine {

class Node;

/// Writes a live node and its subtree in the document form that DocumentReader reads.
///
/// References to objects inside the subtree are written as paths from its root (child
/// indices where names would be ambiguous, plus the component's index on its node), so
/// that reading the result back points them into the new tree; references to objects
/// outside it are written as {"object": instanceId}, which only clones accept.
class DocumentWriter {
public:
    explicit DocumentWriter(Node& root) : root_(root) {}

    /// The document, or none with `fault` set (a component of an unregistered type).
    std::optional<DocumentJson> Write(std::string& fault);

private:
    bool WriteNode(Node& node, DocumentJson& out, std::string& fault);

    Node& root_;
};

}  // namespace engine
