#pragma once

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "world/props/i_o_simple.h"

namespace ZirevuVuririz {

/// The jail key. It tilts a quarter turn while carried and hangs upright on its hook; let go
/// over the closed cell door it goes into the lock and opens it. Whenever that door closes
/// again, the key goes back to where it lay at the start.
class IOKeys : public Core::Enitites::IOSimple {
public:
    explicit IOKeys(engine::Node& node);

    /// Its local position at the start.
    engine::Vector3 origPos;
    /// Its parent node at the start.
    engine::Ref<engine::Node> origParent;
    /// Whether the start above has been taken, at the first Init.
    bool startRecorded = false;

    /// Type KEY; handed to floors, chairs, walls, surfaces, hands, key hooks and doors.
    /// Remembers where it starts, at the first Init only. The simple prop's Init is not run.
    void Init() override;
    /// Upright again when a hook takes it.
    bool OnHandleInteractor(Core::Enitites::IEntity* interactor) override;
    /// Puts the key back at its start, upright, shown and in the room again. Whoever held it
    /// (a hand, the lock) is told it is gone first, so that a hand does not go on showing an
    /// arm that holds nothing and refusing every other prop. A finger holding it loses it.
    void BringAtPosition();

protected:
    /// The pick-up, then the quarter turn.
    void OnSelected() override;
};

}  // namespace ZirevuVuririz
