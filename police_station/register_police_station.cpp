/*
 * Fills two engine-wide registries from a single function: one maps text names to component types,
 * the other maps operation names to member functions. The names are plain strings, independent of
 * the C++ identifiers, so a class can be renamed in code while its string has to stay as scene
 * documents spell it. A new component needs its header included above and a line below.
 */
#include "police_station/register_police_station.h"

#include "platform/engine/core/operation_registry.h"
#include "platform/engine/core/type_registry.h"
#include "police_station/food/i_o_any_thing_catcher.h"
#include "police_station/food/i_o_any_thing_holder.h"
#include "police_station/food/i_o_cookies.h"
#include "police_station/food/i_o_plate.h"
#include "police_station/jail/i_o_current_state.h"
#include "police_station/jail/i_o_door.h"
#include "police_station/jail/i_o_handler.h"
#include "police_station/jail/i_o_inside_jail.h"
#include "police_station/jail/i_o_intermediate.h"
#include "police_station/jail/i_o_keys.h"
#include "police_station/jail/i_o_simple_tap.h"
#include "police_station/liquids/i_o_bottle.h"
#include "police_station/liquids/i_o_glass.h"
#include "police_station/liquids/i_o_on_tap_animation.h"
#include "police_station/liquids/i_o_water_purifier.h"
#include "police_station/photo/i_o_camera.h"
#include "police_station/photo/i_o_paper.h"
#include "police_station/photo/i_o_photo.h"
#include "police_station/photo/i_o_scanning_machine.h"
#include "police_station/props/i_o_car.h"
#include "police_station/props/i_o_chair_limited.h"
#include "police_station/props/i_o_drag_on_animate.h"
#include "police_station/props/i_o_miscellaneous_thing.h"
#include "police_station/props/i_o_simple_tap1.h"
#include "police_station/props/i_o_sprite_change.h"
#include "police_station/props/i_o_tool_handler.h"
#include "police_station/props/plain_props.h"
#include "police_station/surfaces/chair_line.h"
#include "police_station/surfaces/i_e_mid_surface.h"
#include "police_station/surfaces/i_e_short_surface.h"
#include "police_station/surfaces/i_e_table.h"
#include "police_station/surfaces/i_e_table_top.h"
#include "police_station/surfaces/i_o_books_shelf.h"
#include "police_station/surfaces/i_o_very_short_surface.h"

namespace ZirevuVuririz {

// Scene documents can refer to these types by name once this has run.
void RegisterPoliceStationComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    auto& operations = engine::OperationRegistry::Instance();

    // Liquids, food, plates and holders.
    registry.RegisterComponent<IOGlass>("IOGlass");
    registry.RegisterComponent<IOBottle>("IOBottle");
    registry.RegisterComponent<IOWaterPurifier>("IOWaterPurifier");
    registry.RegisterComponent<IOOnTapAnimation>("IOOnTapAnimation");
    registry.RegisterComponent<IOCookies>("IOCookies");
    registry.RegisterComponent<IOFood>("IOFood");
    registry.RegisterComponent<IOFruits>("IOFruits");
    // The underscore is part of the registered name, as it is in IOChair_Limited and IOBooks_Shelf
    // further down; the strings must match the documents to the letter.
    registry.RegisterComponent<IOMedical_Eatable>("IOMedical_Eatable");
    registry.RegisterComponent<IOPlate>("IOPlate");
    registry.RegisterComponent<IOBowl>("IOBowl");
    registry.RegisterComponent<IOAnyThingHolder>("IOAnyThingHolder");
    registry.RegisterComponent<IOAnyThingCatcher>("IOAnyThingCatcher");

    // Camera, photos and scanner; the other props: movers, car, gadgets, tools.
    registry.RegisterComponent<IOCamera>("IOCamera");
    registry.RegisterComponent<IOPhoto>("IOPhoto");
    registry.RegisterComponent<IOPaper>("IOPaper");
    registry.RegisterComponent<IOScanningMachine>("IOScanningMachine");
    // Ties the text "SwanPaper" to a member function of a type registered just above. Renaming the
    // method means changing the pointer and leaving the string.
    operations.Register<IOScanningMachine>("SwanPaper", &IOScanningMachine::SwanPaper);
    registry.RegisterComponent<IOChair_Limited>("IOChair_Limited");
    registry.RegisterComponent<IOMiscellaneousThing>("IOMiscellaneousThing");
    registry.RegisterComponent<IOCar>("IOCar");
    // The same pairing for the car: the operation is registered for IOCar, beside its component.
    operations.Register<IOCar>("ToGoBack", &IOCar::ToGoBack);
    registry.RegisterComponent<IODragOnAnimate>("IODragOnAnimate");
    registry.RegisterComponent<IORadio>("IORadio");
    registry.RegisterComponent<IOSpriteChange>("IOSpriteChange");
    registry.RegisterComponent<IOPC>("IOPC");
    // A different class from IOSimpleTap below, and its short name is registered unqualified.
    registry.RegisterComponent<IOSimpleTap1>("IOSimpleTap1");
    // From here to IOMyChair the classes come from plain_props.h. Most extend IOSimple, but
    // IOSimpleRes and IOMyChair extend IObject directly, so a change to the simple prop does not
    // reach those two.
    registry.RegisterComponent<IOBooks>("IOBooks");
    registry.RegisterComponent<IOFolder>("IOFolder");
    registry.RegisterComponent<IOSmallThings>("IOSmallThings");
    registry.RegisterComponent<IOSimpleMidLen>("IOSimpleMidLen");
    registry.RegisterComponent<IOTool>("IOTool");
    registry.RegisterComponent<IOSimpleMid>("IOSimpleMid");
    registry.RegisterComponent<IOSimpleShort>("IOSimpleShort");
    registry.RegisterComponent<IOSimpleRes>("IOSimpleRes");
    // Adds a scene field, "angles", with a default of 90, through its own Fields override.
    registry.RegisterComponent<IOSimpleTilt>("IOSimpleTilt");
    registry.RegisterComponent<IOMyChair>("IOMyChair");
    registry.RegisterComponent<IOToolHandler>("IOToolHandler");

    // Surfaces and the jail: shelves, tables, slots, the cell, its door and keys. The two
    // tap classes are qualified, as the world layer has classes of these short names.
    registry.RegisterComponent<IEMidSurface>("IEMidSurface");
    registry.RegisterComponent<IEShortSurface>("IEShortSurface");
    registry.RegisterComponent<IOBooks_Shelf>("IOBooks_Shelf");
    // The table's body and its top are separate components with separate release rules: IETable
    // takes what is let go below its line, IETableTop places props on the top.
    registry.RegisterComponent<IETable>("IETable");
    registry.RegisterComponent<IETableTop>("IETableTop");
    // Derived from the chair, unlike the mid, short and book shelf surfaces, which are ground
    // surfaces.
    registry.RegisterComponent<IOVeryShortSurface>("IOVeryShortSurface");
    // A data-only component that asks for no updates; it is registered so that its authored fields
    // have a type to load into.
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
