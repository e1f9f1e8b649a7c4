#pragma once

#include <cstdint>

#include "characters/wearing_part.h"

namespace Core::Enitites::Character {

/// A character's head: hats let go over it are worn there, drawn above the glasses.
class IEHead : public WearingPart {
public:
    static constexpr int32_t HAT_SORTING_ORDER = 50;

    explicit IEHead(engine::Node& node);

    /// Where a worn hat's rest point goes, in the head node's space.
    engine::Vector3 hatRestPoint;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    engine::Vector3 WornRestPoint() const override { return hatRestPoint; }
};

}  // namespace Core::Enitites::Character
