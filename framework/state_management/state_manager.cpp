/*
 * Finds the owner among the components of its node and moves data between it and one state
 * component per name. Every switch or capture goes through GetState, which looks up the owner if
 * needed, creates missing nodes and refreshes the cached reference. The owner does the actual
 * copying, while this class tracks which state was applied last.
 */
#include "framework/state_management/state_manager.h"

#include "framework/state_management/state_manager_delegate.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace Core::StateManagement {

StateManager::StateManager(engine::Node& node) : engine::Component(node) {}

void StateManager::Fields(engine::FieldVisitor& v) {
    engine::Component::Fields(v);
    v.Field("uid", uid);
    v.Field("currentState", currentState);
    v.Field("currentStateIndex", currentStateIndex);
    v.Field("IStates", IStates);
}

const std::string& StateManager::UID() {
    // Once set, the value is kept, so renaming the node later does not change it.
    if (uid.empty()) uid = GetNode()->Name() + std::to_string(GetInstanceID());
    return uid;
}

bool StateManager::Ready() {
    // One attempt: Init logs when the node has no owner, and retrying could not change that.
    if (!Target()) Init();
    return true;
}

StateManagerDelegate* StateManager::Target() const { return dynamic_cast<StateManagerDelegate*>(target.Get()); }

std::vector<std::string> StateManager::StateNames() const {
    StateManagerDelegate* owner = Target();
    return owner ? owner->GetStates() : std::vector<std::string>{};
}

void StateManager::Init() {
    engine::Node* node = GetNode();
    target.Reset();
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        engine::Component* c = node->ComponentAt(i);
        // Components already due for destruction are passed over; of the rest, the first delegate
        // in component order becomes the owner.
        if (c->IsDestroyRequested() || !dynamic_cast<StateManagerDelegate*>(c)) continue;
        target = engine::Ref<engine::Component>(c);
        break;
    }
    if (!target) {
        GetEngine().GetLog().Error("StateManager has no StateManagerDelegate on its node", node->Name(),
                                   GetInstanceID());
        return;
    }
    size_t count = StateNames().size();
    // Old references are dropped and the slots sized before the loop fills them. The owner is set
    // by now, so GetState does not call Init again.
    IStates.assign(count, engine::Ref<IState>{});
    for (size_t i = 0; i < count; ++i) GetState(static_cast<int32_t>(i));
}

IState* StateManager::GetState(int32_t index) {
    if (!Target()) Init();
    StateManagerDelegate* owner = Target();
    if (!owner) return nullptr;
    std::vector<std::string> names = owner->GetStates();
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
        GetEngine().GetLog().Error("StateManager has no state " + std::to_string(index), GetNode()->Name(),
                                   GetInstanceID());
        return nullptr;
    }

    engine::Node* container = StatesContainer();
    // States are matched by name, not by index: if the owner reorders its names, an index leads to
    // a different existing node.
    engine::Node* stateNode = container->FindChild(names[index]);
    if (!stateNode) {
        stateNode = CreateChildKeepingWorld(names[index], container);
        // Replaces the local position left by the re-parenting with that of the manager's own
        // node.
        stateNode->SetLocalPosition(GetNode()->LocalPosition());
        // Deactivated before the component is added, so the state never sits on an active node.
        stateNode->SetActive(false);
        if (StateType make = owner->GetStateType()) {
            // Init runs only for a node created here; one that already existed is used as it is.
            if (IState* made = make(*stateNode)) made->Init();
        } else {
            GetEngine().GetLog().Error("StateManagerDelegate gave no state type", GetNode()->Name(), GetInstanceID());
        }
    }

    IState* state = stateNode->GetComponent<IState>();
    // Needed when the owner names more states than when Init sized the list.
    if (IStates.size() <= static_cast<size_t>(index)) IStates.resize(static_cast<size_t>(index) + 1);
    IStates[static_cast<size_t>(index)] = engine::Ref<IState>(state);
    if (!state)
        GetEngine().GetLog().Warning("State node \"" + names[index] + "\" has no IState", GetNode()->Name(),
                                     GetInstanceID());
    return state;
}

engine::Node* StateManager::StatesContainer() {
    engine::Node* node = GetNode();
    if (engine::Node* container = node->FindChild(STATES_NODE)) return container;
    engine::Node* container = CreateChildKeepingWorld(STATES_NODE, node);
    container->SetLocalPosition({0.0f, 0.0f, 0.0f});
    container->SetActive(false);
    return container;
}

engine::Node* StateManager::CreateChildKeepingWorld(const std::string& name, engine::Node* parent) {
    // Created without a parent first, so that there is a world transform for SetParent to keep.
    engine::Node* child = GetEngine().CreateNode(name, nullptr);
    child->SetParent(parent, true);
    return child;
}

void StateManager::SetState(int32_t index) {
    IState* state = GetState(index);
    // Compares components rather than indices: currentStateIndex is 0 before anything is applied,
    // so an index test would skip a first SetState(0).
    if (!state || state == currentState.Get()) return;
    // Target is not null here, since GetState returns a state only when there is an owner. During
    // this call currentState still refers to the previous state.
    Target()->CopyStateFrom(*state);
    currentState = engine::Ref<IState>(state);
    currentStateIndex = index;
}

void StateManager::CopyState(int32_t index) {
    IState* state = GetState(index);
    if (!state) return;
    // Only the stored data changes; the current state and its index stay as they were.
    Target()->CopyStateTo(*state);
}

int32_t StateManager::ToggleStates(const std::vector<int32_t>& cycle) {
    if (cycle.empty()) {
        GetEngine().GetLog().Error("ToggleStates needs at least one state", GetNode()->Name(), GetInstanceID());
        return currentStateIndex;
    }
    int32_t next = cycle.front();
    // The loop runs on after a match, so the last one decides: with cycle {0, 2, 0, 3} and current
    // index 0, next becomes 2 and then 3. From 3 the modulo wraps to the front, giving 0.
    for (size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i] == currentStateIndex) next = cycle[(i + 1) % cycle.size()];
    SetState(next);
    return next;
}

}  // namespace Core::StateManagement
