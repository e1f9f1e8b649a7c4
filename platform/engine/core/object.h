#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Engine;
template <class T>
class Ref;

/// Engine instance id of a node or component: unique for the run, never reused.
/// Zero is never a valid id.
using InstanceId = int32_t;

/// Base of every scene object (nodes and components). Each one gets an instance id and a
/// slot in the process-wide live-object table when it is made. The slot is stamped with
/// the id and the stamp is cleared when the object is destroyed; weak references
/// (Ref<T>) compare their id with their slot's stamp, so once the object is gone every
/// reference to it reads as none, even after a new object has taken the slot.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    InstanceId GetInstanceID() const { return instanceId_; }
    Engine& GetEngine() const { return *engine_; }

    /// True once Destroy has been asked for; the object itself goes at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    /// The live object with this id, or null.
    static Object* Find(InstanceId id);
    /// Number of live objects; for leak checks in tests.
    static size_t LiveCount();

protected:
    explicit Object(Engine& engine);

private:
    friend class Engine;
    template <class T>
    friend class Ref;

    uint32_t LiveSlot() const { return slot_; }
    /// True while the object with this id lives in this slot. Only asked for slots that
    /// some object has held, so the table exists and the slot is inside it.
    static bool SlotHolds(uint32_t slot, InstanceId id) { return slotStamps_[slot] == id; }

    // Stamps of the live-object table, by slot: the id of the object in the slot, 0 while
    // the slot is free. Ids are never reused, so a stamp is also the slot's generation.
    // Owned by object.cpp; kept here so that a reference's check is one inline load.
    static inline const InstanceId* slotStamps_ = nullptr;

    Engine* engine_;
    InstanceId instanceId_;
    uint32_t slot_;
    bool destroyRequested_ = false;
};

}  // namespace engine
