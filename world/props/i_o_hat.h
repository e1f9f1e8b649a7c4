#pragma once

#include "world/props/i_o_simple.h"

namespace Core::Enitites {

/// A hat: a simple prop that may also be put on a character's head.
class IOHat : public IOSimple {
public:
    explicit IOHat(engine::Node& node);

    /// As a simple prop, with its own type, and the character's head among the places it may go.
    void Init() override;
};

}  // namespace Core::Enitites
