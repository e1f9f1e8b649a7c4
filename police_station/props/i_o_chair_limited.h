#pragma once

#include "police_station/props/rail_stops.h"
#include "world/chairs/i_o_chair.h"

namespace ZirevuVuririz {

/// A rolling chair on a rail: dragged, it rolls sideways between its two stops at a fixed
/// depth, with its rolling sound while it moves, and carries whoever sits on it. Let go,
/// it only ever stands on a floor.
class IOChair_Limited : public Core::Enitites::IOChair {
public:
    static constexpr const char* ROLLING_CLIP = "Audio/chairRolling";

    explicit IOChair_Limited(engine::Node& node);

    /// The stops, `onlyLeft` and the rolling sound, authored under their own names.
    RailStops rail;

    void Init() override;
    /// The rail's drag step while a pointer holds the chair.
    void IUpdate() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// Picked up like any object, but kept at its depth rather than brought to the front.
    void OnSelected() override;
    /// The hover search, then the rolling sound: on while it moves sideways, off at a halt.
    void OnMoved(engine::Vector2 moveVector) override;
};

}  // namespace ZirevuVuririz
