/*
 * Adds the framework's system components to the shared type registry and then has the library
 * register its own.
 */
#include "framework/register_framework.h"

#include "framework/core/register_library.h"

#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/type_registry.h"

namespace Core {

void RegisterFrameworkComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    // The string, not the class name, is the lookup name, so renaming the class must leave it
    // unchanged.
    registry.RegisterComponent<Systems::InteractiveSystem>("InteractiveSystem");
    registry.RegisterComponent<Systems::IOScrollingObject>("IOScrollingObject");
    RegisterLibraryComponents();
}

}  // namespace Core
