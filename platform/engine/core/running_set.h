#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

/// Key of a kind of running set: one per class that declares one (RunningSetKey<T>).
using RunningSetKey = int32_t;
inline constexpr RunningSetKey NO_RUNNING_SET = -1;

namespace detail {
RunningSetKey NextRunningSetKey();
}  // namespace detail

/// The key of the running set of T, the same in every library of the program.
template <class T>
RunningSetKey RunningSetKeyOf() {
    static const RunningSetKey key = detail::NextRunningSetKey();
    return key;
}

/// Told as components join and leave a running set. A system that keeps its own index of
/// the members (Physics2D's collider tree) observes the set instead of being told by each
/// component.
class RunningSetObserver {
public:
    virtual void OnJoin(Component& component) = 0;
    virtual void OnLeave(Component& component) = 0;

protected:
    ~RunningSetObserver() = default;
};

/// The components of one kind that are running: a component joins when it becomes enabled
/// and active in the hierarchy and leaves when it stops being so or is destroyed. The engine
/// drives membership from the same place it drives the per-frame lists, so a class only says
/// which set it belongs to (Component::RunningSet) and never registers itself.
///
/// Members are kept in the order they joined. Leaving leaves a hole, closed at the end of the
/// frame keeping the order, so that leaving is constant time and a walk over Members() may run
/// while members leave: skip the nulls.
class RunningSetBase {
public:
    /// Members in joining order, with null holes for those that left this frame.
    const std::vector<Component*>& Members() const { return items_; }
    /// Members that are still running.
    size_t Count() const { return items_.size() - holes_; }

    /// Observers are told after the member has joined and after it has left; one observer
    /// is told once per change.
    void AddObserver(RunningSetObserver* observer);
    void RemoveObserver(RunningSetObserver* observer);

private:
    friend class Component;
    friend class EngineCore;

    void Join(Component* component);
    void Leave(Component* component);
    /// Leave without telling the observers.
    void Forget(Component* component);
    void Compact();

    std::vector<Component*> items_;
    size_t holes_ = 0;
    std::vector<RunningSetObserver*> observers_;
};

/// A running set read as T: T is the class whose JoinsRunningSet() names the set.
/// A light view over the engine's set; EngineCore::Running<T>() makes one.
template <class T>
class RunningSet {
public:
    explicit RunningSet(RunningSetBase& set) : set_(set) {}

    const std::vector<Component*>& Members() const { return set_.Members(); }
    size_t Count() const { return set_.Count(); }
    void AddObserver(RunningSetObserver* observer) { set_.AddObserver(observer); }
    void RemoveObserver(RunningSetObserver* observer) { set_.RemoveObserver(observer); }

    /// Appends the running members to `out` (not cleared), in joining order.
    void AppendTo(std::vector<T*>& out) const {
        for (Component* c : set_.Members())
            if (c) out.push_back(static_cast<T*>(c));
    }

private:
    RunningSetBase& set_;
};

}  // namespace engine
