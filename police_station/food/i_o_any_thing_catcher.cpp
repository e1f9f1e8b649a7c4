/*
 * Sets up a simple prop of type CATCHER and adds HOLDER to its release filter's interactors.
 */
#include "police_station/food/i_o_any_thing_catcher.h"

#include "police_station/ids.h"

namespace ZirevuVuririz {

IOAnyThingCatcher::IOAnyThingCatcher(engine::Node& node) : IOSimple(node) {}

void IOAnyThingCatcher::Init() {
    IOSimple::Init();
    id = IDS::CATCHER;
    onReleaseFilter.AddInteractors({IDS::HOLDER});
}

}  // namespace ZirevuVuririz
