#pragma once

#include "world/palette/i_character_lock.h"

namespace Core::Enitites::Character {

/// The lock of a character in the palette, on the character's root node next to its
/// IOCharacter. While `locked`, the palette scrolls under a finger on the character instead
/// of letting it out, and a tap on it asks the lock to open.
///
/// Opening it takes the parental gate and a rewarded advert, which this component does not
/// reach yet: for now TryRemoveLock only reports that the unlock flow is missing, and the
/// character stays locked.
class CharacterLock : public ICharacterLock {
public:
    explicit CharacterLock(engine::Node& node);

    /// The character may not leave the palette ("locked").
    bool locked = true;

    bool IsLocked() const override { return locked; }
    void TryRemoveLock() override;
    /// Times TryRemoveLock was asked, for state dumps and tests.
    int UnlockRequests() const { return unlockRequests; }

    void Fields(engine::FieldVisitor& visitor) override;

private:
    int unlockRequests = 0;
};

}  // namespace Core::Enitites::Character
