#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/data/json_field_reader.h"

namespace engine {
class Engine;
}

namespace GameFlow {

/// The entity an object rests in or on, by its node path from the scene root as the play
/// screen was loaded, and its class ("IEHand", "IOChair", "IEGroundSurface", ...).
struct KeptHolder {
    std::string path;
    std::string kind;
};

/// One draggable object of the play screen as it was left.
struct KeptObject {
    /// Node path from the scene root as the play screen was loaded: the object's identity.
    std::string path;
    /// The room node's name; empty while the object stands in the character palette.
    std::string room;
    bool inPalette = false;
    /// World position.
    engine::Vector3 position;
    /// What holds it; none for an object standing on a floor.
    std::optional<KeptHolder> holder;
    /// True when nothing kept can say where it rests (a finger held it, or its holder is
    /// not part of the loaded play screen): it is let go where it stood and lands as a drop.
    bool drop = false;
    /// The colour in a glass or bottle; none for an object without liquid.
    std::optional<engine::Color> liquid;
};

/// A fixed thing of several looks: a two-state door or cupboard ("open") or a lamp or blind
/// that cycles ("step").
struct KeptSwitch {
    std::string path;
    std::string room;
    std::optional<bool> open;
    std::optional<int> step;
};

/// Everything the play screen keeps between launches.
struct KeptWorldData {
    /// The game's version that wrote the file; for the reader's information only.
    std::string game;
    /// The current room's node name.
    std::string currentRoom;
    std::vector<KeptObject> objects;
    std::vector<KeptSwitch> switches;
    /// Each room's camera x, by the room node's name: the rooms stay scrolled as left.
    std::vector<std::pair<std::string, float>> cameras;
};

/// The kept world on disk: "<persistent folder>/world.json", written as the preference store
/// is (a whole new file renamed over the old one), so that a save cut short leaves the last
/// whole file.
///
///     {"format": 1, "game": "1.0", "currentRoom": "Jail",
///      "objects": [{"path": "Front Office/Props/Cup", "room": "Front Office",
///                   "position": [x, y, z], "holder": {"path": "...", "kind": "IEHand"}}, ...],
///      "switches": [{"path": "Jail/Jail Cell/Jail Door", "room": "Jail", "open": false}],
///      "cameras": {"Front Office": 4.5, "Jail": 0}}
///
/// A file of another format or one that cannot be understood is renamed to
/// "world.json.broken-<UTC time>" (never deleted) with one Warning line, and the authored
/// rooms load.
namespace KeptWorldFile {

constexpr int FORMAT = 1;
constexpr const char* FILE_NAME = "world.json";

/// The file in the engine's persistent folder; empty when the run keeps no files.
std::filesystem::path PathOf(engine::Engine& engine);

/// The file's text for `data`.
std::string Encode(const KeptWorldData& data);
/// Reads `text`; on failure, none and `problem` names the place (a JSON pointer) and what is
/// wrong with it.
std::optional<KeptWorldData> Decode(const std::string& text, std::string& problem);

/// Writes `data` to the file; false with a Warning line when it cannot be written (the old
/// file is then untouched) or when the run keeps no files (silently).
bool Save(engine::Engine& engine, const KeptWorldData& data);
/// The kept world, or none: no file, no persistent folder, or a file set aside.
std::optional<KeptWorldData> Load(engine::Engine& engine);
/// Removes the file; true when there is none afterwards.
bool Remove(engine::Engine& engine);

}  // namespace KeptWorldFile

}  // namespace GameFlow
