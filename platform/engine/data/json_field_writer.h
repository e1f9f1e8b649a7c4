#pragma once

#include <functional>

#include "platform/engine/data/json_field_reader.h"

namespace engine {

/// Writes the fields a component visits into a JSON object: numbers, strings, vectors as
/// arrays, colours as [r, g, b, a]. How a reference is written is the caller's choice
/// (a path inside a document, a node path in a state dump); none is written as null.
class JsonFieldWriter final : public FieldVisitor {
public:
    /// Writes the referenced object, which is never null.
    using ReferenceWriter = std::function<DocumentJson(Object& target)>;

    JsonFieldWriter(DocumentJson& out, ReferenceWriter reference) : out_(out), reference_(std::move(reference)) {}

    static DocumentJson Array(Vector2 v) { return DocumentJson::array({v.x, v.y}); }
    static DocumentJson Array(Vector3 v) { return DocumentJson::array({v.x, v.y, v.z}); }

    void Field(const char* name, bool& value) override { out_[name] = value; }
    void Field(const char* name, int32_t& value) override { out_[name] = value; }
    void Field(const char* name, float& value) override { out_[name] = value; }
    void Field(const char* name, std::string& value) override { out_[name] = value; }
    void Field(const char* name, Vector2& value) override { out_[name] = Array(value); }
    void Field(const char* name, Vector3& value) override { out_[name] = Array(value); }
    void Field(const char* name, Color& value) override;
    void Field(const char* name, std::vector<int32_t>& value) override { out_[name] = value; }
    void Field(const char* name, std::vector<float>& value) override { out_[name] = value; }
    void Field(const char* name, std::vector<std::string>& value) override { out_[name] = value; }
    void Field(const char* name, std::vector<Vector2>& value) override;
    void RefField(const char* name, RefSlot slot) override { out_[name] = Reference(slot); }
    void RefListField(const char* name, std::vector<RefSlot> slots,
                      const std::function<std::vector<RefSlot>(size_t)>& resize) override;
    using FieldVisitor::Field;

private:
    DocumentJson Reference(const RefSlot& slot) const;

    DocumentJson& out_;
    ReferenceWriter reference_;
};

}  // namespace engine
