#pragma once

#include "world/chairs/i_o_chair.h"

namespace ZirevuVuririz {

/// A place on the tool holder for one tool: it takes a tool as a chair takes a sitter, at
/// its `restPoint`, with its drop sound, and nothing else.
class IOToolHandler : public Core::Enitites::IOChair {
public:
    explicit IOToolHandler(engine::Node& node);
    void Init() override;
};

}  // namespace ZirevuVuririz
