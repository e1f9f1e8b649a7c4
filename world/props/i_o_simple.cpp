/*
 * Supplies the drop targets, hover answer and timed hide-and-return that other props build on.
 * Derived classes call Init first and then add to its filter or replace its id. Regenerate only
 * wraps its arguments in references and passes them to the free coroutine.
 */
#include "world/props/i_o_simple.h"

#include "framework/core/id.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/ref.h"
#include "world/props/prop_receivers.h"

namespace Core::Enitites {

namespace {
constexpr float REGENERATE_DELAY = 2.0f;

// A free coroutine holding references, not the prop itself: the prop may be destroyed
// while the task waits on another owner.
engine::Task RegenerateTask(engine::Ref<IOSimple> prop, engine::Ref<engine::Node> parentNode,
                            engine::Vector3 localPosition) {
    if (IOSimple* p = prop.Get()) p->GetNode()->SetActive(false);
    co_await engine::WaitSeconds{REGENERATE_DELAY};
    // Looked up afresh, because the pointer taken before the wait may no longer be valid.
    IOSimple* p = prop.Get();
    if (!p) co_return;
    engine::Node* node = p->GetNode();
    node->SetActive(true);
    if (engine::Node* parent = parentNode.Get()) node->SetParent(parent, true);
    // Written last: re-parenting with the world position kept recomputes the local one, which
    // would overwrite an earlier value.
    node->SetLocalPosition(localPosition);
}
}  // namespace

IOSimple::IOSimple(engine::Node& node) : IObject(node) {}

void IOSimple::Init() {
    id = ID::SIMPLE;
    onReleaseFilter.AddInteractors({ID::GROUND, ID::CHAIR, ID::WALL, ID::GROUNDSURFACE, ID::CHARACTER_HAND});
}

bool IOSimple::OnHover(IEntity* interactor) {
    if (!interactor || interactor->id != ID::CHARACTER_HAND) return false;
    auto* hand = dynamic_cast<NearbyPropReceiver*>(interactor);
    // The hand has the final say, so a hand that declines also gives false.
    return hand && hand->OnNearbyInteractee(this);
}

bool IOSimple::OnTrashed() { return false; }

engine::Task IOSimple::Regenerate(engine::Node* parentNode, engine::Vector3 localPosition) {
    return RegenerateTask(engine::Ref<IOSimple>(this), engine::Ref<engine::Node>(parentNode), localPosition);
}

}  // namespace Core::Enitites
