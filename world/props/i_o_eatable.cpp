/*
 * Adds a character's mouth to the places a simple prop may go, and reports hovering to that mouth
 * through EatableReceiver.
 */
#include "world/props/i_o_eatable.h"

#include "framework/core/id.h"
#include "platform/engine/core/node.h"
#include "world/props/prop_receivers.h"

namespace Core::Enitites {

IOEatable::IOEatable(engine::Node& node) : IOSimple(node) {}

void IOEatable::Init() {
    IOSimple::Init();
    onReleaseFilter.AddInteractors({ID::CHARACTER_MOUTH});
}

bool IOEatable::OnHover(IEntity* interactor) {
    if (interactor && interactor->id == ID::CHARACTER_MOUTH)
        if (auto* mouth = dynamic_cast<EatableReceiver*>(interactor)) mouth->OnEatableHover(this);
    // For a mouth this yields false, since the base accepts only CHARACTER_HAND.
    return IOSimple::OnHover(interactor);
}

void IOEatable::OnConsume() { GetNode()->SetActive(false); }

}  // namespace Core::Enitites
