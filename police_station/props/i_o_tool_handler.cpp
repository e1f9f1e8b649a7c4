/*
 * Makes a chair into a tool's place through the HANDLER_TOOL id and a filter naming TOOL.
 */
#include "police_station/props/i_o_tool_handler.h"

#include "police_station/ids.h"

namespace ZirevuVuririz {

IOToolHandler::IOToolHandler(engine::Node& node) : IOChair(node) {}

void IOToolHandler::Init() {
    id = IDS::HANDLER_TOOL;
    onReleaseFilter.AddInteractors({IDS::TOOL});
}

}  // namespace ZirevuVuririz
