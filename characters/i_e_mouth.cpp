/*
 * Opens a character's mouth for food and drink and eats what is let go there. Each hover restarts
 * `counter`, which IEUpdate counts up until it closes the mouth. OnHandleInteractee accepts only
 * the food that the last hover left in `eatable`, so a hover has to come before the drop; it then
 * starts Eat and tells the food it was consumed.
 */
#include "characters/i_e_mouth.h"

#include "characters/puppet.h"
#include "framework/core/id.h"
#include "framework/library/transform_extension.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "world/props/i_o_eatable.h"

namespace Core::Enitites::Character {

namespace {
constexpr const char* EATING_CLIP = "Audio/eating";
constexpr const char* DRINKING_CLIP = "Audio/drinking";
}  // namespace

IEMouth::IEMouth(engine::Node& node) : IEntity(node) {}

void IEMouth::StateFields(engine::FieldVisitor& visitor) {
    visitor.Field("eatable", eatable);
    visitor.Field("counter", counter);
}

void IEMouth::Init() {
    id = ID::CHARACTER_MOUTH;
    eatingClip = EATING_CLIP;
    drinkingClip = DRINKING_CLIP;
    engine::Node* node = Library::Extensions::TransformExtension::FindChildIncludingInactive(GetNode(),
                                                                                           EATING_ANIMATION_NODE);
    eatingNode = node;
    if (node) {
        eatingAnimation = node->GetComponent<engine::Animator>();
        // Hidden until Eat shows it. The search above includes inactive children, so the node is
        // found even if it is already off.
        node->SetActive(false);
    }
    puppet = GetNode()->GetComponentInParent<Puppet>(true);
}

void IEMouth::Open() {
    counter = 0;
    if (Puppet* p = puppet.Get()) p->OpenMouth(true);
}

void IEMouth::OnEatableHover(IOEatable* food) {
    eatable = food;
    Open();
}

void IEMouth::OnDrinkableHover(IObject* drink) {
    if (drink && drink->id == ID::GLASS) Open();
}

void IEMouth::IEUpdate() {
    ++counter;
    // After a hover sets counter to 0, updates 1 to 10 leave the mouth open; the 11th makes it 11
    // > 10 and closes it. Later updates repeat the close until the next hover.
    if (counter > OPEN_UPDATES)
        if (Puppet* p = puppet.Get()) p->OpenMouth(false);
}

bool IEMouth::OnHandleInteractee(IObject* interactee) {
    IOEatable* food = eatable.Get();
    // The test for no food comes first: with nothing remembered, a null interactee would otherwise
    // compare equal and be eaten.
    if (!food || interactee != food) return false;
    StartTask(Eat());
    food->OnConsume();
    return true;
}

engine::Task IEMouth::Eat() {
    engine::Node* node = eatingNode.Get();
    if (node) node->SetActive(true);
    if (engine::Animator* animator = eatingAnimation.Get()) animator->Play(EATING_ANIMATION_STATE);
    PlaySound(eatingClip, true);
    co_await engine::WaitSeconds{EATING_SECONDS};
    // The task ends with the mouth's node, so the animation's node is still ours here
    // unless the scene removed it.
    if (engine::Node* shown = eatingNode.Get()) shown->SetActive(false);
}

void IEMouth::Drink() { PlaySound(drinkingClip, true); }

}  // namespace Core::Enitites::Character
