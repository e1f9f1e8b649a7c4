#include "platform/engine/engine_components.h"

#include "platform/engine/audio_source.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/image.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/sorting_group.h"
#include "platform/engine/text.h"
#include "platform/engine/toggle.h"
#include "platform/engine/camera.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/type_registry.h"

namespace engine {

void RegisterEngineComponents() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<BoxCollider>("BoxCollider");
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<SpriteRenderer>("SpriteRenderer");
    registry.RegisterComponent<SortingGroup>("SortingGroup");
    registry.RegisterComponent<AudioSource>("AudioSource");
    registry.RegisterComponent<Canvas>("Canvas");
    registry.RegisterComponent<RectTransform>("RectTransform");
    registry.RegisterComponent<Image>("Image");
    registry.RegisterComponent<RawImage>("RawImage");
    registry.RegisterComponent<Text>("Text");
    registry.RegisterComponent<Button>("Button");
    registry.RegisterComponent<Toggle>("Toggle");
}

}  // namespace engine
