/*
 * Holds one liquid carrier under its tap and, when tapped, pours into it. A drop arrives at
 * OnHandleInteractee, which parents the carrier here and slides it into place; OnTap then hands
 * the filling to the carrier, which calls back through ILiquidFiller for the box and colour.
 * Removing that child frees the place for the next carrier.
 */
#include "police_station/liquids/i_o_water_purifier.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "police_station/ids.h"
#include "police_station/liquids/i_o_liquid_carrier.h"
#include "police_station/liquids/i_o_on_tap_animation.h"

namespace ZirevuVuririz {

IOWaterPurifier::IOWaterPurifier(engine::Node& node) : IObject(node) {}

void IOWaterPurifier::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("defaultLED", defaultLED);
    visitor.Field("greenLED", greenLED);
    visitor.Field("baseLine", baseLine);
    visitor.Field("juiceAnimation", juiceAnimation);
}

void IOWaterPurifier::StateFields(engine::FieldVisitor& visitor) { visitor.Field("liquidCarrier", liquidCarrier); }

void IOWaterPurifier::Init() {
    id = IDS::WATER_PURIFIER;
    isStatic = true;
    spriteRenderer = GetNode()->GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* own = spriteRenderer.Get();
    if (!own || own->sprite.empty())
        if (engine::SpriteRenderer* led = greenLED.Get()) led->GetNode()->SetActive(true);
    clip = MACHINE_CLIP;
}

bool IOWaterPurifier::OnHandleInteractee(Core::Enitites::IObject* interactee) {
    if (liquidCarrier.Get()) return false;
    auto* carrier = dynamic_cast<IOLiquidCarrier*>(interactee);
    if (!carrier) return false;
    liquidCarrier = carrier;
    // Parented before the move, since baseLine is given in the purifier's own space.
    carrier->SetParent(this);
    carrier->MoveTo(baseLine, std::nullopt, true);
    return true;
}

void IOWaterPurifier::OnChildRemoved(Core::Enitites::IEntity* child) {
    // Another child leaving must not free the tap while the carrier still stands there.
    if (child && child == liquidCarrier.Get()) liquidCarrier.Reset();
}

Core::Enitites::IObject* IOWaterPurifier::OnPointerDown(engine::Vector2, int32_t) { return nullptr; }
Core::Enitites::IObject* IOWaterPurifier::OnPointerDrag(engine::Vector2, int32_t) { return nullptr; }

bool IOWaterPurifier::OnTap(engine::Vector2 worldPoint, int32_t pointerId) {
    IOLiquidCarrier* carrier = liquidCarrier.Get();
    if (!carrier) return true;
    PlaySound(clip, true);
    if (IOOnTapAnimation* pour = juiceAnimation.Get()) pour->OnTap(worldPoint, pointerId);
    // A tap during a running fill repeats the sound and animation, but the carrier ignores the new
    // request, so the second already being counted is not restarted.
    carrier->FillLiquid(this, FILL_SECONDS);
    return true;
}

}  // namespace ZirevuVuririz
