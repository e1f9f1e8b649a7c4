#pragma once

#include "world/ground/i_e_ground_surface.h"

namespace ZirevuVuririz {

/// A shelf of a bookcase: books and the radio list it. It places what it takes exactly as a
/// plain surface does; only its kind differs.
class IOBooks_Shelf : public Core::Enitites::IEGroundSurface {
public:
    explicit IOBooks_Shelf(engine::Node& node);

    /// The surface's own Init, then type BOOK_SHELF.
    void Init() override;
};

}  // namespace ZirevuVuririz
