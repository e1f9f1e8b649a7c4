#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ToviPlugin {

/// A multicast event whose listener list may be changed from any thread without a lock:
/// each Add and Remove builds a new list and swaps it in with compare-and-swap, and Raise
/// calls the list it read, so a change during a call takes effect from the next Raise.
template <class... Args>
class AtomicListenerList {
public:
    using Listener = std::function<void(Args...)>;
    /// Names an added listener; 0 is none.
    using Id = uint64_t;

    /// Adds a listener and returns its id; an empty function is refused and gives 0.
    Id Add(Listener listener) {
        if (!listener) return 0;
        Id id = nextId.fetch_add(1) + 1;
        Update([&](List& list) { list.push_back(Entry{id, listener}); });
        return id;
    }
    /// Removes a listener; unknown ids change nothing.
    void Remove(Id id) {
        Update([&](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->id == id) {
                    list.erase(it);
                    return;
                }
        });
    }
    bool Empty() const {
        auto current = std::atomic_load(&entries);
        return !current || current->empty();
    }
    /// Calls every listener in the order they were added.
    void Raise(Args... args) const {
        auto current = std::atomic_load(&entries);
        if (!current) return;
        for (const Entry& e : *current) e.listener(args...);
    }

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    using List = std::vector<Entry>;

    template <class Change>
    void Update(Change change) {
        std::shared_ptr<const List> current = std::atomic_load(&entries);
        for (;;) {
            auto next = std::make_shared<List>(current ? *current : List{});
            change(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (std::atomic_compare_exchange_weak(&entries, &current, replacement)) return;
        }
    }

    std::shared_ptr<const List> entries;
    std::atomic<Id> nextId{0};
};

}  // namespace ToviPlugin
