#pragma once

#include "platform/engine/data/json_field_reader.h"

namespace engine {
class Engine;
}

namespace app {

/// Every entity of every loaded scene, active or not, as one JSON value:
///
///     {"frame": 120, "time": 2.0, "entities": [
///       {"scene": "FrontOffice", "path": "Front Office/Shelf/Cup", "class": "IObject",
///        "id": 12, "position": [x, y, z], "parent": "Front Office/Shelf", "active": true,
///        "enabled": true, "fields": {...}, "state": {...}}, ...]}
///
/// "path" is the node path from its scene's root, "parent" the path of the entity that
/// holds it (null for none), "fields" the authored fields and "state" what the class keeps
/// beyond them. References are node paths, with ":<type>" for a component. Entities come
/// in scene order, then tree order, so two dumps of the same run compare equal as text.
engine::DocumentJson DumpState(engine::Engine& engine);

}  // namespace app
