#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Node;

/// Component types by the names scene documents use. Each layer registers its types
/// once at start-up (RegisterComponent<T>("IEGround")); documents create components by
/// these names and Component::TypeName reports them back.
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>(Node&)>;

    static TypeRegistry& Instance();

    template <class T>
    void RegisterComponent(std::string name) {
        Register(std::move(name), std::type_index(typeid(T)),
                 [](Node& node) -> std::unique_ptr<Component> { return std::unique_ptr<Component>(new T(node)); });
    }
    void Register(std::string name, std::type_index type, Factory factory);

    bool Has(std::string_view name) const;
    /// A new component of the named type for `node` (not yet attached), or null.
    std::unique_ptr<Component> Create(std::string_view name, Node& node) const;
    /// The registered name of a type, or an empty string.
    const std::string& NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    std::unordered_map<std::string, Entry> byName_;
    std::unordered_map<std::type_index, std::string> byType_;
};

}  // namespace engine
