#pragma once

#include <string>

#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "world/palette/i_character_lock.h"

namespace engine {
class Node;
}

namespace Core::Enitites::Character {

/// The lock of a character in the palette, on the character's root node next to its
/// IOCharacter. While it is there, the palette scrolls under a finger on the character
/// instead of letting it out, and a tap on it asks the lock to open.
///
/// The stored int under the character's node name says whether it is locked: 1 (or no
/// value) is locked. A locked character wears a padlock badge. Opening it takes the
/// parental gate with a question on two numbers from 3 to 7 and then a rewarded advert run
/// to its reward; the unlock is stored and saved at once, so it holds on later launches.
/// An advert that cannot be had shows the error pop-up for 2.5 seconds; one closed early
/// changes nothing.
class CharacterLock : public ICharacterLock {
public:
    static constexpr float BADGE_HEIGHT = 1.103f;
    static constexpr int32_t BADGE_SORTING_ORDER = 24;
    static constexpr const char* BADGE_NODE_NAME = "Padlock";
    static constexpr float ERROR_SECONDS = 2.5f;
    /// The gate's two numbers are drawn from [GATE_MIN, GATE_MAX].
    static constexpr int GATE_MIN = 3;
    static constexpr int GATE_MAX = 7;
    static constexpr int32_t LOCKED = 1;

    explicit CharacterLock(engine::Node& node);

    /// Picture of the padlock badge ("lockSprite").
    std::string lockSprite = "Sprites/UI/Padlock";
    /// Template of the pop-up shown when no advert can be played ("errorUI").
    std::string errorUI = "UI/Lock Error";

    bool IsLocked() const override { return !unlocked; }
    /// Opens the parental gate; when it is answered, shows the rewarded advert. A tap
    /// while the gate or the advert of an earlier tap is still open changes nothing.
    void TryRemoveLock() override;
    /// Puts a copy of `errorUI` up, and takes it down after ERROR_SECONDS.
    engine::Task ShowErrorPopUp();

    /// The badge node, while the character is locked.
    engine::Node* Badge() const { return badge.Get(); }
    /// Waiting for the gate or the advert of a tap.
    bool Waiting() const { return waiting; }
    /// Times TryRemoveLock was asked, for state dumps and tests.
    int UnlockRequests() const { return unlockRequests; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// Unlocked: the component goes. Locked: the badge goes up.
    void Start() override;
    /// A flow cut short with the node (its task stopped) does not leave the lock waiting.
    void OnDisable() override { waiting = false; }
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    void OnGateAnswered(bool passed);
    void OnAdvertDone(bool shown, bool errorToPlay);
    void Unlock();

    engine::Ref<engine::Node> badge;
    bool unlocked = false;
    bool waiting = false;
    int unlockRequests = 0;
};

}  // namespace Core::Enitites::Character
