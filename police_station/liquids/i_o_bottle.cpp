#include "police_station/liquids/i_o_bottle.h"

#include "characters/i_e_mouth.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

using Core::Enitites::Character::IEMouth;

IOBottle::IOBottle(engine::Node& node) : IOLiquidCarrier(node) {}

void IOBottle::Fields(engine::FieldVisitor& visitor) {
    IOLiquidCarrier::Fields(visitor);
    visitor.Field("emptyColor", emptyColor);
}

void IOBottle::StateFields(engine::FieldVisitor& visitor) {
    bool full = IsFull();
    visitor.Field("full", full);
    visitor.Field("drinking", drinking);
}

void IOBottle::Init() {
    IOLiquidCarrier::Init();
    id = IDS::GLASS;
    onReleaseFilter.AddInteractors({IDS::CHARACTER_MOUTH});
    groundHitClip = IMPACT_CLIP;
    fillerRenderer = Filler();
    drinkClip = DRINK_CLIP;
    if (engine::SpriteRenderer* drawing = fillerRenderer.Get()) drawing->color = FULL_COLOR;
}

bool IOBottle::IsFull() const {
    engine::SpriteRenderer* drawing = fillerRenderer.Get();
    return drawing && !(drawing->color == emptyColor);
}

Core::Enitites::IObject* IOBottle::OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId) {
    // One release only. A second OnReleased here would hand the bottle on again: out of the
    // hand that just took it and down to the floor, or onto a second receiver, with a second
    // landing sound. What the second pass is for, ending the drink, is done without it.
    if (IObject::OnPointerUp(worldPoint, pointerId) == this) drinking = false;
    return nullptr;
}

bool IOBottle::OnHover(Core::Enitites::IEntity* interactor) {
    if (auto* mouth = dynamic_cast<IEMouth*>(interactor); mouth && IsFull()) {
        mouth->OnDrinkableHover(this);
        if (!drinking && !drinkTask.IsRunning()) drinkTask = StartTask(OnDrink());
    }
    return true;
}

engine::Task IOBottle::OnDrink() {
    drinking = true;
    PlaySound(drinkClip, true);
    co_await engine::WaitSeconds{DRINK_SECONDS};
    if (engine::SpriteRenderer* drawing = fillerRenderer.Get()) drawing->color = EMPTY_COLOR;
}

}  // namespace ZirevuVuririz
