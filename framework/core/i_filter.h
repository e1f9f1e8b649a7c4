#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_set>
#include <vector>

namespace Core {

/// A set of type identifiers: the kinds of entity that may take an object. An empty
/// filter matches nothing.
class IFilter {
public:
    /// Adds each identifier; one already present stays once.
    void AddInteractors(std::initializer_list<int32_t> ids);
    void AddInteractors(const std::vector<int32_t>& ids);
    /// Removes each identifier; absent ones are ignored.
    void RemoveInteractors(std::initializer_list<int32_t> ids);
    void RemoveInteractors(const std::vector<int32_t>& ids);
    void Reset() { interactors.clear(); }

    bool IsMatch(int32_t id) const { return interactors.count(id) > 0; }
    bool IsEmpty() const { return interactors.empty(); }
    size_t Count() const { return interactors.size(); }

private:
    std::unordered_set<int32_t> interactors;
};

}  // namespace Core
