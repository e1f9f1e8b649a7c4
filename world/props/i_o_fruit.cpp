/*
 * Sets just the type identifier, deriving from IObject and not IOSimple.
 */
#include "world/props/i_o_fruit.h"

#include "framework/core/id.h"

namespace Core::Enitites {

IOFruit::IOFruit(engine::Node& node) : IObject(node) {}

void IOFruit::Init() { id = ID::FRUIT; }

}  // namespace Core::Enitites
