/*
 * Turns its node by a step scaled to the frame time, so the speed does not depend on frame rate.
 */
#include "game_flow/loading_spinner.h"

#include <cmath>

#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"

namespace GameFlow {

LoadingSpinner::LoadingSpinner(engine::Node& node) : engine::Component(node) {}

void LoadingSpinner::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("degreesPerSecond", degreesPerSecond);
}

void LoadingSpinner::Update() {
    engine::Node* node = GetNode();
    // fmod keeps the sign: from 0, half a second at -270 gives -135.
    node->SetLocalRotation(std::fmod(node->LocalRotation() + degreesPerSecond * GetEngine().Time().deltaTime, 360.0f));
}

}  // namespace GameFlow
