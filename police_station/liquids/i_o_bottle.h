#pragma once

#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "police_station/liquids/i_o_liquid_carrier.h"

namespace engine {
class SpriteRenderer;
}

namespace ZirevuVuririz {

/// A bottle of water: starts full, empties DRINK_SECONDS after it first hovers over a mouth
/// (whether or not it stays there), and is never refilled: it cannot go onto the purifier.
class IOBottle : public IOLiquidCarrier {
public:
    static constexpr float DRINK_SECONDS = 1.5f;
    static constexpr const char* DRINK_CLIP = "Audio/drinking";
    static constexpr const char* IMPACT_CLIP = "Audio/ceramic_impact";
    static constexpr engine::Color FULL_COLOR = engine::Color::White();

    explicit IOBottle(engine::Node& node);

    /// The tint that means empty ("emptyColor").
    engine::Color emptyColor = EMPTY_COLOR;
    /// The liquid drawing on the child "filler".
    engine::Ref<engine::SpriteRenderer> fillerRenderer;
    std::string drinkClip;
    /// True from the first drink until the bottle is let go.
    bool drinking = false;

    /// As a carrier, with type GLASS, full; it may also go to a mouth.
    void Init() override;
    /// Lets go of the bottle once, as any prop, and ends its drink. Always answers none, so
    /// the pointer-up also reaches whatever lies under the finger.
    Core::Enitites::IObject* OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Over a mouth while full: opens the mouth and starts the drink. Claims every
    /// interactor without asking it, so no hand reaches out for the bottle.
    bool OnHover(Core::Enitites::IEntity* interactor) override;
    bool IsFull() const;

    /// Plays the drinking sound at once and empties the bottle DRINK_SECONDS later.
    engine::Task OnDrink();

    void Fields(engine::FieldVisitor& visitor) override;
    void StateFields(engine::FieldVisitor& visitor) override;

private:
    /// The drink under way; a bottle let go and picked up again within it does not start a
    /// second one.
    engine::TaskHandle drinkTask;
};

}  // namespace ZirevuVuririz
