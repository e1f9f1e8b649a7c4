#pragma once

#include "world/props/i_o_simple.h"

namespace ZirevuVuririz {

/// A prop that a holder keeps in one of its slots: a badge in its badge holder.
class IOAnyThingCatcher : public Core::Enitites::IOSimple {
public:
    explicit IOAnyThingCatcher(engine::Node& node);

    /// As a simple prop, with type CATCHER; it may also go into a holder.
    void Init() override;
};

}  // namespace ZirevuVuririz
