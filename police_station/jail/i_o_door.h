#pragma once

#include "platform/engine/core/ref.h"
#include "police_station/jail/i_o_simple_tap.h"

namespace ZirevuVuririz {

class IOInsideJail;

/// The barred door of a cell, with the cell (an IOInsideJail) among its descendants. A tap
/// anywhere on it opens or closes it; the jail key dropped onto the closed door vanishes into
/// the lock and opens it. While the door is open a character can be put into the cell and
/// taken out of it; closing the door locks the one inside and sends the key that last opened
/// it back to where it started.
class IODoor : public IOSimpleTap {
public:
    explicit IODoor(engine::Node& node);

    /// The cell among the door's descendants, found at Init.
    engine::Ref<IOInsideJail> jailer;
    /// True while the door is open.
    bool switching = false;

    /// The tap object's Init (closed), then type DOOR, KEY among its receivers, and the cell
    /// closed off: neither droppable onto nor touchable.
    void Init() override;
    /// Refused while the door is open or already holds a key. A key is kept, hidden inside
    /// the lock, and opens the door. Anything else is taken and left where it is.
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override;
    /// Switches the door wherever the tap falls; always uses the tap.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// The switch: opening lets characters into and out of the cell; closing locks in the
    /// one inside and brings the last key home.
    void OnTap();
    /// True while a direct child node (the key in the lock) carries an IOKeys.
    bool IsOccupied() const;

    /// The last key dropped onto the door.
    Core::Enitites::IObject* Interactee() const { return interactee.Get(); }

protected:
    engine::Ref<Core::Enitites::IObject> interactee;
};

}  // namespace ZirevuVuririz
