#pragma once

#include "world/ground/i_e_ground.h"

namespace ZirevuVuririz {

/// The top of a table as a little floor band: props stay where they are let go on it and
/// take their depth from their height there. Chairs and characters are refused; they go on
/// to the floor behind.
class IETableTop : public Core::Enitites::IEGround {
public:
    explicit IETableTop(engine::Node& node);

    /// The floor band's placement for anything but a chair or a character.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;
};

}  // namespace ZirevuVuririz
