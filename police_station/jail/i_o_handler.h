#pragma once

#include "world/chairs/i_o_chair.h"

namespace ZirevuVuririz {

/// The hook the jail key hangs on: a seat for one key at its `restPoint`.
class IOHandler : public Core::Enitites::IOChair {
public:
    explicit IOHandler(engine::Node& node);

    /// Type HANDLER_KEY and KEY among its receivers. The chair's Init is not run: its
    /// `characterOnly`, `restPoint` and sound come from the scene.
    void Init() override;
};

}  // namespace ZirevuVuririz
