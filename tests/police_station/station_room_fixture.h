#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/i_e_mouth.h"
#include "characters/register_characters.h"
#include "framework/register_framework.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/content_check.h"
#include "platform/engine/data/document.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine_components.h"
#include "police_station/register_police_station.h"
#include "tests/world/world_room_fixture.h"
#include "world/register_world.h"

namespace station_testing {

/// A mouth whose open calls the test can see: each open resets `counter` to 0.
class Mouth : public Core::Enitites::Character::IEMouth {
public:
    using IEMouth::IEMouth;
    bool OpenedSince(int32_t mark) { return counter != mark && counter == 0; }
};

/// A prop type with its sound player in reach of a test.
template <class Base>
class Exposed : public Base {
public:
    using Base::Base;
    engine::AudioSource& Source() { return *this->audioSource.Get(); }
};

/// The world's room built in code, which also reads content/ and the built pictures:
/// templates (a monster, the scanner's paper), animations and sprites by their resource
/// paths, with every sound the station's props play known to the audio side.
class StationRoom : public world_testing::WorldRoom {
protected:
    static constexpr const char* IMPACT = "Audio/ceramic_impact";
    static constexpr const char* DRINKING = "Audio/drinking";
    static constexpr const char* MACHINE = "Audio/coffee machine";
    static constexpr const char* EATING = "Audio/eating";

    StationRoom() {
        engine::RegisterEngineComponents();
        Core::RegisterFrameworkComponents();
        World::RegisterWorldComponents();
        Characters::RegisterCharacterComponents();
        ZirevuVuririz::RegisterPoliceStationComponents();
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        for (const char* clip : {IMPACT, DRINKING, MACHINE, EATING}) engine.GetResources().RegisterAudioClip(clip, 0.5);
        for (const char* clip : {"Audio/camera shutter", "Audio/scanning", "Audio/chairRolling", "Audio/trolley",
                                 "Audio/car", "Audio/walkie talkie sound", "Audio/light tap", "Audio/pc on and off",
                                 "Audio/tap", "Audio/character_pick", "Audio/character drop"})
            engine.GetResources().RegisterAudioClip(clip, 0.8);
    }

    /// A carrier of type T standing on its pivot at `position`, with a "filler" drawing.
    template <class T>
    T* AddCarrier(const std::string& name, engine::Vector3 position, engine::Vector2 size = {0.5f, 0.65f}) {
        T* carrier = AddProp<T>(name, position, size);
        engine::Node* filler = engine.CreateNode("filler", carrier->GetNode());
        filler->AddComponent<engine::SpriteRenderer>();
        return carrier;
    }
    /// A mouth 0.6 by 0.4 centred on `position`.
    Mouth* AddMouth(engine::Vector3 position) { return Add<Mouth>("Mouth", position, {0.6f, 0.4f}); }

    /// Drags the prop with finger 0 from its centre to `to` in `steps` frames and holds it
    /// there, without lifting, for `frames` more frames.
    void Hold(Core::Enitites::IObject* prop, engine::Vector2 to, int frames, int steps = 6) {
        engine::Vector2 from{prop->Position().x, (prop->Bottom() + prop->Top()) * 0.5f};
        Down(0, from);
        backend.RunFrame();
        for (int i = 1; i <= steps; ++i) {
            Move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            backend.RunFrame();
        }
        backend.RunFrames(frames);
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
