#include "police_station/register_police_station.h"

#include "platform/engine/core/type_registry.h"
#include "police_station/food/i_o_any_thing_catcher.h"
#include "police_station/food/i_o_any_thing_holder.h"
#include "police_station/food/i_o_cookies.h"
#include "police_station/food/i_o_plate.h"
#include "police_station/liquids/i_o_bottle.h"
#include "police_station/liquids/i_o_glass.h"
#include "police_station/liquids/i_o_on_tap_animation.h"
#include "police_station/liquids/i_o_water_purifier.h"

namespace ZirevuVuririz {

void RegisterPoliceStationComponents() {
    [[maybe_unused]] auto& registry = engine::TypeRegistry::Instance();

    // Liquids, food, plates and holders.
    registry.RegisterComponent<IOGlass>("IOGlass");
    registry.RegisterComponent<IOBottle>("IOBottle");
    registry.RegisterComponent<IOWaterPurifier>("IOWaterPurifier");
    registry.RegisterComponent<IOOnTapAnimation>("IOOnTapAnimation");
    registry.RegisterComponent<IOCookies>("IOCookies");
    registry.RegisterComponent<IOFood>("IOFood");
    registry.RegisterComponent<IOFruits>("IOFruits");
    registry.RegisterComponent<IOMedical_Eatable>("IOMedical_Eatable");
    registry.RegisterComponent<IOPlate>("IOPlate");
    registry.RegisterComponent<IOBowl>("IOBowl");
    registry.RegisterComponent<IOAnyThingHolder>("IOAnyThingHolder");
    registry.RegisterComponent<IOAnyThingCatcher>("IOAnyThingCatcher");
}

}  // namespace ZirevuVuririz
