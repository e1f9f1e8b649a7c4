#pragma once

#include "platform/engine/core/object.h"

namespace engine {

/// Weak reference to a scene object by instance id. Reads as none once the object is
/// destroyed; this is the only way a scene object is kept across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->GetInstanceID() : 0), ptr_(object) {}

    /// The object, or null when none was set or it has been destroyed.
    T* Get() const { return id_ != 0 && Object::Find(id_) != nullptr ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The id this reference was made with, even after the object is gone; 0 when unset.
    InstanceId Id() const { return id_; }
    void Reset() { id_ = 0; ptr_ = nullptr; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    InstanceId id_ = 0;
    T* ptr_ = nullptr;
};

}  // namespace engine
