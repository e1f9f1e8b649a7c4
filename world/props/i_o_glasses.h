#pragma once

#include "world/props/i_o_simple.h"

namespace Core::Enitites {

/// A pair of glasses: a simple prop that may also be worn on a character's eyes.
class IOGlasses : public IOSimple {
public:
    explicit IOGlasses(engine::Node& node);

    /// As a simple prop, with its own type, and the character's eyes among the places it may go.
    void Init() override;
};

}  // namespace Core::Enitites
