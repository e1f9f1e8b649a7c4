/*
 * Binds each of the engine's component classes to a text name in the one shared TypeRegistry, so
 * that code holding only a name can reach the class. Nothing is created here: the function only
 * fills the registry, and lookups by these names depend on its having run.
 */
#include "platform/engine/engine_components.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/drawing/sorting_group.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/core/type_registry.h"
#include "platform/engine/video/video_player.h"

namespace engine {

void RegisterEngineComponents() {
    TypeRegistry& registry = TypeRegistry::Instance();
    // The name is a separate string, not derived from the class, so a C++ class can be renamed
    // while documents keep loading. Changing a string breaks the documents that use it. A new type
    // needs its header included above and a line here.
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
    registry.RegisterComponent<Animator>("Animator");
    registry.RegisterComponent<VideoPlayer>("VideoPlayer");
}

}  // namespace engine
