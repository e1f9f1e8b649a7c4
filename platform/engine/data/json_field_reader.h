#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/data/document.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/device/json_text.h"

namespace engine {

/// The JSON value type of documents; keeps keys in the order they were written.
using DocumentJson = nlohmann::ordered_json;

/// A reference read from a document, resolved once the whole tree exists.
struct PendingRef {
    /// The component whose field holds the reference; with `field` it identifies the
    /// entry so that a later override of the same field replaces it.
    Component* component = nullptr;
    std::string field;
    RefSlot slot;
    /// The node that paths in `value` are relative to (the root of the authoring document).
    Node* base = nullptr;
    /// {"ref": ...} or {"object": id}.
    DocumentJson value;
    std::string file;
    std::string jsonPath;
};

/// Shared state of one document read: where errors and pending references go.
struct ReadState {
    std::optional<DocumentError> error;
    std::vector<PendingRef> pending;
    /// The (component, field) pairs in `pending`, so that a field read for the first time
    /// (the common case) need not scan the list for an earlier entry to replace.
    std::set<std::pair<const Component*, std::string>> pendingFields;
    /// Clones may refer to live objects outside themselves by instance id.
    bool allowInstanceIds = false;

    void Fail(const std::string& file, const std::string& jsonPath, std::string message) {
        if (!error) error = DocumentError{file, jsonPath, std::move(message)};
    }
};

/// "string", "number", "object", ... for messages.
const char* JsonTypeName(const DocumentJson& value);

/// Fills a component's fields from the "fields" object of a document. Fields the object
/// does not mention keep their values, which is how template overrides work field by
/// field. References are checked for shape here and queued for resolution.
class JsonFieldReader final : public FieldVisitor {
public:
    /// `fields` must be an object; `path` is its JSON pointer.
    JsonFieldReader(const DocumentJson& fields, std::string file, std::string path, Node* base, Component* component,
                    ReadState& state);

    void Field(const char* name, bool& value) override;
    void Field(const char* name, int32_t& value) override;
    void Field(const char* name, float& value) override;
    void Field(const char* name, std::string& value) override;
    void Field(const char* name, Vector2& value) override;
    void Field(const char* name, Vector3& value) override;
    void Field(const char* name, Color& value) override;
    void Field(const char* name, std::vector<int32_t>& value) override;
    void Field(const char* name, std::vector<float>& value) override;
    void Field(const char* name, std::vector<std::string>& value) override;
    void Field(const char* name, std::vector<Vector2>& value) override;
    void RefField(const char* name, RefSlot slot) override;
    void RefListField(const char* name, std::vector<RefSlot> slots,
                      const std::function<std::vector<RefSlot>(size_t)>& resize) override;
    void Refuse(const char* name, const std::string& fault) override;
    using FieldVisitor::Field;

    /// Refuses keys of the fields object that no Field call named. Call after Fields().
    void Finish();

    // Conversions shared with the node reader; each reports its fault and returns false.
    static bool ReadInt(const DocumentJson& v, int32_t& out, std::string& fault);
    static bool ReadFloat(const DocumentJson& v, float& out, std::string& fault);
    static bool ReadVector2(const DocumentJson& v, Vector2& out, std::string& fault);
    static bool ReadVector3(const DocumentJson& v, Vector3& out, float defaultZ, std::string& fault);
    static bool ReadColor(const DocumentJson& v, Color& out, std::string& fault);

private:
    /// The value of a field the document sets, or null; marks it seen.
    const DocumentJson* Take(const char* name);
    void Fail(const char* name, const std::string& fault);
    void FailAt(const std::string& path, const std::string& fault);
    /// A list that is not an array (badIndex SIZE_MAX) or has a bad element.
    void FailList(const char* name, size_t badIndex, const std::string& fault);
    /// Checks a reference value and queues it; null clears the slot at once.
    void QueueRef(const char* name, const DocumentJson& v, RefSlot slot, const std::string& path);
    void DropPending(const char* name);

    const DocumentJson& fields_;
    std::string file_;
    std::string path_;
    Node* base_;
    Component* component_;
    ReadState& state_;
    std::set<std::string> seen_;
};

}  // namespace engine
