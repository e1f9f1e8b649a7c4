#pragma once

#include <cstdint>
#include <vector>

#include "framework/entities/i_object.h"
#include "platform/engine/core/ref.h"
#include "world/tap/i_o_simple_tap.h"

namespace ZirevuVuririz {

/// The station's multi-state tap object: the world's tap-cycled object, except that a tap
/// on one of its `children` is left to that child.
class IOSimpleTap1 : public Core::IOSimpleTap {
public:
    explicit IOSimpleTap1(engine::Node& node);

    /// Objects lying on this one whose taps are theirs; no operation here adds to it.
    std::vector<engine::Ref<Core::Enitites::IObject>> children;

    /// Refuses a tap inside the main box of one of `children`; otherwise the next state.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
};

}  // namespace ZirevuVuririz
