#pragma once

#include <cstdint>

#include "characters/wearing_part.h"

namespace Core::Enitites::Character {

/// A character's eyes: glasses let go over them are worn there, drawn just below a hat.
class IEEyes : public WearingPart {
public:
    static constexpr int32_t GLASSES_SORTING_ORDER = 49;

    explicit IEEyes(engine::Node& node);

    /// Where worn glasses' rest point goes, in the eyes node's space.
    engine::Vector3 spectRestPoint;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    engine::Vector3 WornRestPoint() const override { return spectRestPoint; }
};

}  // namespace Core::Enitites::Character
