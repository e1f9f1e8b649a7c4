#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Node;

/// Operations that data can call by name: animation events call them on the components of
/// a node, button bindings ("Type.Operation") on one component. A component type declares
/// each operation it answers once at start-up, next to its component registration:
///
///   registry.Register<IOScanningMachine>("SwanPaper", &IOScanningMachine::SwanPaper);
///
/// An operation declared for a type is answered by its subclasses too; a subclass that
/// declares the name as well answers with its own operation. Several types may declare the
/// same name. A name nothing answers is a log line for the caller, never a crash.
class OperationRegistry {
public:
    static OperationRegistry& Instance();

    /// Declares that components of type T answer `name` with a call of `operation`.
    /// Declaring the same name for the same type again replaces the earlier declaration.
    template <class T>
    void Register(std::string name, void (T::*operation)()) {
        Add(std::move(name), std::type_index(typeid(T)), [operation](Component& component) {
            T* target = dynamic_cast<T*>(&component);
            if (!target) return false;
            (target->*operation)();
            return true;
        });
    }

    /// True when some type declares the name.
    bool Has(std::string_view name) const;
    /// Calls the operation on `component` alone, when its type answers the name; false
    /// when it does not (or the component is waiting to be destroyed).
    bool InvokeOn(Component& component, std::string_view name) const;
    /// Calls the operation on each component of `node` that answers it, in component order,
    /// and returns how many did. Components added or destroyed by an operation are not
    /// visited in this call.
    size_t Invoke(Node& node, std::string_view name) const;

private:
    // Returns false when the component is not of the declaring type.
    using Call = std::function<bool(Component&)>;
    struct Declaration {
        std::type_index type;
        Call call;
    };
    using Declarations = std::vector<Declaration>;

    void Add(std::string name, std::type_index type, Call call);
    static bool CallFirst(const Declarations& declarations, Component& component);

    std::map<std::string, Declarations, std::less<>> declarations_;
};

}  // namespace engine
