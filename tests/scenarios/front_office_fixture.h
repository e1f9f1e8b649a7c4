#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/stub.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/scene.h"
#include "platform/headless/headless_backend.h"
#include "world/ground/i_e_ground.h"
#include "screen_fixture.h"
#include "world/props/i_o_simple.h"

namespace scenario_testing {

/// A prop that may also stand on counters, as glasses and characters may.
class CounterProp : public Core::Enitites::IOSimple {
public:
    using IOSimple::IOSimple;
    void Init() override {
        IOSimple::Init();
        onReleaseFilter.AddInteractors({Core::ID::COUNTER_SURFACE});
    }
};

/// Loads the front office from content/ as the program does, on a 1920 x 1080 screen at 60
/// frames per second, and plays it with fingers given in world units.
class FrontOffice : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::Systems::InteractiveSystem* room = nullptr;
    std::vector<std::string> analytics;

    /// Half the view's width: the camera x stays within the room's 21 less this.
    static constexpr float HALF_VIEW = 1920.0f / 1080.0f * 5.0f;
    static constexpr float ROOM_RIGHT = 21.0f;

    void SetUp() override {
        engine.SetScreenSize({1920, 1080});
        ASSERT_TRUE(scenarios::LoadScreen(engine, "Scenes/FrontOffice"));
        engine::Node* roomNode = engine.ActiveScene().FindRoot("Front Office");
        ASSERT_NE(roomNode, nullptr);
        room = roomNode->GetComponent<Core::Systems::InteractiveSystem>();
        ASSERT_NE(room, nullptr);
        Stub::SetListener([this](const std::string& name, const std::vector<std::string>&) { analytics.push_back(name); });
        backend.RunSeconds(0.5f);  // the authored props come to rest
    }
    void TearDown() override { Stub::SetListener({}); }

    Core::Enitites::IObject* Prop(const std::string& name) {
        std::vector<Core::Enitites::IObject*> objects;
        room->GetNode()->GetComponentsInChildren(objects, true);
        for (auto* object : objects)
            if (object->GetNode()->Name() == name) return object;
        ADD_FAILURE() << "no prop " << name;
        return nullptr;
    }
    template <class T = Core::Enitites::IEntity>
    T* Entity(const std::string& path) {
        engine::Node* node = room->GetNode()->FindPath(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<T>() : nullptr;
    }
    Core::Enitites::IEGround* MainGround() { return dynamic_cast<Core::Enitites::IEGround*>(room->mainGround.Get()); }
    Core::Systems::IOScrollingObject& View() { return *room->ScrollingListner(); }
    float CameraX() const { return room->Camera()->GetNode()->Position().x; }
    engine::Vector2 Centre(Core::Enitites::IEntity* entity) {
        return {(entity->Left() + entity->Right()) * 0.5f, (entity->Bottom() + entity->Top()) * 0.5f};
    }

    engine::Vector2 Screen(engine::Vector2 world) const {
        return room->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }
    void Down(int finger, engine::Vector2 world) { backend.PointerDown(finger, Screen(world)); }
    void Move(int finger, engine::Vector2 world) { backend.PointerMove(finger, Screen(world)); }
    void Up(int finger, engine::Vector2 world) { backend.PointerUp(finger, Screen(world)); }

    /// Puts a finger on the prop's centre and drags it in steps, one a frame, until the
    /// finger is at `to`; then holds still for `settleFrames` frames, without lifting.
    void Drag(int finger, Core::Enitites::IObject* prop, engine::Vector2 to, int steps = 12, int settleFrames = 24) {
        engine::Vector2 from = Centre(prop);
        Down(finger, from);
        backend.RunFrame();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Move(finger, from + (to - from) * t);
            backend.RunFrame();
        }
        backend.RunFrames(settleFrames);
    }
    /// Drags empty wall space so that the camera moves `units` to the right (left when
    /// negative), ending with a still finger so that nothing flicks.
    void ScrollBy(float units) {
        engine::Vector2 start = Screen({CameraX(), 3.5f});
        float perUnit = 1080.0f / 10.0f;
        int steps = 10;
        backend.PointerDown(5, start);
        backend.RunFrame();
        for (int i = 1; i <= steps; ++i) {
            backend.PointerMove(5, {start.x - units * perUnit * i / steps, start.y});
            backend.RunFrame();
        }
        backend.PointerMove(5, {start.x - units * perUnit, start.y});
        backend.RunFrame();
        backend.PointerUp(5, {start.x - units * perUnit, start.y});
        backend.RunSeconds(1.0f);
    }
    /// Drags the prop so that the finger ends at `to`, lifts the finger there and lets the
    /// prop come to rest.
    void Carry(Core::Enitites::IObject* prop, engine::Vector2 to) {
        Drag(0, prop, to);
        Up(0, to);
        backend.RunSeconds(1.5f);
    }
};

}  // namespace scenario_testing
