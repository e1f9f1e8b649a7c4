/*
 * Takes a snapshot of the entities as JSON. DumpState walks scenes, their roots and the entities
 * below each root, and DumpEntity builds one object per entity. The entity itself lists its fields
 * to a JsonFieldWriter, which is given Reference to express links to other objects. The values are
 * those at the moment of the call, so callers dump after the last frame.
 */
#include "app/state_dump.h"

#include <vector>

#include "framework/entities/i_entity.h"
#include "platform/engine/engine.h"
#include "platform/engine/data/json_field_writer.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"

namespace app {

namespace {

std::string PathOf(const engine::Node& node) { return node.PathFrom(nullptr); }

// Names a component as "Front Office/Shelf/Cup:IObject" and a node by its path alone. Other
// objects have no place in the tree and are given by instance id.
engine::DocumentJson Reference(engine::Object& target) {
    if (auto* component = dynamic_cast<engine::Component*>(&target)) {
        return PathOf(*component->GetNode()) + ":" + component->TypeName();
    }
    if (auto* node = dynamic_cast<engine::Node*>(&target)) return PathOf(*node);
    return target.GetInstanceID();
}

engine::DocumentJson DumpEntity(const engine::Scene& scene, Core::Enitites::IEntity& entity) {
    engine::Node& node = *entity.GetNode();
    engine::DocumentJson fields = engine::DocumentJson::object();
    // Authored fields and state go through separate writers into separate objects, so a name used
    // in both does not overwrite itself.
    engine::JsonFieldWriter fieldWriter(fields, Reference);
    entity.Fields(fieldWriter);
    engine::DocumentJson state = engine::DocumentJson::object();
    engine::JsonFieldWriter stateWriter(state, Reference);
    entity.StateFields(stateWriter);

    engine::DocumentJson out = engine::DocumentJson::object();
    out["scene"] = scene.Name();
    out["path"] = PathOf(node);
    out["class"] = entity.TypeName();
    out["id"] = entity.id;
    out["position"] = engine::JsonFieldWriter::Array(node.Position());
    // The parent is the entity's holder, not its node's parent. Wrapping the path in DocumentJson
    // gives both arms a common type, with nullptr becoming JSON null.
    out["parent"] = entity.Parent() ? engine::DocumentJson(PathOf(*entity.Parent()->GetNode())) : nullptr;
    out["active"] = node.ActiveInHierarchy();
    out["enabled"] = entity.Enabled();
    // Moved only now, after the writers have finished with them.
    out["fields"] = std::move(fields);
    out["state"] = std::move(state);
    return out;
}

}  // namespace

engine::DocumentJson DumpState(engine::Engine& engine) {
    engine::DocumentJson entities = engine::DocumentJson::array();
    std::vector<Core::Enitites::IEntity*> found;
    for (size_t s = 0; s < engine.SceneCount(); ++s) {
        const engine::Scene& scene = engine.SceneAt(s);
        for (size_t r = 0; r < scene.RootCount(); ++r) {
            // The vector is reused, so it is emptied to keep one root's entities from being
            // written again with the next root's.
            found.clear();
            scene.Root(r)->GetComponentsInChildren(found, true);
            for (Core::Enitites::IEntity* entity : found) entities.push_back(DumpEntity(scene, *entity));
        }
    }
    engine::DocumentJson out = engine::DocumentJson::object();
    out["frame"] = engine.Time().frameCount;
    out["time"] = engine.Time().time;
    out["entities"] = std::move(entities);
    return out;
}

}  // namespace app
