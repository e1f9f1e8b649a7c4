#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/core/ref.h"

namespace engine {
class BoxCollider;
class Engine;
class Node;
}  // namespace engine

namespace Core::Systems {
class InteractiveSystem;
}
namespace Core::Enitites {
class IEntity;
class IObject;
}  // namespace Core::Enitites

namespace soak {

/// The first rule a frame broke: what broke it (a node path, or "log" / "collider tree")
/// and which rule, in words.
struct Violation {
    std::string subject;
    std::string rule;
};

/// The node's path from its scene root, names joined by "/".
std::string NodePath(const engine::Node* node);

/// What must hold after every frame of the play screen, read from the game's own state:
///
/// - every draggable object of an active room is held by one pointer that is down, or sits
///   on one live holder of its room (a hand, a head, eyes, a chair, a surface, the dustbin,
///   the palette), or is in a running motion, or rests inside its room's box on a floor;
/// - a hand and a chair hold one object at most (a head and eyes take any number, by
///   design), and a hand's memory of what it holds agrees with where that object is;
/// - each active room's tables hold exactly its live, active entities;
/// - the collider index finds every running collider where its node puts it, and only
///   running ones;
/// - a sleeping room holds nothing in its tables, and nothing of it is held or stands
///   outside its box (checked when it goes to sleep and every SLEEPING_CHECK_FRAMES);
/// - nothing was logged at Error level.
///
/// The checks only read: they never make a collider, start a task or move a node, so that a
/// run with them plays exactly as the program plays the same input.
class Checks {
public:
    /// A motion that runs this many frames without ending is reported.
    static constexpr int MAX_MOTION_FRAMES = 900;
    /// How often the sleeping rooms are looked at again besides when they fall asleep.
    static constexpr int SLEEPING_CHECK_FRAMES = 600;
    /// Slack on the room's box and on a floor band, in world units.
    static constexpr float TOLERANCE = 0.05f;

    /// Starts listening to the engine's log; the play screen must be loaded.
    explicit Checks(engine::Engine& engine);
    ~Checks();
    Checks(const Checks&) = delete;
    Checks& operator=(const Checks&) = delete;

    /// Runs every check on the state the last frame left; `pointerDown` tells whether a
    /// pointer id is down on the glass now.
    std::optional<Violation> Run(const std::function<bool(int32_t)>& pointerDown);

    /// Holds seen so far: an object taken by a pointer that did not hold it the frame before.
    long long Holds() const { return holds; }

    /// How many of the log's last lines, of every level, are kept for a violation's report.
    static constexpr size_t RECENT_LOG_LINES = 4000;
    /// Of the last RECENT_LOG_LINES lines of the log, oldest first, those about the node
    /// named `name` (the last part of a violation's subject) or naming it in brackets, with
    /// the frame each came in.
    std::vector<std::string> RecentLogAbout(const std::string& name) const;

private:
    std::optional<Violation> CheckLog();
    std::optional<Violation> CheckTables(Core::Systems::InteractiveSystem& room);
    std::optional<Violation> CheckObjects(Core::Systems::InteractiveSystem& room,
                                          const std::function<bool(int32_t)>& pointerDown);
    std::optional<Violation> CheckAtRest(Core::Systems::InteractiveSystem& room, Core::Enitites::IObject& object);
    std::optional<Violation> CheckSeated(Core::Enitites::IObject& object, Core::Enitites::IEntity& holder);
    std::optional<Violation> CheckHolders(Core::Systems::InteractiveSystem& room);
    std::optional<Violation> CheckColliderTree();
    std::optional<Violation> CheckSleeping(Core::Systems::InteractiveSystem& room);

    engine::Engine& engine;
    engine::Log::SinkId sink = 0;
    std::optional<std::string> firstError;
    /// The last lines of the log as a ring; `recentNext` is the oldest once it is full.
    struct RecentLine {
        long long frame = 0;
        std::string contextName;
        std::string text;
    };
    std::vector<RecentLine> recent;
    size_t recentNext = 0;
    std::vector<engine::Ref<Core::Systems::InteractiveSystem>> rooms;
    /// The palette's node holding the copies, which belong to no room.
    engine::Ref<engine::Node> paletteContents;
    /// Frames each object's motion has run, by the object's component instance id.
    std::map<int32_t, int> motionFrames;
    std::map<int32_t, int> motionFramesNext;
    /// The pointer holding each held object at the last frame, by object instance id.
    std::map<int32_t, int32_t> holders;
    std::map<int32_t, int32_t> holdersNext;
    long long holds = 0;
    /// Whether each room of `rooms` was active at the last frame.
    std::vector<bool> wasActive;
    long long frames = 0;
    std::vector<Core::Enitites::IObject*> sleepers;
    // Scratch, kept between frames.
    std::vector<Core::Enitites::IEntity*> entities;
    std::vector<engine::BoxCollider*> hits;
    std::map<int32_t, const Core::Enitites::IObject*> heldBy;
    std::map<const Core::Enitites::IEntity*, std::vector<const Core::Enitites::IObject*>> held;
};

}  // namespace soak
