#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Log;
class Node;

/// Operations that data can call by name: a component type declares the ones it answers,
/// once at start-up, and animation events call them on the components of a node.
///
///   registry.Register<IOScanningMachine>("SwanPaper", &IOScanningMachine::SwanPaper);
///
/// An operation declared for a type is answered by its subclasses too. A name nothing on
/// the node answers is a log line for the caller, never a crash.
class OperationRegistry {
public:
    static OperationRegistry& Instance();

    template <class T>
    void Register(std::string name, void (T::*operation)()) {
        Add(std::move(name), [operation](Component& component) {
            T* target = dynamic_cast<T*>(&component);
            if (!target) return false;
            (target->*operation)();
            return true;
        });
    }

    /// True when some type declares the name.
    bool Has(std::string_view name) const;
    /// Calls the operation on each component of `node` that answers it, in component order,
    /// and returns how many did. Components added or destroyed by an operation are not
    /// visited in this call.
    size_t Invoke(Node& node, std::string_view name) const;

private:
    // Returns false when the component is not of the declaring type.
    using Call = std::function<bool(Component&)>;
    void Add(std::string name, Call call);

    std::unordered_map<std::string, std::vector<Call>> calls_;
};

}  // namespace engine
