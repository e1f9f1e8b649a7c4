#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/entities/i_object.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/headless/headless_backend.h"
#include "tests/framework/object_fixture.h"
#include "tests/framework/room_fixture.h"

namespace framework_testing {

/// A main floor that stands whatever it is given on its top edge, falling or sliding there
/// as a real floor does, so that an object left in the air shows.
class RestingFloor : public ProbeFloor {
public:
    explicit RestingFloor(engine::Node& node) : ProbeFloor(node) {}
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override {
        interactee->SetParent(nullptr);
        interactee->DropTo(Top(), GetZOrder(Top()));
        return true;
    }
};

/// A shelf (id 7) that takes what is let go above it and slides it onto its top.
class RestingShelf : public Core::Enitites::IEntity {
public:
    static constexpr int32_t KIND = 7;
    explicit RestingShelf(engine::Node& node) : IEntity(node) {}
    void Init() override { id = KIND; }
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override {
        if (interactee->Bottom() < Bottom()) return false;
        interactee->SetParent(this);
        engine::Vector3 target = interactee->PositionAfterSettingBottom(Top());
        target.z = GetNode()->Position().z - 0.1f;
        interactee->MoveTo(target);
        return true;
    }
};

/// A fixed control that runs `action` when tapped, as the arrow of a room switch does.
class TapButton : public Core::Enitites::IObject {
public:
    explicit TapButton(engine::Node& node) : IObject(node) {}
    std::function<void()> action;
    void Init() override {
        id = 99;
        isStatic = true;
    }
    bool OnTap(engine::Vector2, int32_t) override {
        if (action) action();
        return true;
    }
};

/// One room of TwoRooms: a 40 x 10 box, a camera, a resting floor whose top is at y -3.
struct Room {
    engine::Node* node = nullptr;
    Core::Systems::InteractiveSystem* system = nullptr;
    engine::Camera* camera = nullptr;
    RestingFloor* floor = nullptr;
    float x = 0.0f;

    Core::Systems::IInputSystem& Input() const { return *system->InputSystem(); }
    Core::Systems::IOScrollingObject& View() const { return *system->ScrollingListner(); }
};

/// Two rooms side by side in one screen at 60 frames per second on a 1920 x 1080 screen,
/// of which one is active at a time, as the play screen keeps them: room A around x 0,
/// room B around x 100. Pointers are given in the world units of the active room.
class TwoRooms {
public:
    std::vector<std::string> journal;  // outlives the engine
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    engine::MemoryLogSink log{engine.GetLog()};
    EventLog events;
    std::unique_ptr<engine::Node> detached;
    Room a, b;

    TwoRooms() {
        engine.SetScreenSize({1920, 1080});
        detached = engine.CreateDetachedNode("Rooms");
        a = MakeRoom("Room A", 0.0f);
        b = MakeRoom("Room B", 100.0f);
    }

    DragObject* AddProp(Room& room, const std::string& name, engine::Vector2 position, std::vector<int32_t> accepts = {},
                        engine::Vector2 size = {1, 1}) {
        engine::Node* node = Boxed(room, name, position, size);
        return node->AddComponent<DragObject>(accepts);
    }
    RestingShelf* AddShelf(Room& room, engine::Vector2 position, engine::Vector2 size = {6, 0.5f}) {
        return Boxed(room, "Shelf", position, size)->AddComponent<RestingShelf>();
    }
    TapButton* AddButton(Room& room, engine::Vector2 position) {
        return Boxed(room, "Arrow", position, {1, 1})->AddComponent<TapButton>();
    }

    /// Puts both rooms live with only A active, and runs A's first frame.
    void Start() {
        b.node->SetActive(false);
        engine.Adopt(std::move(detached));
        backend.RunFrame();
    }
    /// What the scene manager does: the current room goes inactive, then the other wakes.
    static void Switch(Room& from, Room& to) {
        from.node->SetActive(false);
        to.node->SetActive(true);
    }

    engine::Vector2 Screen(const Room& room, engine::Vector2 world) const {
        return room.camera->WorldToScreenPoint({room.x + world.x, world.y, 0.0f}).XY();
    }
    /// A point of `room` in world units.
    static engine::Vector2 At(const Room& room, engine::Vector2 local) { return {room.x + local.x, local.y}; }

    /// A pointer event as the engine would hand it to `room` for a pointer pressed elsewhere.
    engine::PointerEventData Event(const Room& room, int pointerId, engine::Vector2 world, engine::Vector2 delta) const {
        engine::PointerEventData data;
        data.pointerId = pointerId;
        data.position = Screen(room, world);
        data.delta = delta;
        return data;
    }

private:
    Room MakeRoom(const std::string& name, float x) {
        Room room;
        room.x = x;
        room.node = engine.CreateNode(name, detached.get());
        room.node->SetLocalPosition({x, 0, 0});
        room.node->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
        engine::Node* camNode = engine.CreateNode("Main Camera", room.node);
        camNode->SetLocalPosition({0, 0, -50});
        room.camera = camNode->AddComponent<engine::Camera>();
        engine::Node* floorNode = Boxed(room, "Floor", {0, -4}, {40, 2});
        room.floor = floorNode->AddComponent<RestingFloor>();
        room.system = room.node->AddComponent<Core::Systems::InteractiveSystem>();
        room.system->mainGround = room.floor;
        return room;
    }
    engine::Node* Boxed(Room& room, const std::string& name, engine::Vector2 position, engine::Vector2 size) {
        engine::Node* node = engine.CreateNode(name, room.node);
        node->SetLocalPosition({position.x, position.y, 0});
        node->AddComponent<engine::BoxCollider>()->SetSize(size);
        return node;
    }
};

}  // namespace framework_testing
