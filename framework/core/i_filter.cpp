/*
 * Edits the set of type ids that IsMatch consults.
 */
#include "framework/core/i_filter.h"

namespace Core {

// Repeats within the list collapse too: {3, 5, 3} leaves two ids.
void IFilter::AddInteractors(std::initializer_list<int32_t> ids) { interactors.insert(ids.begin(), ids.end()); }

void IFilter::AddInteractors(const std::vector<int32_t>& ids) { interactors.insert(ids.begin(), ids.end()); }

void IFilter::RemoveInteractors(std::initializer_list<int32_t> ids) {
    // Erased one by one, because the set's range erase takes its own iterators, not keys.
    for (int32_t id : ids) interactors.erase(id);
}

void IFilter::RemoveInteractors(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) interactors.erase(id);
}

}  // namespace Core
