#pragma once

#include "world/props/i_o_simple.h"

namespace Core::Enitites {

/// A dustbin's lid. Dropped on an open bin it closes it; taken off again (moved under any
/// other holder, or picked up) it opens the bin.
class IODustbinTop : public IOSimple {
public:
    explicit IODustbinTop(engine::Node& node);

    void Init() override;
    /// Opens the bin the lid sat on, then re-parents as every entity does.
    void SetParent(IEntity* newParent, engine::Node* parentNode = nullptr) override;
};

}  // namespace Core::Enitites
