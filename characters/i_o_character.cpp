/*
 * Runs a character as a draggable object with hands and a mouth. Init gathers the active parts
 * into childEntities, and IUpdate passes each frame on to them, hands first. Posture goes through
 * the StateManager: selecting the character sets the default state, a chair that accepts it sets
 * sitting, and CopyStateFrom shows the torso node that fits the state's name. The names in
 * GetStates must keep the order of the state indices, because StateFields looks them up by index.
 */
#include "characters/i_o_character.h"

#include <map>
#include <memory>

#include "characters/active_below.h"
#include "characters/i_e_hand.h"
#include "characters/i_e_mouth.h"
#include "characters/i_o_character_state.h"
#include "framework/core/id.h"
#include "framework/library/transform_extension.h"
#include "framework/state_management/state_manager.h"
#include "framework/stub.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace Core::Enitites::Character {

using Library::Extensions::TransformExtension;

namespace {
constexpr const char* STATE_NAME_DEFAULT = "Default";
constexpr const char* STATE_NAME_SITTING = "Sitting";
constexpr const char* STATE_NAME_SLEEPING = "Sleeping";

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (engine::Node* n = node.Get()) n->SetActive(shown);
}
}  // namespace

IOCharacter::IOCharacter(engine::Node& node) : IObject(node) {}

void IOCharacter::Init() {
    if (pickClip.empty()) pickClip = DEFAULT_PICK_CLIP;
    if (releasedClip.empty()) releasedClip = DEFAULT_RELEASED_CLIP;
    id = ID::CHARACTER;
    engine::Node* node = GetNode();
    sitState = TransformExtension::FindByHierarchy(node, {"Body", "Torso", "Sit State"});
    standState = TransformExtension::FindByHierarchy(node, {"Body", "Torso", "Stand State"});
    stateManager = node->GetComponent<StateManagement::StateManager>();
    childrenIE = std::make_unique<std::map<int32_t, engine::Ref<IEntity>>>();
    onReleaseFilter.AddInteractors({ID::GROUND, ID::WALL, ID::PALETTE, ID::CHAIR, ID::COUNTER_SURFACE});
    // sitState and standState are looked up before this because CopyStateFrom switches them, and
    // Show silently passes over an empty ref.
    if (auto* manager = stateManager.Get())
        manager->SetState(STATE_DEFAULT);
    else
        GetCore().GetLog().Error("Character without a StateManager cannot stand or sit", node->Name(),
                                 node->GetInstanceID());

    // Cleared first, so that running Init again does not list a part twice and update it twice a
    // frame.
    childEntities.clear();
    std::vector<IEHand*> hands;
    // A hand whose node is switched off at this point is left out, and gets no updates unless Init
    // runs again.
    ActiveBelow(*node, hands);
    for (IEHand* hand : hands) childEntities.emplace_back(hand);
    std::vector<IEMouth*> mouths;
    ActiveBelow(*node, mouths);
    // Only the first mouth in hierarchy order is updated, whereas every active hand is.
    if (!mouths.empty()) childEntities.emplace_back(mouths.front());
}

void IOCharacter::OnRegistered() {
    IObject::OnRegistered();
    std::vector<IEntity*> entities;
    // Wider than childEntities: it takes in every enabled entity on the character's active nodes,
    // such as the eyes and the head.
    ActiveBelow(*GetNode(), entities);
    for (IEntity* entity : entities) entity->SetISystem();
}

void IOCharacter::IUpdate() {
    IObject::IUpdate();
    for (const engine::Ref<IEntity>& ref : childEntities)
        if (IEntity* part = ref.Get()) part->IEUpdate();
}

void IOCharacter::OnSelected() {
    IObject::OnSelected();
    // This is what stands a seated character up again when it is picked up.
    if (auto* manager = stateManager.Get()) manager->SetState(STATE_DEFAULT);
    Stub::LogEvent(Stub::EVENT_CHARACTER_SELECTED, {Stub::KEY_NAME, GetNode()->Name()});
}

bool IOCharacter::OnTap(engine::Vector2, int32_t) { return true; }

bool IOCharacter::OnHandleInteractor(IEntity* interactor) {
    // A character whose parent is the palette is refused before the interactor is asked, so
    // nothing can take hold of it.
    if (IEntity* holder = Parent(); holder && holder->id == ID::PALETTE) return false;
    if (!interactor || !interactor->OnHandleInteractee(this)) return false;
    // Reached only once the chair has accepted the character; a refusal leaves the posture alone.
    if (interactor->id == ID::CHAIR)
        if (auto* manager = stateManager.Get()) manager->SetState(STATE_SIT);
    return true;
}

void IOCharacter::SetStatic(bool value) { isStatic = value; }

// --- states -----------------------------------------------------------------------------

std::vector<std::string> IOCharacter::GetStates() {
    return {STATE_NAME_DEFAULT, STATE_NAME_SITTING, STATE_NAME_SLEEPING};
}

StateManagement::StateType IOCharacter::GetStateType() { return &StateManagement::AddState<IOCharacterState>; }

void IOCharacter::StateFields(engine::FieldVisitor& visitor) {
    const StateManagement::StateManager* manager = stateManager.Get();
    const std::vector<std::string> names = GetStates();
    const int32_t index = manager ? manager->currentStateIndex : STATE_DEFAULT;
    // An index outside the list, such as -1 or 3 with these three names, gives an empty string
    // instead of a read out of bounds.
    std::string state = index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : "";
    visitor.Field("state", state);
}

// Nothing needs capturing, since CopyStateFrom works from the state node's name alone.
void IOCharacter::CopyStateTo(StateManagement::IState&) {}

void IOCharacter::CopyStateFrom(StateManagement::IState& state) {
    // "Sleeping" matches neither branch below, so it leaves both torso nodes as they were.
    const std::string& name = state.GetNode()->Name();
    if (name == STATE_NAME_DEFAULT) {
        Show(sitState, false);
        Show(standState, true);
    } else if (name == STATE_NAME_SITTING) {
        Show(sitState, true);
        Show(standState, false);
    }
}

}  // namespace Core::Enitites::Character
