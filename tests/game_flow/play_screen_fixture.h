/*
 * Builds the scene the play-screen tests run in. The constructor prepares the engine and a manager
 * node, with the palette under it, that stays detached; AddRoom puts rooms into the live engine.
 * Open joins the two: it makes the rooms, lists them in the manager, gives the manager's node to
 * the engine and runs one frame. A test can set manager or palette fields before Open and have
 * them in place when start runs. Open moves the detached node away, so it is called once per test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/sound_switch.h"
#include "framework/stub.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/scene_manager.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/headless/headless_backend.h"
#include "world/ground/i_e_main_ground.h"
#include "world/palette/i_e_palette.h"

namespace game_flow_testing {

/// A play screen built in code at 60 frames per second on a 2000 x 1000 screen: `count`
/// rooms "Room 0", "Room 1", ... 200 units apart, each 40 x 10 with its camera and main
/// floor, and the scene manager's node, holding an empty palette, made after them.
class PlayScreen : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 60.0f;
    static constexpr const char* MUSIC = "Audio/music play";

    std::vector<std::string> analytics;  // outlives the engine
    engine::Engine engine;
    // Every frame advances by STEP, so a test can turn frames into seconds by dividing by 60.
    headless::HeadlessBackend backend{engine, STEP};
    engine::MemoryLogSink log{engine.GetLog()};
    std::vector<Core::Systems::InteractiveSystem*> rooms;
    // Kept out of the live engine until Open, so that the manager cannot start before its rooms
    // are listed.
    std::unique_ptr<engine::Node> detachedManager = engine.CreateDetachedNode("Scene Manager");
    Core::SceneManager* manager = nullptr;
    Core::Enitites::IEPalette* palette = nullptr;

    PlayScreen() {
        engine.SetScreenSize({2000, 1000});
        engine.GetResources().RegisterAudioClip(MUSIC, 4.0);
        engine.GetResources().RegisterAudioClip(Core::Enitites::IEPalette::TAP_PALETTE_BUTTON_SOUND, 0.3);
        manager = detachedManager->AddComponent<Core::SceneManager>();
        engine::Node* paletteNode = engine.CreateNode("Palette", detachedManager.get());
        paletteNode->AddComponent<engine::BoxCollider>();
        engine::Node* contents = engine.CreateNode("Contents", paletteNode);
        palette = paletteNode->AddComponent<Core::Enitites::IEPalette>();
        palette->contents = contents;
        palette->showPosition = {0, -3};
        palette->hidePosition = {0, -10};
        palette->showPositionCamera = -2;
        Stub::SetListener([this](const std::string& name, const std::vector<std::string>&) { analytics.push_back(name); });
    }
    ~PlayScreen() override {
        // The listener captures this fixture and is set through a static call, so it is taken away
        // before the members go.
        Stub::SetListener({});
        // Stopping sounds is a static call too; a stop left on by one test could silence the next.
        Core::SceneManager::ResumeAudio();
    }

    Core::Systems::InteractiveSystem* AddRoom() {
        // Read before the room is added, so the third room is "Room 2" and stands at x = 400.
        const int index = static_cast<int>(rooms.size());
        std::unique_ptr<engine::Node> node = engine.CreateDetachedNode("Room " + std::to_string(index));
        node->SetLocalPosition({200.0f * static_cast<float>(index), 0, 0});
        node->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
        engine::Node* cam = engine.CreateNode("Camera", node.get());
        cam->SetLocalPosition({0, 0, -50});
        cam->AddComponent<engine::Camera>()->orthographicSize = 5;
        engine::Node* floorNode = engine.CreateNode("Main Ground", node.get());
        floorNode->SetLocalPosition({0, -3.5f, 0});
        floorNode->AddComponent<engine::BoxCollider>()->SetSize({40, 3});
        auto* ground = floorNode->AddComponent<Restaurant::IEMainGround>();
        ground->width = 40;
        ground->height = 3;
        ground->depth = 10;
        auto* room = node->AddComponent<Core::Systems::InteractiveSystem>();
        room->mainGround = ground;
        // The engine owns the node from here on; rooms keeps plain pointers that own nothing.
        engine.Adopt(std::move(node));
        rooms.push_back(room);
        return room;
    }

    /// Makes `count` rooms, lists them in the manager and puts the manager live; the first
    /// frame then runs its start.
    void Open(int count) {
        for (int i = 0; i < count; ++i) AddRoom();
        for (auto* room : rooms) manager->iSystems.emplace_back(room);
        engine.Adopt(std::move(detachedManager));
        backend.RunFrame();
    }
    bool Active(int room) const { return rooms[static_cast<size_t>(room)]->GetNode()->ActiveSelf(); }
};

}  // namespace game_flow_testing
