/*
 * Catches objects released low over a table and sends them to its foot; a false result leaves the
 * object to another receiver.
 */
#include "police_station/surfaces/i_e_table.h"

#include "framework/entities/i_object.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"

namespace ZirevuVuririz {

IETable::IETable(engine::Node& node) : IEWall(node) {}

void IETable::Fields(engine::FieldVisitor& visitor) {
    IEWall::Fields(visitor);
    visitor.Field("tableHalf", tableHalf);
}

bool IETable::OnHandleInteractee(Core::Enitites::IObject* interactee) {
    if (!interactee) return false;
    const engine::Vector3 table = GetNode()->Position();
    // With the table at y = -2 and `tableHalf` 1.5 the line is at -0.5: a bottom at -0.6 is taken,
    // one at exactly -0.5 is refused.
    if (!(interactee->Bottom() < table.y + tableHalf)) return false;
    // The target puts the object's bottom edge, not its origin, on the table's bottom edge.
    engine::Vector3 target = interactee->PositionAfterSettingBottom(Bottom());
    target.z = table.z - depth;
    interactee->MoveTo(target, lerpFunction, false);
    return true;
}

}  // namespace ZirevuVuririz
