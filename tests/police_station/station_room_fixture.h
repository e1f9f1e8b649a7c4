#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/i_e_mouth.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "tests/world/world_room_fixture.h"

namespace station_testing {

/// A mouth whose open calls the test can see: each open resets `counter` to 0.
class Mouth : public Core::Enitites::Character::IEMouth {
public:
    using IEMouth::IEMouth;
    bool OpenedSince(int32_t mark) { return counter != mark && counter == 0; }
};

/// The world layer's room, with the station's sounds and a way to give a prop the child
/// "filler" that carriers show their liquid on.
class StationRoom : public world_testing::WorldRoom {
protected:
    static constexpr const char* IMPACT = "Audio/ceramic_impact";
    static constexpr const char* DRINKING = "Audio/drinking";
    static constexpr const char* MACHINE = "Audio/coffee machine";
    static constexpr const char* EATING = "Audio/eating";

    StationRoom() {
        for (const char* clip : {IMPACT, DRINKING, MACHINE, EATING}) engine.GetResources().RegisterAudioClip(clip, 0.5);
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
};

}  // namespace station_testing
