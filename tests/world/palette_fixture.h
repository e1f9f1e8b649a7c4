#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/id.h"
#include "framework/systems/i_input_system.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/type_registry.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "tests/world/world_room_fixture.h"
#include "world/palette/i_character_lock.h"
#include "world/palette/i_e_palette.h"

namespace world_testing {

/// A character as far as the palette cares: type CHARACTER, let go on floors or the palette.
class StripCharacter : public Core::Enitites::IObject {
public:
    using IObject::IObject;
    int inits = 0;
    void Init() override {
        ++inits;
        id = Core::ID::CHARACTER;
        onReleaseFilter.AddInteractors({Core::ID::GROUND, Core::ID::PALETTE});
    }
};

/// A lock that counts the unlock requests it gets.
class CountingLock : public Core::Enitites::ICharacterLock {
public:
    explicit CountingLock(engine::Node& node) : ICharacterLock(node) {}
    bool locked = true;
    int requests = 0;
    bool IsLocked() const override { return locked; }
    void TryRemoveLock() override { ++requests; }
    void Fields(engine::FieldVisitor& visitor) override {
        ICharacterLock::Fields(visitor);
        visitor.Field("locked", locked);
    }
};

/// The WorldRoom on a 2000 x 1000 screen (a view 20 units wide) with a palette that is not
/// yet in the room. Character templates "Strip/<name>" are written to a content folder of
/// the test's own: a 2 x 3 box standing on its pivot, and a CountingLock when asked.
///
/// The palette, once in the room, sits under the camera (at the room's origin) at
/// showPosition (0, -3) while shown, so its box covers y -5 .. -1 and the characters stand
/// on `contents` at y -4.5; hidden it is at (0, -10).
class PaletteRoom : public WorldRoom {
protected:
    static constexpr float VIEW_WIDTH = 20.0f;
    static constexpr float FEET_Y = -4.5f;
    static constexpr float STEP = 1.0f / 60.0f;

    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("mps-palette-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Node* paletteNode = nullptr;
    engine::Node* contentsNode = nullptr;
    engine::Node* buttonNode = nullptr;
    Core::Enitites::IEPalette* palette = nullptr;

    PaletteRoom() {
        engine.SetScreenSize({2000, 1000});
        engine::RegisterEngineComponents();
        auto& registry = engine::TypeRegistry::Instance();
        registry.RegisterComponent<StripCharacter>("StripCharacter");
        registry.RegisterComponent<CountingLock>("CountingLock");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Strip");
        engine.GetResources().AddRoot(folder);
        engine.GetResources().RegisterAudioClip(Core::Enitites::IEPalette::TAP_PALETTE_BUTTON_SOUND, 0.3);

        paletteNode = engine.CreateNode("Palette");
        paletteNode->AddComponent<engine::BoxCollider>();
        contentsNode = engine.CreateNode("Contents", paletteNode);
        contentsNode->SetLocalPosition({0, -1.5f, 0});
        buttonNode = engine.CreateNode("Toggle Canvas", paletteNode);
        buttonNode->SetLocalPosition({0, 2.5f, -1});
        buttonNode->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
        palette = paletteNode->AddComponent<Core::Enitites::IEPalette>();
        palette->contents = contentsNode;
        palette->offsetBetweenObjects = 3;
        palette->height = 4;
        palette->showPosition = {0, -3};
        palette->hidePosition = {0, -10};
        palette->showPositionCamera = 0;
    }
    ~PaletteRoom() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    /// Writes a character template and returns its resource path.
    std::string Template(const std::string& name, bool locked = false) {
        std::string lock = locked ? R"(, {"type": "CountingLock"})" : "";
        std::ofstream(folder / "Strip" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "components": [)"
            << R"({"type": "BoxCollider", "fields": {"size": [2, 3], "offset": [0, 1.5]}}, )"
            << R"({"type": "StripCharacter"})" << lock << "]}";
        return "Strip/" + name;
    }
    /// Offers `count` characters "C0", "C1", ... in that authoring order.
    void Offer(int count) {
        for (int i = 0; i < count; ++i) palette->prefabs.push_back(Template("C" + std::to_string(i)));
    }
    /// Starts the room, moves the palette into it, and lets the copies reach their slots.
    void Join(bool show = true) {
        Start();
        palette->SwitchISystem(room);
        if (show) palette->TogglePalette(false);
        backend.RunFrames(3);
        analytics.clear();
    }

    Core::Enitites::IObject* Entry(size_t i) const { return palette->List().at(i).Get(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& ref : palette->List()) names.push_back(ref->GetNode()->Name());
        return names;
    }
    float ContentsX() const { return contentsNode->LocalPosition().x; }
    /// A point on the i-th entry's body, in world units.
    engine::Vector2 On(size_t i) const {
        engine::Vector3 p = Entry(i)->Position();
        return {p.x, p.y + 1.5f};
    }
    bool Registered(Core::Enitites::IObject* object) const {
        return room->GetIEntityByInstanceId(object->GetInstanceID()) != nullptr;
    }
};

}  // namespace world_testing
