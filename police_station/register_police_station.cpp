#include "police_station/register_police_station.h"

#include "platform/engine/core/type_registry.h"
#include "police_station/jail/i_o_current_state.h"
#include "police_station/jail/i_o_door.h"
#include "police_station/jail/i_o_handler.h"
#include "police_station/jail/i_o_inside_jail.h"
#include "police_station/jail/i_o_intermediate.h"
#include "police_station/jail/i_o_keys.h"
#include "police_station/jail/i_o_simple_tap.h"
#include "police_station/surfaces/chair_line.h"
#include "police_station/surfaces/i_e_mid_surface.h"
#include "police_station/surfaces/i_e_short_surface.h"
#include "police_station/surfaces/i_e_table.h"
#include "police_station/surfaces/i_e_table_top.h"
#include "police_station/surfaces/i_o_books_shelf.h"
#include "police_station/surfaces/i_o_very_short_surface.h"

namespace ZirevuVuririz {

void RegisterPoliceStationComponents() {
    [[maybe_unused]] auto& registry = engine::TypeRegistry::Instance();

    // Surfaces and the jail: shelves, tables, slots, the cell, its door and keys. The two
    // tap classes are qualified, as the world layer has classes of these short names.
    registry.RegisterComponent<IEMidSurface>("IEMidSurface");
    registry.RegisterComponent<IEShortSurface>("IEShortSurface");
    registry.RegisterComponent<IOBooks_Shelf>("IOBooks_Shelf");
    registry.RegisterComponent<IETable>("IETable");
    registry.RegisterComponent<IETableTop>("IETableTop");
    registry.RegisterComponent<IOVeryShortSurface>("IOVeryShortSurface");
    registry.RegisterComponent<ChairLine>("ChairLine");
    registry.RegisterComponent<IOSimpleTap>("ZirevuVuririz.IOSimpleTap");
    registry.RegisterComponent<IODoor>("ZirevuVuririz.IODoor");
    registry.RegisterComponent<IOInsideJail>("IOInsideJail");
    registry.RegisterComponent<IOKeys>("IOKeys");
    registry.RegisterComponent<IOHandler>("IOHandler");
    registry.RegisterComponent<IOIntermediate>("IOIntermediate");
    registry.RegisterComponent<IOCurrentState>("IOCurrentState");
}

}  // namespace ZirevuVuririz
