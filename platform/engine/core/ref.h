#pragma once

#include <cstddef>

#include "platform/engine/core/object.h"

namespace engine {

/// Weak reference to a scene object. Reads as none once the object is destroyed; this is
/// the only way a scene object is kept across frames.
///
/// It holds the object's pointer, its slot in the live-object table and its instance id.
/// The slot's stamp is the id of the object living in it; ids are never reused, so while
/// the stamp still equals the reference's id the pointer is good, and once the object is
/// gone no later occupant of the slot can match. Get() is one indexed load and a compare,
/// without a lookup by id.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Object's own id: a game class may hide GetInstanceID with a key of its own.
    Ref(T* object)
        : ptr_(object), id_(object ? object->Object::GetInstanceID() : 0), slot_(object ? object->LiveSlot() : 0) {}

    /// The object, or null when none was set or it has been destroyed.
    T* Get() const { return ptr_ && Object::SlotHolds(slot_, id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The id this reference was made with, even after the object is gone; 0 when unset.
    InstanceId Id() const { return id_; }
    void Reset() { *this = Ref(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* ptr_ = nullptr;
    InstanceId id_ = 0;
    uint32_t slot_ = 0;
};

}  // namespace engine
