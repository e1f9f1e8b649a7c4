#include "platform/engine/engine_components.h"

#include "platform/engine/animator.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/type_registry.h"

namespace engine {

void RegisterEngineComponents() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<BoxCollider>("BoxCollider");
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<SpriteRenderer>("SpriteRenderer");
    registry.RegisterComponent<AudioSource>("AudioSource");
    registry.RegisterComponent<Animator>("Animator");
}

}  // namespace engine
