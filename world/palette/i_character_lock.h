#pragma once

#include "platform/engine/core/component.h"

namespace Core::Enitites {

/// What the character palette needs of a character's lock: whether it still holds the
/// character in the strip, and the way to start unlocking it. The lock itself lives with
/// the characters (characters/character_lock.h), a layer above the palette.
class ICharacterLock : public engine::Component {
public:
    /// True while the character may not be pulled out of the palette.
    virtual bool IsLocked() const = 0;
    /// Starts the flow that unlocks the character.
    virtual void TryRemoveLock() = 0;

protected:
    explicit ICharacterLock(engine::Node& node) : engine::Component(node) {}
};

}  // namespace Core::Enitites
