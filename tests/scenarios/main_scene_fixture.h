#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/entities/i_object.h"
#include "framework/stub.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/scene_manager.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/headless/headless_backend.h"
#include "screen_fixture.h"
#include "world/palette/i_e_palette.h"
#include "world/room_switch/i_o_scene_switch.h"

namespace scenario_testing {

/// Loads the play screen from content/ as the program does, on a 1920 x 1080 screen at 60
/// frames per second, and plays it with fingers given in world units of the current room.
class MainScene : public ::testing::Test {
protected:
    static constexpr const char* ROOM_NAMES[] = {"Front Office", "Jail", "Break Room", "Photo Room", "Garage"};
    static constexpr float PIXELS_PER_UNIT = 108.0f;

    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::SceneManager* manager = nullptr;
    Core::Enitites::IEPalette* palette = nullptr;
    std::vector<std::string> analytics;

    void SetUp() override {
        engine.SetScreenSize({1920, 1080});
        ASSERT_TRUE(scenarios::LoadScreen(engine, "Scenes/MainScene"));
        engine::Node* managerNode = engine.ActiveScene().FindRoot("Scene Manager");
        ASSERT_NE(managerNode, nullptr);
        manager = managerNode->GetComponent<Core::SceneManager>();
        ASSERT_NE(manager, nullptr);
        Stub::SetListener([this](const std::string& name, const std::vector<std::string>&) { analytics.push_back(name); });
        backend.RunSeconds(1.0f);  // the first room's props come to rest, the sound comes on
        palette = manager->palette.Get();
        ASSERT_NE(palette, nullptr);
    }
    void TearDown() override {
        Stub::SetListener({});
        Core::SceneManager::ResumeAudio();
    }

    Core::Systems::InteractiveSystem* Room(const std::string& name) {
        engine::Node* node = engine.ActiveScene().FindRoot(name);
        EXPECT_NE(node, nullptr) << name;
        return node ? node->GetComponent<Core::Systems::InteractiveSystem>() : nullptr;
    }
    Core::Systems::InteractiveSystem* Current() const { return manager->currentISystem.Get(); }
    engine::Node* Find(const std::string& room, const std::string& path) {
        Core::Systems::InteractiveSystem* r = Room(room);
        engine::Node* node = r ? r->GetNode()->FindPath(path) : nullptr;
        EXPECT_NE(node, nullptr) << room << "/" << path;
        return node;
    }

    engine::Vector2 Screen(engine::Vector2 world) const {
        return Current()->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }
    void Down(int finger, engine::Vector2 world) { backend.PointerDown(finger, Screen(world)); }
    void Move(int finger, engine::Vector2 world) { backend.PointerMove(finger, Screen(world)); }
    void Up(int finger, engine::Vector2 world) { backend.PointerUp(finger, Screen(world)); }
    /// A tap in screen pixels, as on a button.
    void TapPixel(engine::Vector2 pixel) {
        backend.PointerDown(7, pixel);
        backend.RunFrame();
        backend.PointerUp(7, pixel);
        backend.RunFrame();
    }
    void Tap(engine::Vector2 world) { TapPixel(Screen(world)); }

    /// The centre of a user-interface node on the screen.
    engine::Vector2 ButtonCentre(engine::Node* node) {
        engine::Rect r = engine::RectTransform::GetOrAdd(*node)->ScreenRect(Current()->Camera());
        return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
    }
    /// Taps the current room's arrow ("Arrow Left" or "Arrow Right") and lets the new room
    /// wake.
    void TapArrow(const std::string& side) {
        engine::Node* arrow = Current()->GetNode()->FindPath("Room Arrows/Arrow " + side);
        ASSERT_NE(arrow, nullptr) << side;
        TapPixel(ButtonCentre(arrow));
        backend.RunSeconds(1.0f);
    }
    /// Taps the palette's toggle button and lets the slide finish.
    void TapToggle() {
        engine::Node* button = palette->toggleButton.Get();
        ASSERT_NE(button, nullptr);
        TapPixel(ButtonCentre(button->FindChild("Button")));
        backend.RunSeconds(1.0f);
    }

    Core::Enitites::IObject* Entry(size_t i) const { return palette->List().at(i).Get(); }
    /// A point on the body of the i-th character of the strip, in world units.
    engine::Vector2 OnEntry(size_t i) const {
        engine::Rect r = Entry(i)->TouchCollider()->Bounds();
        return {(r.min.x + r.max.x) * 0.5f, r.min.y + 1.0f};
    }
    /// The index of the entry nearest the middle of the view.
    size_t MiddleEntry() const {
        const float camX = Current()->Camera()->GetNode()->Position().x;
        size_t best = 0;
        for (size_t i = 1; i < palette->List().size(); ++i)
            if (std::abs(Entry(i)->Position().x - camX) < std::abs(Entry(best)->Position().x - camX)) best = i;
        return best;
    }
    float CameraX() const { return Current()->Camera()->GetNode()->Position().x; }
    float CameraY() const { return Current()->Camera()->GetNode()->Position().y; }

    /// Finger 0 goes down at `from` and moves to `to` in `steps` frames, then rests.
    void DragFinger(engine::Vector2 from, engine::Vector2 to, int steps = 20, int rest = 30) {
        Down(0, from);
        backend.RunFrame();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Move(0, from + (to - from) * t);
            backend.RunFrame();
        }
        for (int i = 0; i < rest; ++i) {
            Move(0, to);
            backend.RunFrame();
        }
    }
};

}  // namespace scenario_testing
