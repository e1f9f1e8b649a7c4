#include "game_flow/register_game_flow.h"

#include "game_flow/scene_manager.h"
#include "game_flow/services_start_up.h"
#include "platform/engine/core/type_registry.h"

namespace GameFlow {

void RegisterGameFlowComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<Core::SceneManager>("SceneManager");
    registry.RegisterComponent<Core::DebugBehaviour>("DebugBehaviour");
    registry.RegisterComponent<Core::ServicesStartUp>("ServicesStartUp");
}

}  // namespace GameFlow
