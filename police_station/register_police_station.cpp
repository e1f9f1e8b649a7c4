#include "police_station/register_police_station.h"

#include "platform/engine/core/type_registry.h"

namespace ZirevuVuririz {

void RegisterPoliceStationComponents() {
    [[maybe_unused]] auto& registry = engine::TypeRegistry::Instance();
}

}  // namespace ZirevuVuririz
