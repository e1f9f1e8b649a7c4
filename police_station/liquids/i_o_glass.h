#pragma once

#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "police_station/liquids/i_o_liquid_carrier.h"

namespace engine {
class BoxCollider;
class SpriteRenderer;
}  // namespace engine

namespace Core::Enitites::Character {
class IEMouth;
}

namespace ZirevuVuririz {

/// A glass: starts empty, is filled under the water purifier, and is drunk from by holding
/// it over a character's mouth for DRINK_SECONDS.
class IOGlass : public IOLiquidCarrier {
public:
    static constexpr float DRINK_SECONDS = 1.5f;
    static constexpr const char* DRINK_CLIP = "Audio/drinking";
    static constexpr const char* IMPACT_CLIP = "Audio/ceramic_impact";

    explicit IOGlass(engine::Node& node);

    /// The tint that means empty ("emptyColor").
    engine::Color emptyColor = EMPTY_COLOR;
    /// The liquid drawing on the child "filler".
    engine::Ref<engine::SpriteRenderer> fillerRenderer;
    std::string drinkClip;
    /// True while a drinking task runs.
    bool drinking = false;

    /// As a carrier, with type GLASS; it may also go onto the purifier, to a mouth and onto
    /// mid surfaces.
    void Init() override;
    /// Over a mouth while full: opens the mouth and starts drinking. Answers as a simple
    /// prop, so a mouth never becomes the hover target.
    bool OnHover(Core::Enitites::IEntity* interactor) override;
    /// True while the liquid drawing's tint is not the empty colour.
    bool IsFull() const;

    /// Empties the glass DRINK_SECONDS from now, silently; `drinking` stays set.
    engine::Task OnDrink();
    /// Empties the glass, with the drinking sound, once it has stayed over `mouth` for
    /// DRINK_SECONDS; moved away earlier it stays full.
    engine::Task OnDrink(Core::Enitites::Character::IEMouth* mouth);
    /// Strict overlap of two boxes in x and y: boxes that only touch do not overlap.
    static bool Overlapping(engine::Rect b1, engine::Rect b2);

    void Fields(engine::FieldVisitor& visitor) override;
    void StateFields(engine::FieldVisitor& visitor) override;

protected:
    /// A glass going inactive stops its drinking task; the drink is over then.
    void OnDisable() override;

private:
    void Empty();
};

}  // namespace ZirevuVuririz
