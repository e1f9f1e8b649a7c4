/*
 * Gives a sheet of paper its PAPER id and the dustbin as a release target, and destroys its node
 * when it is trashed.
 */
#include "police_station/photo/i_o_paper.h"

#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

IOPaper::IOPaper(engine::Node& node) : IOSimple(node) {}

void IOPaper::Init() {
    IOSimple::Init();
    id = IDS::PAPER;
    onReleaseFilter.AddInteractors({IDS::DUSTBIN});
}

bool IOPaper::OnTrashed() {
    GetEngine().Destroy(GetNode());
    return true;
}

}  // namespace ZirevuVuririz
