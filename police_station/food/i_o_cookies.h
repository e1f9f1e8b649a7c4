#pragma once

#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "world/props/i_o_eatable.h"

namespace Core::Systems {
class InteractiveSystem;
}

namespace ZirevuVuririz {

/// A snack: a cookie, and through its variants any food, fruit or medicine. Eaten by a
/// mouth or thrown into a dustbin, it hides and comes back after REGENERATE_SECONDS of its
/// room's awake time under the node it lay on at start, at its starting place, where it
/// settles again (a shelf takes it back), so the station never runs out of food. A snack
/// made at run time (`isCreated`) is destroyed instead.
class IOCookies : public Core::Enitites::IOEatable {
public:
    static constexpr const char* TRASH_LOG = "OnTrash Foodd ";
    static constexpr const char* STATIC_LOG = "static called ";
    /// World y far below the view where ResetPosition parks a snack.
    static constexpr float PARKED_Y = -25.0f;
    static constexpr float PARKED_Z = 10.0f;
    static constexpr float RESET_SECONDS = 5.0f;
    static constexpr float REGENERATE_SECONDS = 2.0f;

    explicit IOCookies(engine::Node& node);

    // --- scene data -------------------------------------------------------------------------
    /// Not used by the snack ("isSliceable").
    bool isSliceable = false;
    /// Destroyed, not brought back, when eaten or binned ("isCreated").
    bool isCreated = false;
    /// Not used by the snack ("slicedPrefabName").
    std::string slicedPrefabName;

    // --- where it lay at start ----------------------------------------------------------------
    engine::Ref<engine::Node> origParent;
    engine::Vector3 origPos;
    engine::Vector3 initPos;

    /// Type COOKIES; it may go to floors, chairs, walls, hands, mouths, plates, dustbins and
    /// short and mid surfaces. Records where it lies.
    void Init() override;
    /// Parks the snack far below the view for RESET_SECONDS, then drops it again from its
    /// starting world position onto whatever lies there. Nothing in the station starts it.
    engine::Task ResetPosition() override;
    /// Destroys a snack made at run time; brings any other back after the regeneration
    /// delay. Always agrees.
    bool OnTrashed() override;
    /// Eaten: as thrown away.
    void OnConsume() override;
    /// Shows the hidden snack again at its starting place in `room` (the one it was eaten
    /// in) and lets it settle there.
    void ComeBack(Core::Systems::InteractiveSystem& room);
    /// Makes the snack static or movable, with a line in the log.
    void SetStatic(bool status);

    void Fields(engine::FieldVisitor& visitor) override;
};

/// Food other than a cookie: a sandwich, a burger, a donut.
class IOFood : public IOCookies {
public:
    using IOCookies::IOCookies;
    void Init() override;
};

/// A fruit that can be eaten; bowls take any number of them.
class IOFruits : public IOCookies {
public:
    using IOCookies::IOCookies;
    void Init() override;
};

/// Medicine a character can take: pills, a bandage, the medicine bottle.
class IOMedical_Eatable : public IOCookies {
public:
    using IOCookies::IOCookies;
    void Init() override;
};

}  // namespace ZirevuVuririz
