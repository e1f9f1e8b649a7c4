/*
 * Writes colours, lists of vectors and references into a JSON object under their field names,
 * passing each referenced object to the caller's callback.
 */
#include "platform/engine/data/json_field_writer.h"

namespace engine {

void JsonFieldWriter::Field(const char* name, Color& value) {
    out_[name] = DocumentJson::array({value.r, value.g, value.b, value.a});
}

void JsonFieldWriter::Field(const char* name, std::vector<Vector2>& value) {
    // Starts as an array so that an empty list is written as [] and not as null.
    DocumentJson list = DocumentJson::array();
    for (Vector2 v : value) list.push_back(Array(v));
    out_[name] = std::move(list);
}

void JsonFieldWriter::RefListField(const char* name, std::vector<RefSlot> slots,
                                   const std::function<std::vector<RefSlot>(size_t)>& /*resize*/) {
    DocumentJson list = DocumentJson::array();
    for (const RefSlot& slot : slots) list.push_back(Reference(slot));
    out_[name] = std::move(list);
}

// The callback takes a reference to an object, so an empty slot is turned into null before
// reaching it.
DocumentJson JsonFieldWriter::Reference(const RefSlot& slot) const {
    Object* target = slot.get(slot.ref);
    return target ? reference_(*target) : DocumentJson(nullptr);
}

}  // namespace engine
