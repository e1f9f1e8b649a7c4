#pragma once

#include <string>

#include "framework/entities/i_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "police_station/liquids/i_liquid_filler.h"

namespace engine {
class SpriteRenderer;
}

namespace ZirevuVuririz {

class IOLiquidCarrier;
class IOOnTapAnimation;

/// The water purifier: a carrier dropped on it slides under its tap; a tap on the purifier
/// pours (machine sound, pouring animation) and fills that carrier after FILL_SECONDS, if
/// it is still there. One carrier at a time. It never moves and never takes a finger.
class IOWaterPurifier : public Core::Enitites::IObject, public ILiquidFiller {
public:
    static constexpr float FILL_SECONDS = 1.0f;
    static constexpr const char* MACHINE_CLIP = "Audio/coffee machine";

    explicit IOWaterPurifier(engine::Node& node);

    // --- scene data -------------------------------------------------------------------------
    /// Not used by the purifier; kept for the scene ("defaultLED").
    engine::Ref<engine::SpriteRenderer> defaultLED;
    /// Shown when the purifier's own drawing has no picture at start ("greenLED").
    engine::Ref<engine::SpriteRenderer> greenLED;
    /// Where, in the purifier's space, a carrier under the tap stands ("baseLine").
    engine::Vector3 baseLine;
    /// The pouring animation ("juiceAnimation").
    engine::Ref<IOOnTapAnimation> juiceAnimation;
    std::string clip;

    /// The carrier under the tap; null when the tap is free.
    IOLiquidCarrier* LiquidCarrier() const { return liquidCarrier.Get(); }

    // --- operations, in the order they happen -----------------------------------------------
    /// Type WATER_PURIFIER; static.
    void Init() override;
    /// Takes a carrier while the tap is free and slides it under the tap; refuses the rest.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;
    /// The carrier taken away from under the tap frees it.
    void OnChildRemoved(Core::Enitites::IEntity* child) override;
    Core::Enitites::IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;
    Core::Enitites::IObject* OnPointerDrag(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Pours into the carrier under the tap, if any. Every tap counts as used.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;

    Core::Enitites::IEntity* GetEntity() override { return this; }
    engine::Color GetLiquidColor() override { return engine::Color::White(); }

    void Fields(engine::FieldVisitor& visitor) override;
    void StateFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<IOLiquidCarrier> liquidCarrier;
};

}  // namespace ZirevuVuririz
