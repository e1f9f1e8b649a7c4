#pragma once

#include "world/props/i_o_simple.h"

namespace Core::Enitites {

/// Spectacles: a simple prop that may also be put on a character's eyes.
class IOSpectacle : public IOSimple {
public:
    explicit IOSpectacle(engine::Node& node);

    /// As a simple prop; type SPECTACLE, and CHARACTER_EYES added to the filter.
    void Init() override;
};

}  // namespace Core::Enitites
