/*
 * Passes questions about the touched character on to its lock, looked up anew on each call; having
 * no lock counts as unlocked.
 */
#include "world/palette/character_palette_data.h"

namespace Core::Enitites {

bool CharacterPaletteData::IsLocked() const {
    const ICharacterLock* current = lock.Get();
    return current && current->IsLocked();
}

void CharacterPaletteData::ChangeCharacter(ICharacterLock* characterLock) {
    lock = characterLock;
    isDragged = false;
}

void CharacterPaletteData::TryRemoveLock() {
    if (ICharacterLock* current = lock.Get()) current->TryRemoveLock();
}

}  // namespace Core::Enitites
