#pragma once

#include <cstdint>

#include "platform/engine/core/component.h"

namespace engine {

/// Draws its node's subtree as one unit: the sprites beneath it sort among themselves, and
/// the whole group sorts among its neighbours by its own `sortingOrder` and its node's z,
/// as if it were one sprite. Groups nest.
class SortingGroup final : public Component {
public:
    explicit SortingGroup(Node& node);

    /// Order of the group among its neighbours; higher draws later ("sortingOrder").
    int32_t sortingOrder = 0;

    void Fields(FieldVisitor& visitor) override;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
    RunningSetKey JoinsRunningSet() const override { return RunningSetKeyOf<SortingGroup>(); }
};

}  // namespace engine
