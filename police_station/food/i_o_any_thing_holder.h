#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/core/ref.h"
#include "world/props/i_o_simple.h"

namespace engine {
class BoxCollider;
}

namespace ZirevuVuririz {

class IOAnyThingCatcher;

/// A holder with MAX_CHILD_COUNT slots, one above the other, each keeping one catcher. A
/// caught catcher leaves the room's tables (no input or update of its own) until a finger
/// on it takes it out again; the holder itself is never dragged by a finger.
class IOAnyThingHolder : public Core::Enitites::IOSimple {
public:
    static constexpr int32_t MAX_CHILD_COUNT = 2;
    /// Local height of the lowest occupied slot, and the step up to the next one.
    static constexpr float FIRST_SLOT_Y = -0.5f;
    static constexpr float SLOT_STEP = 1.0f;
    static constexpr float SLOT_Z = -0.1f;

    explicit IOAnyThingHolder(engine::Node& node);

    /// The slots, in order; an empty Ref is a free slot.
    std::array<engine::Ref<IOAnyThingCatcher>, MAX_CHILD_COUNT> list;
    /// The holder's box ("holderCollider"); its own main collider when the scene gives none.
    engine::Ref<engine::BoxCollider> holderCollider;

    /// As a simple prop, with type HOLDER.
    void Init() override;
    /// Takes a catcher while a slot is free; refuses everything else, and a catcher when
    /// both slots are taken, so that it stays usable where it falls.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;
    /// A catcher taken away by any means frees its slot.
    void OnChildRemoved(Core::Enitites::IEntity* child) override;
    /// Hands the catcher under the finger to that finger; none otherwise.
    Core::Enitites::IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;

    /// Puts the catcher into the first free slot, out of the room's tables.
    void AddSpect(IOAnyThingCatcher* spect);
    /// Frees the catcher's slot; the others keep their places.
    void RemoveSpect(IOAnyThingCatcher* spect);
    /// Slides every caught catcher to its place: the occupied slots in order, upwards.
    void UpdatePositions();
    /// True when no slot is free.
    bool IsFull() const;

    void Fields(engine::FieldVisitor& visitor) override;
    void StateFields(engine::FieldVisitor& visitor) override;
};

}  // namespace ZirevuVuririz
