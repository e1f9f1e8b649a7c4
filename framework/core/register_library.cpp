/*
 * Makes the rest point and state manager components creatable by name from scene documents, so it
 * must run before such a document loads.
 */
#include "framework/core/register_library.h"

#include "framework/core/rest_point.h"
#include "framework/state_management/state_manager.h"
#include "platform/engine/core/type_registry.h"

namespace Core {

void RegisterLibraryComponents() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<RestPoint>("RestPoint");
    registry.RegisterComponent<StateManagement::StateManager>("StateManager");
}

}  // namespace Core
