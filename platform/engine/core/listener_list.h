#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Names one listener of a ListenerList, for removing it; 0 is none.
using ListenerId = uint32_t;

/// Typed callbacks that a component raises (a button's click, a toggle's change).
///
/// A listener may add or remove listeners, or destroy the owner, while it is being called:
/// listeners added during a call wait for the next one, removed ones are skipped, and the
/// `alive` check passed to Invoke stops the call as soon as the owner is gone.
template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener, called after those already there. An empty function is refused (0).
    ListenerId Add(Listener listener) {
        if (!listener) return 0;
        const ListenerId id = nextId_++;
        entries_.push_back({id, std::move(listener)});
        return id;
    }

    /// Removes a listener; false when the id is not one of this list's.
    bool Remove(ListenerId id) {
        for (Entry& entry : entries_) {
            if (entry.id != id || id == 0) continue;
            entry.id = 0;
            if (invoking_ == 0) Compact();
            return true;
        }
        return false;
    }

    void Clear() {
        for (Entry& entry : entries_) entry.id = 0;
        if (invoking_ == 0) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (const Entry& entry : entries_) n += entry.id != 0;
        return n;
    }

    /// Calls every listener in the order they were added. `alive()` is asked after each
    /// call; once it says false nothing of this list is touched again.
    template <class Alive>
    void Invoke(Alive&& alive, Args... args) {
        const size_t count = entries_.size();
        ++invoking_;
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].id == 0) continue;
            // A copy, so that the listener may grow the list (moving the entries) under itself.
            Listener listener = entries_[i].listener;
            listener(args...);
            if (!alive()) return;
        }
        if (--invoking_ == 0) Compact();
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener listener;
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& entry) { return entry.id == 0; });
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace engine
