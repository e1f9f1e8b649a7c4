#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "screen_fixture.h"

namespace scenarios {

/// One room's own screen from content/, on a 1920 x 1080 screen at 60 frames per second,
/// played with fingers given in world units.
class StationRoomScreen : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::Systems::InteractiveSystem* room = nullptr;

    /// Loads the screen and finds its room, then plays `settleSeconds` so that the props
    /// come to rest and the idle animations play through.
    void Load(const std::string& screen, const std::string& roomName, float settleSeconds = 1.2f) {
        engine.SetScreenSize({1920, 1080});
        ASSERT_TRUE(LoadScreen(engine, screen));
        engine::Node* node = engine.ActiveScene().FindRoot(roomName);
        ASSERT_NE(node, nullptr);
        room = node->GetComponent<Core::Systems::InteractiveSystem>();
        ASSERT_NE(room, nullptr);
        if (settleSeconds > 0.0f) backend.RunSeconds(settleSeconds);
    }

    /// The entity at `path` in the room's tree as authored. Props that came to rest on a
    /// shelf or a holder have moved under it: `Named` finds those.
    template <class T = Core::Enitites::IEntity>
    T* Entity(const std::string& path) {
        engine::Node* node = room->GetNode()->FindPath(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* Named(const std::string& name) {
        std::vector<T*> all;
        room->GetNode()->GetComponentsInChildren(all, true);
        for (T* t : all)
            if (t->GetNode()->Name() == name) return t;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    float CameraX() const { return room->Camera()->GetNode()->Position().x; }
    static engine::Vector2 Centre(Core::Enitites::IEntity* entity) {
        return {(entity->Left() + entity->Right()) * 0.5f, (entity->Bottom() + entity->Top()) * 0.5f};
    }
    engine::Vector2 Screen(engine::Vector2 world) const { return room->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY(); }
    void Down(int finger, engine::Vector2 world) { backend.PointerDown(finger, Screen(world)); }
    void Move(int finger, engine::Vector2 world) { backend.PointerMove(finger, Screen(world)); }
    void Up(int finger, engine::Vector2 world) { backend.PointerUp(finger, Screen(world)); }

    void Tap(engine::Vector2 world) {
        Down(0, world);
        backend.RunFrame();
        Up(0, world);
        backend.RunFrame();
    }
    /// Puts a finger at `from` and moves it in steps, one a frame, to `to`; then holds still
    /// for `settleFrames` frames without lifting.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 12, int settleFrames = 24) {
        Down(0, from);
        backend.RunFrame();
        for (int i = 1; i <= steps; ++i) {
            Move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            backend.RunFrame();
        }
        backend.RunFrames(settleFrames);
    }
    /// Carries the object by its middle so that the finger ends at `to`, lifts the finger
    /// and lets it come to rest.
    void Carry(Core::Enitites::IObject* object, engine::Vector2 to) {
        Drag(Centre(object), to);
        Up(0, to);
        backend.RunSeconds(1.5f);
    }
    /// Drags empty wall space so that the camera moves `units` to the right (left when
    /// negative), ending with a still finger so that nothing flicks.
    void ScrollBy(float units) {
        const engine::Vector2 start = Screen({CameraX(), 3.5f});
        const float perUnit = 1080.0f / 10.0f;
        backend.PointerDown(5, start);
        backend.RunFrame();
        for (int i = 1; i <= 10; ++i) {
            backend.PointerMove(5, {start.x - units * perUnit * static_cast<float>(i) / 10.0f, start.y});
            backend.RunFrame();
        }
        backend.PointerMove(5, {start.x - units * perUnit, start.y});
        backend.RunFrame();
        backend.PointerUp(5, {start.x - units * perUnit, start.y});
        backend.RunSeconds(1.0f);
    }
    /// Drags empty wall space until the camera stands at about `x`, with a still finger at
    /// the end so that nothing flicks.
    void ScrollTo(float x) {
        constexpr float PIXELS_PER_UNIT = 1080.0f / 10.0f;
        for (int pass = 0; pass < 4 && std::abs(CameraX() - x) > 0.2f; ++pass) {
            const float units = std::clamp(x - CameraX(), -6.0f, 6.0f);
            const engine::Vector2 start = Screen({CameraX(), 3.8f});
            backend.PointerDown(5, start);
            backend.RunFrame();
            for (int i = 1; i <= 10; ++i) {
                backend.PointerMove(5, {start.x - units * PIXELS_PER_UNIT * static_cast<float>(i) / 10.0f, start.y});
                backend.RunFrame();
            }
            backend.RunFrames(5);
            backend.PointerUp(5, {start.x - units * PIXELS_PER_UNIT, start.y});
            backend.RunSeconds(1.0f);
        }
        ASSERT_NEAR(CameraX(), x, 0.5f);
    }
    /// The clip the entity's player plays now; empty when it is silent.
    static std::string Playing(Core::Enitites::IEntity* entity) {
        auto* source = entity->GetNode()->GetComponent<engine::AudioSource>();
        return source && source->IsPlaying() ? entity->AudioSourceClip() : std::string();
    }
};

}  // namespace scenarios
