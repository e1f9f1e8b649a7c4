/*
 * Keeps two maps, name to factory and type to name, so that a component can be created from its
 * name and its name read back from its type.
 */
#include "platform/engine/core/type_registry.h"

#include <algorithm>

#include "platform/engine/core/component.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Register(std::string name, std::type_index type, Factory factory) {
    // Must come first: it copies the name, which the next line moves away.
    byType_.insert_or_assign(type, name);
    byName_.insert_or_assign(std::move(name), Entry{type, std::move(factory)});
}

bool TypeRegistry::Has(std::string_view name) const { return byName_.count(std::string(name)) > 0; }

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name, Node& node) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    return it->second.factory(node);
}

const std::string& TypeRegistry::NameOf(std::type_index type) const {
    // Static, so the reference returned for an unregistered type stays valid after the call.
    static const std::string none;
    auto it = byType_.find(type);
    return it == byType_.end() ? none : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [name, entry] : byName_) names.push_back(name);
    // The hash map's order is unspecified; sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
