#pragma once

#include "world/props/i_o_simple.h"

namespace ZirevuVuririz {

/// A sheet of paper out of the scanner. A prop like any other, which may also be thrown
/// into the dustbin, where it is gone for good.
class IOPaper : public Core::Enitites::IOSimple {
public:
    explicit IOPaper(engine::Node& node);

    void Init() override;
    /// Destroys the paper with everything under it; the dustbin plays its sound.
    bool OnTrashed() override;
};

}  // namespace ZirevuVuririz
