#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "game_flow/kept_world/kept_world_file.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace Core::Enitites {
class IEntity;
class IEPalette;
class IObject;
}  // namespace Core::Enitites

namespace Core::Systems {
class InteractiveSystem;
}

namespace GameFlow {

/// The play screen's memory of where things are: it names every entity by the node path it
/// had when the screen was loaded (the path stays the object's name however far it is carried
/// later), captures where each draggable object is and what holds it, and puts a captured
/// world back into a freshly loaded screen through the calls a drop uses.
///
/// What is kept: each movable object's room (or the palette), world position and holder;
/// the liquid in glasses and bottles; the look of lamps, blinds and two-state doors (so a
/// locked cell stays locked with its prisoner); each room's scroll. What is not: a finger's
/// hold (the object is let go where it is and lands as a drop would put it), the palette's
/// scroll and whether it is shown, what was eaten or thrown away (it is back where it was
/// authored), and the strip's order of the characters in it.
class KeptWorld {
public:
    using Rooms = std::vector<Core::Systems::InteractiveSystem*>;

    explicit KeptWorld(engine::Engine& engine) : engine(engine) {}

    // --- names ------------------------------------------------------------------------
    /// Names every entity below `root`, inactive ones included, by its path from the scene
    /// root. Called before anything has moved.
    void Index(engine::Node& root);
    /// Names every entity below `below` by `prefix` + "/" + its path from `below`: for the
    /// palette's copies, which are made only once the palette has moved under a camera.
    void Index(engine::Node& below, const std::string& prefix);
    /// The entity of that load-time path; null when there is none or two had it.
    Core::Enitites::IEntity* Find(const std::string& path) const;
    /// The load-time path of `entity`; empty for an entity made later or of a shared path.
    std::string PathOf(Core::Enitites::IEntity& entity) const;
    size_t Count() const { return byPath.size(); }

    // --- capture and restore -----------------------------------------------------------
    /// Where everything is now.
    KeptWorldData Capture(const Rooms& rooms, Core::Enitites::IEPalette* palette,
                          Core::Systems::InteractiveSystem* current) const;
    /// Puts the characters the palette held back into it, and takes out those that were
    /// out, before any room is restored. Names, with one Warning each, the objects kept in
    /// a room that `rooms` does not have; they stay as authored.
    void RestorePalette(const KeptWorldData& data, const Rooms& rooms, Core::Enitites::IEPalette* palette) const;
    /// Puts every object kept in `room` into its place and gives the room's switches their
    /// looks. The room must be the current one and have started (its authored props have
    /// come to rest), so that its entities take drops.
    void RestoreRoom(const KeptWorldData& data, Core::Systems::InteractiveSystem& room,
                     Core::Enitites::IEPalette* palette) const;
    /// Scrolls each room's camera where it was left; it moves there at the room's next
    /// frame. Rooms the play screen no longer has are left out without a word.
    void RestoreCameras(const KeptWorldData& data, const Rooms& rooms) const;
    /// True when `data` keeps anything in `room`.
    static bool Keeps(const KeptWorldData& data, const std::string& room);

private:
    void Note(Core::Enitites::IEntity& entity, std::string path);
    void RestoreObject(const KeptObject& kept, Core::Systems::InteractiveSystem& room,
                       Core::Enitites::IEPalette* palette) const;
    void RestoreSwitch(const KeptSwitch& kept) const;
    void Warn(const std::string& path, const std::string& what) const;

    engine::Engine& engine;
    std::map<std::string, engine::Ref<Core::Enitites::IEntity>> byPath;
    std::unordered_map<int32_t, std::string> pathById;
    std::set<std::string> shared;
};

}  // namespace GameFlow
