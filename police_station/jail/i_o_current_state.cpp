/*
 * Binds a state to its drawing and its box, each taken from the scene or, failing that, from the
 * state's own node.
 */
#include "police_station/jail/i_o_current_state.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/physics/box_collider.h"

namespace ZirevuVuririz {

IOCurrentState::IOCurrentState(engine::Node& node) : IState(node) {}

void IOCurrentState::Fields(engine::FieldVisitor& visitor) {
    IState::Fields(visitor);
    visitor.Field("renderer", renderer);
    visitor.Field("collider2D", collider2D);
}

void IOCurrentState::Init() {
    // Looked up only while empty, so a renderer the scene placed on another node is kept.
    if (!renderer) renderer = GetNode()->GetComponent<engine::SpriteRenderer>();
    if (!collider2D) collider2D = GetNode()->GetComponent<engine::BoxCollider>();
}

}  // namespace ZirevuVuririz
