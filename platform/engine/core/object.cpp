#include "platform/engine/core/object.h"

#include <unordered_map>

namespace engine {

namespace {

// The game runs on one thread, so the table needs no lock.
std::unordered_map<InstanceId, Object*>& Table() {
    static std::unordered_map<InstanceId, Object*> table;
    return table;
}

InstanceId nextId = 1;

}  // namespace

Object::Object(Engine& engine) : engine_(&engine), instanceId_(nextId++) {
    Table().emplace(instanceId_, this);
}

Object::~Object() { Table().erase(instanceId_); }

Object* Object::Find(InstanceId id) {
    auto& table = Table();
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

size_t Object::LiveCount() { return Table().size(); }

}  // namespace engine
