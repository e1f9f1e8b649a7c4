#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/entities/i_entity.h"
#include "framework/entities/i_floor.h"
#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/headless/headless_backend.h"

namespace framework_testing {

/// An entity that counts what the room does to it.
class ProbeEntity : public Core::Enitites::IEntity {
public:
    explicit ProbeEntity(engine::Node& node, int32_t kind = 42) : IEntity(node), kind(kind) {}
    int32_t kind;
    int inits = 0, registered = 0, unregistered = 0;
    std::vector<std::string> children;

    void Init() override {
        ++inits;
        id = kind;
    }
    void OnRegistered() override { ++registered; }
    void OnUnRegistered() override { ++unregistered; }
    void OnChildAttached(IEntity* child) override {
        IEntity::OnChildAttached(child);
        children.push_back("+" + child->GetNode()->Name());
    }
    void OnChildRemoved(IEntity* child) override {
        IEntity::OnChildRemoved(child);
        children.push_back("-" + child->GetNode()->Name());
    }
    using IEntity::PlaySound;
};

/// A floor with the usual depth rule: z = startZ + depth * (bottom - Bottom) / height.
class ProbeFloor : public Core::Enitites::IEntity, public Core::Enitites::IFloor {
public:
    explicit ProbeFloor(engine::Node& node) : IEntity(node) {}
    float depth = 10.0f;
    int inits = 0;
    void Init() override {
        ++inits;
        id = 3;
    }
    float GetZOrder(float bottom) override {
        float startZ = GetNode()->Position().z - depth;
        return startZ + depth * (bottom - Bottom()) / Height();
    }
};

/// A draggable object that writes each release into a shared journal.
class ProbeObject : public Core::Enitites::IObject {
public:
    ProbeObject(engine::Node& node, std::vector<std::string>* journal) : IObject(node), journal(journal) {}
    std::vector<std::string>* journal;
    int inits = 0, updates = 0;
    void Init() override {
        ++inits;
        id = 8;
    }
    void IUpdate() override { ++updates; }
    void OnReleased() override {
        if (journal) journal->push_back(GetNode()->Name());
    }
};

/// A room built in code, as a scene document would build it: the room node with its box
/// and InteractiveSystem, a camera, a main floor; entities are added before it goes live.
class RoomFixture {
public:
    std::vector<std::string> journal;  // outlives the engine
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 0.02f};
    engine::MemoryLogSink log{engine.GetLog()};
    std::unique_ptr<engine::Node> detached;
    engine::Node* roomNode = nullptr;
    Core::Systems::InteractiveSystem* room = nullptr;
    ProbeFloor* floor = nullptr;
    engine::Camera* camera = nullptr;

    RoomFixture() {
        detached = engine.CreateDetachedNode("Front Office");
        roomNode = detached.get();
        roomNode->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
        engine::Node* camNode = engine.CreateNode("Main Camera", roomNode);
        camNode->SetLocalPosition({0, 0, -50});
        camera = camNode->AddComponent<engine::Camera>();
        engine::Node* floorNode = engine.CreateNode("Floor", roomNode);
        floorNode->SetLocalPosition({0, -3, 0});
        floorNode->AddComponent<engine::BoxCollider>()->SetSize({40, 4});
        floor = floorNode->AddComponent<ProbeFloor>();
        room = roomNode->AddComponent<Core::Systems::InteractiveSystem>();
        room->mainGround = floor;
    }

    engine::Node* AddNode(const std::string& name, engine::Vector3 position, engine::Node* parent = nullptr) {
        engine::Node* node = engine.CreateNode(name, parent ? parent : roomNode);
        node->SetLocalPosition(position);
        node->AddComponent<engine::BoxCollider>();
        return node;
    }
    template <class T, class... Args>
    T* Add(const std::string& name, engine::Vector3 position, Args&&... args) {
        return AddNode(name, position)->AddComponent<T>(std::forward<Args>(args)...);
    }

    /// Puts the room live: its creation runs, then its entities'.
    void GoLive() { engine.Adopt(std::move(detached)); }
};

}  // namespace framework_testing
