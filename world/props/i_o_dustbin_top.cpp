/*
 * Keeps the bin's closed flag in step with the lid's parenting: SetParent reopens the bin that
 * held the lid, then moves it.
 */
#include "world/props/i_o_dustbin_top.h"

#include "framework/core/id.h"
#include "world/props/i_o_dustbin.h"

namespace Core::Enitites {

IODustbinTop::IODustbinTop(engine::Node& node) : IOSimple(node) {}

void IODustbinTop::Init() {
    IOSimple::Init();
    id = ID::DUSTBIN_TOP;
    onReleaseFilter.AddInteractors({ID::DUSTBIN});
}

void IODustbinTop::SetParent(IEntity* newParent, engine::Node* parentNode) {
    // Runs before the base call replaces the holder. Re-parenting onto the same bin clears the
    // flag too, so closing must follow parenting.
    if (IEntity* holder = Parent(); holder && holder->id == ID::DUSTBIN)
        if (auto* bin = dynamic_cast<IODustbin*>(holder)) bin->isClosed = false;
    IEntity::SetParent(newParent, parentNode);
}

}  // namespace Core::Enitites
