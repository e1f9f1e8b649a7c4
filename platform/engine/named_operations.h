#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Component;
class Node;

/// Operations of component types by name, so that data can call code: the click bindings
/// of buttons in documents ("ParentalGate.Exit"). Each layer registers the operations its
/// documents bind, next to its component types.
class NamedOperations {
public:
    using Operation = std::function<void(Component&)>;

    static NamedOperations& Instance();

    /// Registers `method` of T as "<typeName>.<operation>"; typeName is T's registered
    /// component name. Registering a name again replaces it.
    template <class T>
    void Register(std::string typeName, std::string operation, void (T::*method)()) {
        Register(std::move(typeName), std::move(operation), [method](Component& c) { (static_cast<T&>(c).*method)(); });
    }
    void Register(std::string typeName, std::string operation, Operation op);

    /// The operation of a "Type.Operation" binding, or null.
    const Operation* Find(std::string_view binding) const;
    /// The component that a binding calls, on `node` or its nearest ancestor (only on
    /// `node` itself without `searchUp`): the first whose registered type name is the
    /// binding's type. Null when there is none.
    static Component* FindTarget(Node* node, std::string_view binding, bool searchUp);

    /// Splits "Type.Operation" at its last dot; false when either part is empty.
    static bool Split(std::string_view binding, std::string_view& type, std::string_view& operation);

private:
    std::map<std::string, Operation, std::less<>> operations_;
};

}  // namespace engine
