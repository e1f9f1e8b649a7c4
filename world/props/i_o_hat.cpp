/*
 * Extends a simple prop to heads, keeping the base drop targets and replacing the SIMPLE
 * identifier.
 */
#include "world/props/i_o_hat.h"

#include "framework/core/id.h"

namespace Core::Enitites {

IOHat::IOHat(engine::Node& node) : IOSimple(node) {}

void IOHat::Init() {
    IOSimple::Init();
    id = ID::HAT;
    onReleaseFilter.AddInteractors({ID::CHARACTER_HEAD});
}

}  // namespace Core::Enitites
