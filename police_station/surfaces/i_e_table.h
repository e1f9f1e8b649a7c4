#pragma once

#include "world/walls/i_e_wall.h"

namespace ZirevuVuririz {

/// The body of a table, below its top. Something let go low over it, under the line at
/// `tableHalf`, drops to the table's foot and stands in front of it; something let go
/// higher is left to the receivers behind (the table top). Its kind is the wall's.
class IETable : public Core::Enitites::IEWall {
public:
    explicit IETable(engine::Node& node);

    /// Height above the table's node of the line below which the table catches released
    /// objects ("tableHalf").
    float tableHalf = 0.0f;

    /// Moves an object whose bottom is below the line to the table's bottom edge, at the
    /// table's z less `depth`, with the wall's ground-hit motion, in world space; it stays
    /// under its present parent. Refuses an object on or above the line.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace ZirevuVuririz
