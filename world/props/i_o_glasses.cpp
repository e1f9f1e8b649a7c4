/*
 * Extends a simple prop to eyes; the base Init comes first because it writes SIMPLE into id.
 */
#include "world/props/i_o_glasses.h"

#include "framework/core/id.h"

namespace Core::Enitites {

IOGlasses::IOGlasses(engine::Node& node) : IOSimple(node) {}

void IOGlasses::Init() {
    IOSimple::Init();
    id = ID::GLASSES;
    onReleaseFilter.AddInteractors({ID::CHARACTER_EYES});
}

}  // namespace Core::Enitites
