/*
 * Filters a floor band: null, chairs and characters are turned away before the base class sees
 * them, and whatever is left gets the base's placement and its answer.
 */
#include "police_station/surfaces/i_e_table_top.h"

#include "framework/entities/i_object.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

IETableTop::IETableTop(engine::Node& node) : IEGround(node) {}

bool IETableTop::OnHandleInteractee(Core::Enitites::IObject* interactee) {
    if (!interactee || interactee->id == IDS::CHAIR || interactee->id == IDS::CHARACTER) return false;
    return IEGround::OnHandleInteractee(interactee);
}

}  // namespace ZirevuVuririz
