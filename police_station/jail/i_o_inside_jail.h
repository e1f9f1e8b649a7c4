#pragma once

#include "platform/engine/core/ref.h"
#include "world/chairs/i_o_chair.h"

namespace Core::Enitites::Character {
class IEHand;
class IEHead;
class IEMouth;
}  // namespace Core::Enitites::Character

namespace Core::Enitites {
class IEGroundSurface;
}

namespace ZirevuVuririz {

class IODoor;

/// The inside of a cell: a seat for one character. A character put in sits down and lets go
/// of what it holds and wears on its head; while it is inside, its hands and head take
/// nothing, but its mouth still eats and drinks. The door above it decides when the cell can
/// be reached and when the one inside is locked in (see IODoor).
class IOInsideJail : public Core::Enitites::IOChair {
public:
    explicit IOInsideJail(engine::Node& node);

    /// The door among the cell's ancestors, found at Init.
    engine::Ref<IODoor> isDoorClose;
    /// The character inside.
    engine::Ref<Core::Enitites::IObject> interactee1;
    /// The jailed character's first and second hands, its mouth and its head.
    engine::Ref<Core::Enitites::Character::IEHand> handL;
    engine::Ref<Core::Enitites::Character::IEHand> handR;
    engine::Ref<Core::Enitites::Character::IEMouth> mouth;
    engine::Ref<Core::Enitites::Character::IEHead> head;

    /// The chair's Init, for characters only.
    void Init() override;
    /// Seats a character on an empty cell as a chair does; false for anything else.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;
    /// Takes the hands and the head of the character put in out of play, dropping what they
    /// hold, and remembers its mouth.
    void OnChildAttached(Core::Enitites::IEntity* child) override;
    /// Gives the hands and the head back to the character taken out.
    void OnChildRemoved(Core::Enitites::IEntity* child) override;

    /// Lets the character inside be touched (true) or locks it (false).
    void SwitchOnOff(bool flag);
    /// Lets things be dropped into the cell (true) or not: its main collider.
    void SwitchOnOffTouchCollider(bool flag);
    /// Turns the inside character's hands, mouth and head on or off together.
    void SetChildStatic(bool status);
    /// True while a direct child node carries an object; forgets the character otherwise.
    bool IsOccupied();
    /// The floor of the cell ("Cell Floor"), where what the jailed monster drops lies.
    Core::Enitites::IEGroundSurface* CellFloor() const;

    void StateFields(engine::FieldVisitor& visitor) override;
};

}  // namespace ZirevuVuririz
