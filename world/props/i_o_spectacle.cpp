/*
 * Extends a simple prop to eyes; the id is set after the base Init, which would overwrite it.
 */
#include "world/props/i_o_spectacle.h"

#include "framework/core/id.h"

namespace Core::Enitites {

IOSpectacle::IOSpectacle(engine::Node& node) : IOSimple(node) {}

void IOSpectacle::Init() {
    IOSimple::Init();
    id = ID::SPECTACLE;
    onReleaseFilter.AddInteractors({ID::CHARACTER_EYES});
}

}  // namespace Core::Enitites
