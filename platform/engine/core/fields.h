#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {

class Node;
class Component;

/// Type-erased access to one Ref<T> field, so that a visitor can read, check and set
/// references without knowing T.
struct RefSlot {
    void* ref = nullptr;
    /// True when T is Node (the path names a node), false when T is a component type.
    bool isNode = false;
    /// The referenced object, or null.
    Object* (*get)(void* ref) = nullptr;
    /// Sets the reference when the object is of type T; returns false otherwise.
    bool (*set)(void* ref, Object* object) = nullptr;
    /// For component references: the first component of type T on the node, or null.
    Component* (*findOn)(Node* node) = nullptr;
    /// T itself, so that messages can name the type a field holds.
    std::type_index type = std::type_index(typeid(void));
};

template <class T>
RefSlot MakeRefSlot(Ref<T>& ref);

/// Walks the authored fields of a component. The same Fields() function serves
/// loading a document, writing one and cloning a node, so a field is named once.
///
/// Each call names a field by its authored name. A reader fills the value when the
/// document has the field and leaves it unchanged otherwise; a writer records it.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, int32_t& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;
    virtual void Field(const char* name, Vector2& value) = 0;
    virtual void Field(const char* name, Vector3& value) = 0;
    virtual void Field(const char* name, Color& value) = 0;
    virtual void Field(const char* name, std::vector<int32_t>& value) = 0;
    virtual void Field(const char* name, std::vector<float>& value) = 0;
    virtual void Field(const char* name, std::vector<std::string>& value) = 0;
    virtual void Field(const char* name, std::vector<Vector2>& value) = 0;
    virtual void RefField(const char* name, RefSlot slot) = 0;
    virtual void RefListField(const char* name, std::vector<RefSlot> slots,
                              const std::function<std::vector<RefSlot>(size_t)>& resize) = 0;

    /// Refuses the value the field `name` was just given, as out of the range its type
    /// allows (`fault` says what the range is). A document reader refuses the document there,
    /// naming the file and the field's JSON path; other visitors ignore it.
    virtual void Refuse(const char* /*name*/, const std::string& /*fault*/) {}

    template <class T>
    void Field(const char* name, Ref<T>& ref) { RefField(name, MakeRefSlot(ref)); }

    template <class T>
    void Field(const char* name, std::vector<Ref<T>>& refs) {
        std::vector<RefSlot> slots;
        for (auto& r : refs) slots.push_back(MakeRefSlot(r));
        RefListField(name, std::move(slots), [&refs](size_t n) {
            refs.assign(n, Ref<T>{});
            std::vector<RefSlot> out;
            for (auto& r : refs) out.push_back(MakeRefSlot(r));
            return out;
        });
    }

    /// Enumerations stored as integers.
    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* name, E& value) {
        int32_t v = static_cast<int32_t>(value);
        Field(name, v);
        value = static_cast<E>(v);
    }
};

}  // namespace engine
