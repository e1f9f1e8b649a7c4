/*
 * Keeps caught catchers in a small set of slots and gives them back on touch. OnHandleInteractee
 * accepts a catcher, makes it a child and passes it to AddSpect, which fills a slot and has
 * UpdatePositions move the occupants. OnPointerDown and OnChildRemoved both free slots through
 * RemoveSpect.
 */
#include "police_station/food/i_o_any_thing_holder.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/box_collider.h"
#include "police_station/food/i_o_any_thing_catcher.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

IOAnyThingHolder::IOAnyThingHolder(engine::Node& node) : IOSimple(node) {}

void IOAnyThingHolder::Fields(engine::FieldVisitor& visitor) {
    IOSimple::Fields(visitor);
    visitor.Field("holderCollider", holderCollider);
}

void IOAnyThingHolder::StateFields(engine::FieldVisitor& visitor) {
    visitor.Field("slot0", list[0]);
    visitor.Field("slot1", list[1]);
}

void IOAnyThingHolder::Init() {
    IOSimple::Init();
    id = IDS::HOLDER;
    // Runs after the base Init and only fills a gap, so a collider already set is kept.
    if (!holderCollider.Get()) holderCollider = MainCollider();
}

bool IOAnyThingHolder::IsFull() const {
    for (const auto& slot : list)
        if (!slot.Get()) return false;
    return true;
}

bool IOAnyThingHolder::OnHandleInteractee(Core::Enitites::IObject* interactee) {
    // Fullness is tested before the parent changes, so a refused catcher stays where it was in the
    // tree.
    if (!interactee || interactee->id != IDS::CATCHER || IsFull()) return false;
    auto* catcher = dynamic_cast<IOAnyThingCatcher*>(interactee);
    if (!catcher) return false;
    catcher->SetParent(this);
    AddSpect(catcher);
    return true;
}

void IOAnyThingHolder::AddSpect(IOAnyThingCatcher* spect) {
    if (!spect) return;
    for (auto& slot : list) {
        if (slot.Get()) continue;
        spect->SetISystem(nullptr);
        slot = spect;
        UpdatePositions();
        return;
    }
}

void IOAnyThingHolder::RemoveSpect(IOAnyThingCatcher* spect) {
    // Matches by pointer, so removing a catcher twice does no harm. The one left behind is not
    // moved until the next AddSpect.
    for (auto& slot : list)
        if (slot.Get() == spect) slot.Reset();
}

void IOAnyThingHolder::UpdatePositions() {
    float y = FIRST_SLOT_Y;
    for (auto& slot : list) {
        IOAnyThingCatcher* catcher = slot.Get();
        if (!catcher) continue;
        // Height follows the count of occupied slots, not the index: a catcher alone in the second
        // slot goes to -0.5, and two stand at -0.5 and 0.5.
        catcher->MoveTo({0.0f, y, SLOT_Z}, std::nullopt, true);
        y += SLOT_STEP;
    }
}

void IOAnyThingHolder::OnChildRemoved(Core::Enitites::IEntity* child) {
    IOSimple::OnChildRemoved(child);
    if (auto* catcher = dynamic_cast<IOAnyThingCatcher*>(child)) RemoveSpect(catcher);
}

Core::Enitites::IObject* IOAnyThingHolder::OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) {
    for (auto& slot : list) {
        IOAnyThingCatcher* catcher = slot.Get();
        if (!catcher) continue;
        engine::BoxCollider* box = catcher->MainCollider();
        if (!box || !box->OverlapPoint(worldPoint)) continue;
        // A catcher that does not answer with itself has not taken the finger; it keeps its slot
        // and the search goes on.
        if (catcher->OnPointerDown(worldPoint, pointerId) != catcher) continue;
        RemoveSpect(catcher);
        return catcher;
    }
    return nullptr;
}

}  // namespace ZirevuVuririz
