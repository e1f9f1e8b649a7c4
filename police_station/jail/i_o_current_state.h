#pragma once

#include "framework/state_management/i_state.h"
#include "platform/engine/core/ref.h"

namespace engine {
class BoxCollider;
class SpriteRenderer;
}  // namespace engine

namespace ZirevuVuririz {

/// One visual state of a prop kept by a StateManager: the drawing and the box it has in that
/// state.
class IOCurrentState : public Core::StateManagement::IState {
public:
    explicit IOCurrentState(engine::Node& node);

    /// The state's drawing ("renderer"); its own node's when the scene gives none.
    engine::Ref<engine::SpriteRenderer> renderer;
    /// The state's box ("collider2D"); its own node's when the scene gives none.
    engine::Ref<engine::BoxCollider> collider2D;

    void Init() override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace ZirevuVuririz
