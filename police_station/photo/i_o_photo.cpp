/*
 * Sets up an instant photo under the same PAPER id as a scanned sheet, accepts the dustbin, and
 * destroys its node when trashed.
 */
#include "police_station/photo/i_o_photo.h"

#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

IOPhoto::IOPhoto(engine::Node& node) : IOSimple(node) {}

void IOPhoto::Init() {
    IOSimple::Init();
    id = IDS::PAPER;
    onReleaseFilter.AddInteractors({IDS::DUSTBIN});
}

bool IOPhoto::OnTrashed() {
    GetEngine().Destroy(GetNode());
    return true;
}

}  // namespace ZirevuVuririz
