#pragma once

#include "world/chairs/i_o_chair.h"

namespace ZirevuVuririz {

/// A slot for exactly one small thing (a cup ring on a tray, a stand for a mug): it seats
/// what it takes at its `restPoint` as a chair seats a sitter, and refuses a second one.
/// Its drop sound comes from the scene only.
class IOVeryShortSurface : public Core::Enitites::IOChair {
public:
    explicit IOVeryShortSurface(engine::Node& node);

    /// Type VERYSHORTSURFACE and, for the slot itself when dragged, the receivers
    /// MIDBREADTH, MIDLENGHT, SHORTBREADTH, SHORTLENGHT and SIMPLE. The chair's Init is not
    /// run, so no default drop sound.
    void Init() override;
};

}  // namespace ZirevuVuririz
