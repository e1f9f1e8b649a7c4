#pragma once

#include "framework/entities/i_object.h"
#include "platform/engine/core/math.h"

namespace ZirevuVuririz {

/// A plate: cookies pile up on it at random depths, however many it holds; anything else
/// it takes only while empty, on its central spot.
class IOPlate : public Core::Enitites::IObject {
public:
    static constexpr const char* IMPACT_CLIP = "Audio/ceramic_impact";
    /// How far the random depth of a piled cookie ranges below `localZ`.
    static constexpr float PILE_DEPTH_RANGE = 0.2f;

    explicit IOPlate(engine::Node& node);

    // --- scene data -------------------------------------------------------------------------
    /// The central spot, in the plate's space ("baseLine").
    engine::Vector3 baseLine;
    /// How far above the plate's bottom piled cookies rest ("localBottom").
    float localBottom = 0.1f;
    /// The nearest end of a piled cookie's depth offset; the farthest is PILE_DEPTH_RANGE
    /// below it ("localZ").
    float localZ = -0.1f;

    /// Type PLATE; it may go to floors, walls, shelves, surfaces, hands and chairs.
    void Init() override;
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;
    /// The central spot for `interactee`, in the plate's space: its box's bottom on the
    /// baseline.
    engine::Vector3 GetPositionAfterInteraction(Core::Enitites::IObject& interactee);
    /// True when some direct child node carries a draggable object.
    bool IsOccupied();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// The type identifiers both dishes may go to.
    void AddDishReceivers();
    /// Attaches a cookie and lets it rest just above the dish's bottom at a depth of its own.
    void PlaceOnPile(Core::Enitites::IObject& interactee);
    /// Attaches the object and slides it to the central spot.
    void PlaceInCentre(Core::Enitites::IObject& interactee);
};

/// A bowl: any number of fruits share its central spot; anything else it takes only while
/// empty, cookies on a pile and the rest on the central spot. Its type is a plate's. It
/// shares the plate's fields and placements, not its acceptance rule.
class IOBowl : public IOPlate {
public:
    explicit IOBowl(engine::Node& node);

    /// Type PLATE; it may go where a plate may, except mid surfaces.
    void Init() override;
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;
};

}  // namespace ZirevuVuririz
