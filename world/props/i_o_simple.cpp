#include "world/props/i_o_simple.h"

#include "framework/core/id.h"

namespace Core::Enitites {

IOSimple::IOSimple(engine::Node& node) : IObject(node) {}

void IOSimple::Init() {
    id = ID::SIMPLE;
    onReleaseFilter.AddInteractors({ID::GROUND, ID::CHAIR, ID::WALL, ID::GROUNDSURFACE, ID::CHARACTER_HAND});
}

bool IOSimple::OnTrashed() { return false; }

}  // namespace Core::Enitites
