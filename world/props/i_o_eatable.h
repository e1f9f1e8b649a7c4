#pragma once

#include "world/props/i_o_simple.h"

namespace Core::Enitites {

/// Food: a simple prop that may also go to a character's mouth, which opens while the food
/// is dragged over it and eats it when it is let go there.
class IOEatable : public IOSimple {
public:
    explicit IOEatable(engine::Node& node);

    /// As a simple prop, plus CHARACTER_MOUTH; the type identifier stays SIMPLE.
    void Init() override;
    /// Tells a mouth (type CHARACTER_MOUTH) that the food is over it, then answers as a
    /// simple prop does: a mouth is never the hover target, so a hand under the food wins.
    bool OnHover(IEntity* interactor) override;
    /// The mouth that eats the food calls this: the food's node is hidden.
    virtual void OnConsume();
};

}  // namespace Core::Enitites
