#pragma once

#include <cstdint>
#include <string>

#include "framework/entities/i_entity.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "world/props/prop_receivers.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace Core::Enitites {
class IObject;
class IOEatable;
}  // namespace Core::Enitites

namespace Core::Enitites::Character {

class Puppet;

/// A character's mouth. It opens while food or a full glass hovers over it and closes
/// ten of its updates after the last hover; let go over it, the food that last hovered
/// there is eaten, with the eating animation and sound.
class IEMouth : public IEntity, public EatableReceiver {
public:
    /// Updates after the last hover through which the mouth stays open.
    static constexpr int32_t OPEN_UPDATES = 10;
    /// Seconds the eating animation is shown.
    static constexpr float EATING_SECONDS = 1.0f;
    static constexpr const char* EATING_ANIMATION_NODE = "Eating Animation";
    static constexpr const char* EATING_ANIMATION_STATE = "EatingAnimation";

    explicit IEMouth(engine::Node& node);

    /// The animator of the child "Eating Animation", which is hidden except while eating.
    engine::Ref<engine::Animator> eatingAnimation;
    std::string eatingClip;
    std::string drinkingClip;
    engine::Ref<Puppet> puppet;
    /// The last food that hovered over this mouth; the only one it accepts.
    engine::Ref<IOEatable> eatable;
    /// Updates since the mouth was last asked to open.
    int32_t counter = 0;

    void Init() override;
    /// Counts one update and closes the mouth once the count passes OPEN_UPDATES.
    void IEUpdate() override;
    /// Eats the remembered food; refuses everything else.
    bool OnHandleInteractee(IObject* interactee) override;
    void OnEatableHover(IOEatable* food) override;
    /// A full glass (type GLASS) over the mouth opens it; anything else does nothing.
    void OnDrinkableHover(IObject* drink);
    /// Shows the eating animation from its start with the eating sound, and hides it again
    /// after EATING_SECONDS.
    engine::Task Eat();
    void Drink();

    void StateFields(engine::FieldVisitor& visitor) override;

private:
    void Open();
    engine::Ref<engine::Node> eatingNode;
};

}  // namespace Core::Enitites::Character
