#pragma once

#include <string>

#include "characters/register_characters.h"
#include "framework/register_framework.h"
#include "platform/engine/content_check.h"
#include "platform/engine/data/document.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine_components.h"
#include "police_station/register_police_station.h"
#include "tests/world/world_room_fixture.h"
#include "world/register_world.h"

namespace station_testing {

/// The world's room built in code, which also reads content/ and the built pictures:
/// templates (a monster, the scanner's paper), animations and sprites by their resource
/// paths, with every sound the props
/// play known to the audio side.
class StationRoom : public world_testing::WorldRoom {
protected:
    StationRoom() {
        engine::RegisterEngineComponents();
        Core::RegisterFrameworkComponents();
        World::RegisterWorldComponents();
        Characters::RegisterCharacterComponents();
        ZirevuVuririz::RegisterPoliceStationComponents();
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        for (const char* clip : {"Audio/camera shutter", "Audio/scanning", "Audio/chairRolling", "Audio/trolley",
                                 "Audio/car", "Audio/walkie talkie sound", "Audio/light tap", "Audio/pc on and off",
                                 "Audio/tap", "Audio/character_pick", "Audio/character drop"})
            engine.GetResources().RegisterAudioClip(clip, 0.8);
    }

    /// A copy of the template at `path` under `parent` (the room by default) at local
    /// `position`.
    engine::Node* Place(const std::string& path, engine::Vector3 position, engine::Node* parent = nullptr) {
        engine::LoadResult placed = engine::Documents(engine).Instantiate(path, parent ? parent : roomNode);
        EXPECT_TRUE(placed) << path << ": " << (placed.error ? placed.error->message : "");
        if (!placed) return nullptr;
        placed.node->SetLocalPosition(position);
        return placed.node;
    }

    /// A short touch of one finger on the point, as a child taps.
    void TapAt(engine::Vector2 at, int finger = 0) {
        Down(finger, at);
        backend.RunFrame();
        Up(finger, at);
        backend.RunFrame();
    }
};

}  // namespace station_testing
