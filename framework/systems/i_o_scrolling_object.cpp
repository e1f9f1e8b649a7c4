#include "framework/systems/i_o_scrolling_object.h"

namespace Core::Systems {

IOScrollingObject::IOScrollingObject(engine::Node& node) : Enitites::IObject(node) {}

void IOScrollingObject::Init() { isStatic = true; }

}  // namespace Core::Systems
