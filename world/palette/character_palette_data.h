#pragma once

#include "platform/engine/core/ref.h"
#include "world/palette/i_character_lock.h"

namespace Core::Enitites {

/// What the palette remembers of the character a finger went down on: its lock, if it has
/// one, and whether the touch has moved since (then it is a scroll, not a tap).
class CharacterPaletteData {
public:
    /// The touched character's lock, or null.
    ICharacterLock* Lock() const { return lock.Get(); }
    /// True when the touched character has a lock that still holds it.
    bool IsLocked() const;

    /// The touch has moved (the strip was scrolled), so it is not a tap.
    bool isDragged = false;

    /// A new touch: remembers `characterLock` (null for none) and clears isDragged.
    void ChangeCharacter(ICharacterLock* characterLock);
    /// Starts the unlock flow of the remembered lock; nothing without one.
    void TryRemoveLock();

private:
    engine::Ref<ICharacterLock> lock;
};

}  // namespace Core::Enitites
