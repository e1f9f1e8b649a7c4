/*
 * Fills two engine registries that let scene documents refer to code by name. The type registry
 * pairs a string with a component class, and the operation registry pairs a string with a method
 * of such a class. Both are process-wide instances, so the function takes and returns nothing.
 */
#include "world/register_world.h"

#include "platform/engine/core/operation_registry.h"
#include "platform/engine/core/type_registry.h"
#include "world/chairs/i_o_chair.h"
#include "world/ground/i_e_counter_standing_surface.h"
#include "world/ground/i_e_ground.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/ground/i_e_main_ground.h"
#include "world/palette/i_e_palette.h"
#include "world/props/i_o_dustbin.h"
#include "world/props/i_o_dustbin_top.h"
#include "world/props/i_o_eatable.h"
#include "world/props/i_o_fruit.h"
#include "world/props/i_o_hat.h"
#include "world/props/i_o_simple.h"
#include "world/props/i_o_glasses.h"
#include "world/room_switch/i_e_doorway.h"
#include "world/room_switch/i_o_scene_switch.h"
#include "world/tap/i_o_door.h"
#include "world/tap/i_o_simple_tap.h"
#include "world/walls/i_e_wall.h"

namespace World {

void RegisterWorldComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    // The string is the key that scenes hold, independent of the C++ name: a class can be renamed
    // freely, but changing its string breaks the scenes that use it.
    registry.RegisterComponent<Core::Enitites::IEGroundSurface>("IEGroundSurface");
    registry.RegisterComponent<Core::Enitites::IECounterStandingSurface>("IECounterStandingSurface");
    registry.RegisterComponent<Core::Enitites::IEGround>("IEGround");
    // This type lives in the Restaurant namespace, yet its key carries no qualifier.
    registry.RegisterComponent<Restaurant::IEMainGround>("IEMainGround");
    // Props derived from this class have entries of their own below, since a scene picks the exact
    // class by its key.
    registry.RegisterComponent<Core::Enitites::IOSimple>("IOSimple");
    registry.RegisterComponent<Core::Enitites::IEWall>("IEWall");
    registry.RegisterComponent<Core::Enitites::IOChair>("IOChair");
    registry.RegisterComponent<Core::Enitites::IOFruit>("IOFruit");
    registry.RegisterComponent<Core::Enitites::IODustbin>("IODustbin");
    registry.RegisterComponent<Core::Enitites::IODustbinTop>("IODustbinTop");
    registry.RegisterComponent<Core::Enitites::IOEatable>("IOEatable");
    registry.RegisterComponent<Core::Enitites::IOHat>("IOHat");
    registry.RegisterComponent<Core::Enitites::IOGlasses>("IOGlasses");

    registry.RegisterComponent<Core::Enitites::IEPalette>("IEPalette");
    registry.RegisterComponent<Core::Enitites::IOSceneSwitch>("IOSceneSwitch");
    registry.RegisterComponent<Core::Enitites::IEDoorway>("IEDoorway");
    auto& operations = engine::OperationRegistry::Instance();
    // Key and method name need not agree: "TogglePalette" runs OnToggleButton.
    operations.Register<Core::Enitites::IEPalette>("TogglePalette", &Core::Enitites::IEPalette::OnToggleButton);
    operations.Register<Core::Enitites::IOSceneSwitch>("Switch", &Core::Enitites::IOSceneSwitch::Switch);

    // Tap-cycled things: lamps, blinds, doors. Qualified names, as other layers bring
    // classes of their own by these short names.
    registry.RegisterComponent<Core::IOSimpleTap>("Core.IOSimpleTap");
    // Separate from the entry above because a door overrides Init and OnTap and reads two more
    // fields.
    registry.RegisterComponent<Core::IODoor>("Core.IODoor");
}

}  // namespace World
