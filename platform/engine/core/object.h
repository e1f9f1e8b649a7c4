#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Engine;

/// Engine instance id of a node or component: unique for the run, never reused.
/// Zero is never a valid id.
using InstanceId = int32_t;

/// Base of every scene object (nodes and components). Each one gets an instance id
/// when it is made and is entered into the process-wide object table, which is what
/// weak references (Ref<T>) consult: once the object is destroyed its id is gone and
/// every reference to it reads as none.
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
    Engine* engine_;
    InstanceId instanceId_;
    bool destroyRequested_ = false;
};

}  // namespace engine
