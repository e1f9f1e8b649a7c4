#include "platform/engine/core/object.h"

#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// The game runs on one thread, so the table needs no lock.
struct LiveTable {
    /// Stamp of each slot: the id of the object in it, 0 while free.
    std::vector<InstanceId> stamps;
    /// Free slots, taken last freed first.
    std::vector<uint32_t> freeSlots;
    /// Live objects by id, for Find (deferred destruction and documents look objects up by
    /// id); references never consult it.
    std::unordered_map<InstanceId, Object*> byId;
};

LiveTable& Table() {
    static LiveTable table;
    return table;
}

InstanceId nextId = 1;

}  // namespace

Object::Object(Engine& engine) : engine_(&engine), instanceId_(nextId++) {
    LiveTable& table = Table();
    if (!table.freeSlots.empty()) {
        slot_ = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(table.stamps.size());
        table.stamps.push_back(0);
        slotStamps_ = table.stamps.data();
    }
    table.stamps[slot_] = instanceId_;
    table.byId.emplace(instanceId_, this);
}

Object::~Object() {
    LiveTable& table = Table();
    table.stamps[slot_] = 0;
    table.freeSlots.push_back(slot_);
    table.byId.erase(instanceId_);
}

Object* Object::Find(InstanceId id) {
    auto& byId = Table().byId;
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

size_t Object::LiveCount() { return Table().byId.size(); }

}  // namespace engine
