#pragma once

#include "world/props/i_o_simple.h"

namespace ZirevuVuririz {

/// An instant photo made by the camera. A prop like any other, which may also be thrown
/// into the dustbin, where it is gone for good.
class IOPhoto : public Core::Enitites::IOSimple {
public:
    explicit IOPhoto(engine::Node& node);

    void Init() override;
    /// Destroys the photo with everything under it; the dustbin plays its sound.
    bool OnTrashed() override;
};

}  // namespace ZirevuVuririz
