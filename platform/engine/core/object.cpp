#include "platform/engine/core/object.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

namespace {

constexpr uint32_t NO_SLOT = UINT32_MAX;

// The game runs on one thread, so the table needs no lock.
struct LiveTable {
    /// Stamp of each slot: the id of the object in it, 0 while free.
    std::vector<InstanceId> stamps;
    /// The object in each slot, null while free.
    std::vector<Object*> objects;
    /// Free slots, taken last freed first.
    std::vector<uint32_t> freeSlots;

    // The slot of each live id, for Find, in pages of consecutive ids. Ids are handed out in
    // order and never reused, so the live ones crowd into few pages; a page whose ids have
    // all been handed out and have all died is freed.
    static constexpr uint32_t PAGE_BITS = 10;
    static constexpr uint32_t PAGE_SIZE = 1u << PAGE_BITS;
    struct Page {
        uint32_t slots[PAGE_SIZE];
        uint32_t live = 0;
    };
    std::vector<std::unique_ptr<Page>> pages;
    size_t liveCount = 0;
};

LiveTable& Table() {
    static LiveTable table;
    return table;
}

InstanceId nextId = 1;

size_t PageOf(InstanceId id) { return static_cast<uint32_t>(id) >> LiveTable::PAGE_BITS; }
uint32_t IndexInPage(InstanceId id) { return static_cast<uint32_t>(id) & (LiveTable::PAGE_SIZE - 1); }

// True once every id of the page has been handed out.
bool PageFilled(size_t page) { return PageOf(nextId) > page; }

}  // namespace

Object::Object(Engine& engine) : engine_(&engine), instanceId_(nextId++) {
    LiveTable& table = Table();
    if (!table.freeSlots.empty()) {
        slot_ = table.freeSlots.back();
        table.freeSlots.pop_back();
        table.objects[slot_] = this;
    } else {
        slot_ = static_cast<uint32_t>(table.stamps.size());
        table.stamps.push_back(0);
        table.objects.push_back(this);
        slotStamps_ = table.stamps.data();
    }
    table.stamps[slot_] = instanceId_;

    const size_t page = PageOf(instanceId_);
    if (page >= table.pages.size()) table.pages.resize(page + 1);
    std::unique_ptr<LiveTable::Page>& entry = table.pages[page];
    if (!entry) {
        entry = std::make_unique<LiveTable::Page>();
        std::fill(std::begin(entry->slots), std::end(entry->slots), NO_SLOT);
    }
    entry->slots[IndexInPage(instanceId_)] = slot_;
    ++entry->live;
    ++table.liveCount;
    // The page before this id's may have emptied while it was still being handed out.
    if (IndexInPage(instanceId_) == 0 && page > 0 && table.pages[page - 1] && table.pages[page - 1]->live == 0)
        table.pages[page - 1].reset();
}

Object::~Object() {
    LiveTable& table = Table();
    table.stamps[slot_] = 0;
    table.objects[slot_] = nullptr;
    table.freeSlots.push_back(slot_);

    const size_t page = PageOf(instanceId_);
    std::unique_ptr<LiveTable::Page>& entry = table.pages[page];
    entry->slots[IndexInPage(instanceId_)] = NO_SLOT;
    if (--entry->live == 0 && PageFilled(page)) entry.reset();
    --table.liveCount;
}

Object* Object::Find(InstanceId id) {
    if (id <= 0) return nullptr;
    const LiveTable& table = Table();
    const size_t page = PageOf(id);
    if (page >= table.pages.size() || !table.pages[page]) return nullptr;
    const uint32_t slot = table.pages[page]->slots[IndexInPage(id)];
    return slot == NO_SLOT ? nullptr : table.objects[slot];
}

size_t Object::LiveCount() { return Table().liveCount; }

}  // namespace engine
