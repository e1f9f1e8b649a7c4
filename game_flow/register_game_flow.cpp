/*
 * Binds the text names that scene documents use to C++ types and methods, through two shared
 * registries: one for component types, one for the operations that buttons call. The strings are
 * the contract with the documents: a C++ class or method can be renamed while its string stays,
 * but a changed string no longer matches the documents that use it.
 */
#include "game_flow/register_game_flow.h"

#include "game_flow/credits.h"
#include "game_flow/game_manager.h"
#include "game_flow/loading_spinner.h"
#include "game_flow/scene_manager.h"
#include "game_flow/services_start_up.h"
#include "game_flow/start_scene_controller.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/core/type_registry.h"

namespace GameFlow {

void RegisterGameFlowComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.RegisterComponent<Core::SceneManager>("SceneManager");
    registry.RegisterComponent<Core::DebugBehaviour>("DebugBehaviour");
    registry.RegisterComponent<Core::GameManager>("GameManager");
    registry.RegisterComponent<ZirevuVuririz::StartSceneController>("StartSceneController");
    registry.RegisterComponent<Mimsy::UI::Credits>("Credits");
    registry.RegisterComponent<Mimsy::UI::CreditsScroller>("CreditsScroller");
    registry.RegisterComponent<LoadingSpinner>("LoadingSpinner");

    // What the screens' buttons call.
    auto& operations = engine::OperationRegistry::Instance();
    // An operation is registered with the class it belongs to and a pointer to the member
    // function, so both must agree.
    operations.Register<Core::GameManager>("StartGameScene", &Core::GameManager::StartGameScene);
    operations.Register<Core::GameManager>("StartCreditsScene", &Core::GameManager::StartCreditsScene);
    operations.Register<Core::GameManager>("ShowRateUsDialog", &Core::GameManager::ShowRateUsDialog);
    operations.Register<Core::GameManager>("QuilloPromo", &Core::GameManager::QuilloPromo);
    operations.Register<Core::GameManager>("TidyUp", &Core::GameManager::TidyUp);
    operations.Register<Core::GameManager>("OnBackPressed", &Core::GameManager::OnBackPressed);
    // Not to be confused with StartGameScene, which is a separate operation on GameManager.
    operations.Register<ZirevuVuririz::StartSceneController>("StartGame", &ZirevuVuririz::StartSceneController::StartGame);
    registry.RegisterComponent<Core::ServicesStartUp>("ServicesStartUp");
}

}  // namespace GameFlow
