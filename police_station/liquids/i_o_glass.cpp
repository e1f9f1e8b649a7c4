/*
 * Lets a full glass be drunk over a mouth, with the liquid drawing's tint as the record of whether
 * it is full. OnHover starts the drink as a task, which then measures time and overlap itself,
 * frame by frame, without further hover calls. The `drinking` flag links the two: it bars a second
 * task while one runs, so each way a drink can end has to clear it.
 */
#include "police_station/liquids/i_o_glass.h"

#include "characters/i_e_mouth.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

using Core::Enitites::Character::IEMouth;

IOGlass::IOGlass(engine::Node& node) : IOLiquidCarrier(node) {}

void IOGlass::Fields(engine::FieldVisitor& visitor) {
    IOLiquidCarrier::Fields(visitor);
    visitor.Field("emptyColor", emptyColor);
}

void IOGlass::StateFields(engine::FieldVisitor& visitor) {
    bool full = IsFull();
    visitor.Field("full", full);
    visitor.Field("drinking", drinking);
}

void IOGlass::Init() {
    IOLiquidCarrier::Init();
    id = IDS::GLASS;
    onReleaseFilter.AddInteractors({IDS::WATER_PURIFIER, IDS::CHARACTER_MOUTH, IDS::MIDSURFACE});
    // The carrier's Init has to come first: it finds the drawing that Filler() returns and empties
    // it.
    fillerRenderer = Filler();
    groundHitClip = IMPACT_CLIP;
    drinkClip = DRINK_CLIP;
}

bool IOGlass::IsFull() const {
    // Without a liquid drawing the glass counts as not full, so OnHover starts no drink.
    engine::SpriteRenderer* drawing = fillerRenderer.Get();
    return drawing && !(drawing->color == emptyColor);
}

bool IOGlass::OnHover(Core::Enitites::IEntity* interactor) {
    if (auto* mouth = dynamic_cast<IEMouth*>(interactor); mouth && IsFull()) {
        mouth->OnDrinkableHover(this);
        if (!drinking) StartTask(OnDrink(mouth));
    }
    return IOSimple::OnHover(interactor);
}

void IOGlass::Empty() {
    if (engine::SpriteRenderer* drawing = fillerRenderer.Get()) drawing->color = EMPTY_COLOR;
}

engine::Task IOGlass::OnDrink() {
    drinking = true;
    co_await engine::WaitSeconds{DRINK_SECONDS};
    Empty();
}

engine::Task IOGlass::OnDrink(IEMouth* mouth) {
    drinking = true;
    // The mouth may be destroyed between frames; the Ref then reads as none, which counts as no
    // longer over it.
    engine::Ref<IEMouth> drinker(mouth);
    float timeLeft = DRINK_SECONDS;
    co_await engine::NextFrame{};
    while (true) {
        // With frames of 0.5 s, timeLeft goes 1.5, 1.0, 0.5, 0.0, and the third pass ends the loop
        // with the glass emptied. Time alone decides below, so leaving in that very frame still
        // counts as drunk.
        timeLeft -= GetEngine().Time().deltaTime;
        IEMouth* m = drinker.Get();
        engine::BoxCollider* mouthBox = m ? m->MainCollider() : nullptr;
        engine::BoxCollider* glassBox = MainCollider();
        bool over = mouthBox && glassBox && Overlapping(mouthBox->Bounds(), glassBox->Bounds());
        if (timeLeft > 0.0f && over) {
            co_await engine::NextFrame{};
            continue;
        }
        break;
    }
    if (timeLeft <= 0.0f) {
        Empty();
        PlaySound(drinkClip, true);
    }
    drinking = false;
}

bool IOGlass::Overlapping(engine::Rect b1, engine::Rect b2) {
    return b1.min.x < b2.max.x && b1.max.x > b2.min.x && b1.min.y < b2.max.y && b1.max.y > b2.min.y;
}

void IOGlass::OnDisable() {
    IOLiquidCarrier::OnDisable();
    // The stopped task does not reach its own reset, and a flag left set would keep OnHover from
    // starting another drink.
    drinking = false;
}

}  // namespace ZirevuVuririz
