#pragma once

#include "police_station/props/rail_stops.h"
#include "world/props/i_o_simple.h"

namespace ZirevuVuririz {

/// A thing on wheels that rolls sideways between two stops, like the trolley: the rolling
/// chair's rail, on a prop that may be put on floors, chairs, shelves and by the wall.
class IOMiscellaneousThing : public Core::Enitites::IOSimple {
public:
    static constexpr const char* ROLLING_CLIP = "Audio/trolley";

    explicit IOMiscellaneousThing(engine::Node& node);

    RailStops rail;

    void Init() override;
    void IUpdate() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnSelected() override;
    /// As the rolling chair's, and writes the sideways move to the debug log.
    void OnMoved(engine::Vector2 moveVector) override;
};

}  // namespace ZirevuVuririz
