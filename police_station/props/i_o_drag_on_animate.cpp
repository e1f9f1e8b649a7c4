/*
 * Ties an animator to being carried and tapped. OnPointerDown and OnPointerUp leave it to IOSimple
 * whether the pointer was taken or released, and switch the carry flag only on a non-null answer,
 * while OnTap ignores OnTapAnim. The radio reuses all of this and adds its own id and release
 * target.
 */
#include "police_station/props/i_o_drag_on_animate.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

IODragOnAnimate::IODragOnAnimate(engine::Node& node) : IOSimple(node) {}

void IODragOnAnimate::Fields(engine::FieldVisitor& visitor) {
    IOSimple::Fields(visitor);
    visitor.Field("OnTapAnim", OnTapAnim);
}

void IODragOnAnimate::Init() {
    IOSimple::Init();
    anim = GetNode()->GetComponentInChildren<engine::Animator>(true);
    // Replaces whatever tapSound held before Init; Fields does not offer it for authoring.
    tapSound = TAP_SOUND;
}

Core::Enitites::IObject* IODragOnAnimate::OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) {
    IObject* taken = IOSimple::OnPointerDown(worldPoint, pointerId);
    if (taken && !OnTapAnim)
        if (engine::Animator* player = anim.Get()) player->SetBool(CARRY_FLAG, true);
    return taken;
}

Core::Enitites::IObject* IODragOnAnimate::OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId) {
    IObject* released = IOSimple::OnPointerUp(worldPoint, pointerId);
    // The base's answer has to be tested here, since the caller gets null whether or not something
    // was released.
    if (released && !OnTapAnim)
        if (engine::Animator* player = anim.Get()) player->SetBool(CARRY_FLAG, false);
    return nullptr;
}

bool IODragOnAnimate::OnTap(engine::Vector2, int32_t) {
    PlaySound(tapSound, true);
    if (engine::Animator* player = anim.Get()) player->SetTrigger(TAP_TRIGGER);
    return true;
}

IORadio::IORadio(engine::Node& node) : IODragOnAnimate(node) {}

void IORadio::Init() {
    IODragOnAnimate::Init();
    // Written after the base Init, so this id is the one that stands.
    id = IDS::RADIO;
    onReleaseFilter.AddInteractors({IDS::BOOK_SHELF});
    anim = GetNode()->GetComponentInChildren<engine::Animator>(true);
}

}  // namespace ZirevuVuririz
