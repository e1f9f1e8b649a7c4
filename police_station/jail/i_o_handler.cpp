/*
 * Turns a chair into a holder for keys by overriding only Init; drops run through the inherited
 * chair handling.
 */
#include "police_station/jail/i_o_handler.h"

#include "police_station/ids.h"

namespace ZirevuVuririz {

IOHandler::IOHandler(engine::Node& node) : IOChair(node) {}

void IOHandler::Init() {
    id = IDS::HANDLER_KEY;
    onReleaseFilter.AddInteractors({IDS::KEY});
}

}  // namespace ZirevuVuririz
