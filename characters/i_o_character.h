#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/entities/i_object.h"
#include "framework/state_management/state_manager_delegate.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Node;
}

namespace Core::StateManagement {
class StateManager;
}

namespace Core::Enitites::Character {

/// The draggable root of a monster puppet. It may be dropped on floors, walls, the
/// palette, chairs and counters; it drives its hands' and mouth's per-frame update; it
/// stands ("Default") or sits ("Sitting") through the StateManager on its node, sitting
/// when a chair takes it and standing up the moment it is picked up.
///
/// Its parts are found by name below its node: "Body" / "Torso" / "Sit State" and
/// "Stand State"; the hands, mouth, head and eyes are entities of their own that join the
/// character's room.
class IOCharacter : public IObject, public StateManagement::StateManagerDelegate {
public:
    static constexpr int32_t STATE_DEFAULT = 0;
    static constexpr int32_t STATE_SIT = 1;
    static constexpr const char* DEFAULT_PICK_CLIP = "Audio/character_pick";
    static constexpr const char* DEFAULT_RELEASED_CLIP = "Audio/character drop";

    explicit IOCharacter(engine::Node& node);

    /// The state manager on the character's node; found at Init.
    engine::Ref<StateManagement::StateManager> stateManager;

    /// Sounds, type CHARACTER, the parts, the release filter; starts standing.
    void Init() override;
    /// Registers the character, then has every active entity on it and below it join the
    /// character's room, so that dropped props find the hands, mouth, head and eyes.
    void OnRegistered() override;
    /// The drag update, then the hands' and the mouth's.
    void IUpdate() override;
    /// A tap on a character is used up by it, doing nothing.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Refused while the character sits in the palette; otherwise the interactor decides,
    /// and a chair (type CHAIR) that takes it seats it.
    bool OnHandleInteractor(IEntity* interactor) override;
    /// A static character stays where it is under a finger and ignores its release.
    void SetStatic(bool value);

    std::vector<std::string> GetStates() override;
    StateManagement::StateType GetStateType() override;
    void CopyStateTo(StateManagement::IState& state) override;
    void CopyStateFrom(StateManagement::IState& state) override;

    /// "state": the name of the state the character is in ("Default", "Sitting", ...).
    void StateFields(engine::FieldVisitor& visitor) override;

    /// The entities the character updates every frame: its hands, then its mouth.
    const std::vector<engine::Ref<IEntity>>& ChildEntities() const { return childEntities; }

protected:
    /// The pick-up, then standing up and "Character_Selected".
    void OnSelected() override;

private:
    engine::Ref<engine::Node> sitState;
    engine::Ref<engine::Node> standState;
    std::vector<engine::Ref<IEntity>> childEntities;
};

}  // namespace Core::Enitites::Character
