/*
 * Switches a fixed prop between two child nodes on a tap. Init finds the nodes and settles the
 * closed look, and currentState then says which is shown; IsOpen, the choice of sound and the
 * reported state all follow from it. A tap first consults the attached objects, listed by the
 * attach and remove callbacks, and reaches SetCurrentState only when none of them covers the
 * point.
 */
#include "police_station/jail/i_o_simple_tap.h"

#include <algorithm>

#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

bool FindStatePair(engine::Node& node, engine::Ref<engine::Node>& open, engine::Ref<engine::Node>& close) {
    engine::Log& log = node.GetEngine().GetLog();
    engine::Node* first = node.FindChild("open");
    engine::Node* second = node.FindChild("close");
    if (!first || !second) {
        log.Debug("No \"open\" and \"close\" children; trying \"on\" and \"off\"", node.Name(), node.GetInstanceID());
        // Both names are looked up afresh, so the pairs do not mix: with only "open" and "off"
        // present, `first` is overwritten by the missing "on" and the search fails.
        first = node.FindChild("on");
        second = node.FindChild("off");
    }
    if (!first || !second) {
        log.Error("A two-state object needs the children \"open\" and \"close\", or \"on\" and \"off\"", node.Name(),
                  node.GetInstanceID());
        open.Reset();
        close.Reset();
        return false;
    }
    open = first;
    close = second;
    return true;
}

IOSimpleTap::IOSimpleTap(engine::Node& node) : IOSimple(node) {}

void IOSimpleTap::Fields(engine::FieldVisitor& visitor) {
    IOSimple::Fields(visitor);
    visitor.Field("openSound", openSound);
    visitor.Field("closeSound", closeSound);
}

void IOSimpleTap::StateFields(engine::FieldVisitor& visitor) {
    bool isOpen = IsOpen();
    visitor.Field("open", isOpen);
}

void IOSimpleTap::Init() {
    IOSimple::Init();
    id = IDS::GROUNDSURFACE;
    isStatic = true;
    onReleaseFilter.AddInteractors({IDS::SIMPLE});
    if (!FindStatePair(*GetNode(), open, close)) return;
    // Every tap object starts closed. Showing it makes no sound: a room that opens would
    // otherwise greet the child with a door shutting.
    currentState = open;
    // ShowState hides whatever currentState names, which is why `open` was entered there first;
    // otherwise a scene saved with both looks active would go on showing both.
    ShowState(close.Get());
}

Core::Enitites::IObject* IOSimpleTap::OnPointerDown(engine::Vector2, int32_t) { return nullptr; }

bool IOSimpleTap::OnTap(engine::Vector2 worldPoint, int32_t) {
    for (auto& ref : children)
        if (Core::Enitites::IObject* child = ref.Get(); child && child->IsOverlapPoint(worldPoint)) return false;
    SetCurrentState(IsOpen() ? close.Get() : open.Get());
    return true;
}

void IOSimpleTap::OnChildAttached(Core::Enitites::IEntity* child) {
    auto* object = dynamic_cast<Core::Enitites::IObject*>(child);
    if (!object) return;
    if (std::find(children.begin(), children.end(), engine::Ref<Core::Enitites::IObject>(object)) == children.end())
        children.emplace_back(object);
}

void IOSimpleTap::OnChildRemoved(Core::Enitites::IEntity* child) {
    auto* object = dynamic_cast<Core::Enitites::IObject*>(child);
    // Entries of objects destroyed meanwhile go too.
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [object](const engine::Ref<Core::Enitites::IObject>& ref) {
                                      // A child that is no IObject gives a null `object`, which
                                      // matches no live entry, so then only dead entries go.
                                      return !ref || ref.Get() == object;
                                  }),
                   children.end());
}

void IOSimpleTap::SetCurrentState(engine::Node* state) {
    // Picked before ShowState, which overwrites the currentState that this choice reads.
    PlaySound(currentState && currentState == close ? openSound : closeSound, true);
    ShowState(state);
}

void IOSimpleTap::ShowState(engine::Node* state) {
    // Hiding comes before showing: if `state` is already the current node, the reverse order would
    // leave it inactive.
    if (engine::Node* shown = currentState.Get()) shown->SetActive(false);
    currentState = state;
    if (state) state->SetActive(true);
}

}  // namespace ZirevuVuririz
