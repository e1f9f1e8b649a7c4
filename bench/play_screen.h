#pragma once

// The real MainScene from content/ for the benchmarks: five rooms loaded, the front office
// current, the palette of nine monsters in it, everything at rest after a second. A room
// can be made current and a monster pulled out of the palette by a finger that then keeps
// holding it.

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/scene_manager.h"
#include "platform/engine/content_check.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/headless/headless_backend.h"
#include "world/palette/i_e_palette.h"

namespace bench {

/// The rooms of the play screen, in the manager's order.
inline const std::vector<std::string>& RoomNames() {
    static const std::vector<std::string> names{"Front Office", "Jail", "Break Room", "Photo Room", "Garage"};
    return names;
}

class PlayScreen {
public:
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::SceneManager* manager = nullptr;
    Core::Enitites::IEPalette* palette = nullptr;

    /// Loads the play screen, with the preference file `prefs` when one is named (its
    /// folder is then the persistent one).
    bool Load(const std::filesystem::path& prefs = {}) {
        if (!prefs.empty()) engine.Prefs().Load(prefs);
        engine.SetScreenSize({1920, 1080});
        app::RegisterComponents();
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        engine.Screens().SetBuildList({"Scenes/MainScene"});
        if (!engine.Screens().LoadScreen(0)) return false;
        engine::Node* node = engine.ActiveScene().FindRoot("Scene Manager");
        manager = node ? node->GetComponent<Core::SceneManager>() : nullptr;
        if (!manager) return false;
        backend.RunSeconds(1.0f);
        palette = manager->palette.Get();
        return palette && palette->List().size() == 9;
    }
    Core::Systems::InteractiveSystem* Room(const std::string& name) {
        engine::Node* node = engine.ActiveScene().FindRoot(name);
        return node ? node->GetComponent<Core::Systems::InteractiveSystem>() : nullptr;
    }
    Core::Systems::InteractiveSystem* Current() const { return manager->currentISystem.Get(); }
    engine::Vector2 Screen(engine::Vector2 world) const {
        return Current()->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }
    /// Makes the named room current and lets its props settle; false when there is none.
    bool Enter(const std::string& name) {
        Core::Systems::InteractiveSystem* room = Room(name);
        if (!room) return false;
        if (room != Current()) Core::SceneManager::SetScene(room);
        backend.RunSeconds(1.0f);
        return Current() == room;
    }
    /// Shows the palette and pulls its fifth monster up into the room with finger 0, which
    /// keeps holding it at `finger`; false when the monster did not come out.
    bool PullMonster(engine::Vector2& finger) {
        palette->TogglePalette(false);
        backend.RunSeconds(0.5f);
        Core::Enitites::IObject* monster = palette->List()[4].Get();
        engine::Rect box = monster->TouchCollider()->Bounds();
        finger = Screen({(box.min.x + box.max.x) * 0.5f, box.min.y + 1.0f});
        backend.PointerDown(0, finger);
        backend.RunFrame();
        for (int i = 0; i < 30; ++i) {
            finger.y += 15.0f;
            backend.PointerMove(0, finger);
            backend.RunFrame();
        }
        return monster->IsSelected();
    }
    /// The finger sweeps 12 pixels along, turning at the screen's sides.
    static void Sweep(engine::Vector2& finger, float& direction) {
        finger.x += direction * 12.0f;
        if (finger.x > 1900 || finger.x < 20) direction = -direction;
    }
    /// The engine's step alone, as a logic frame (no voices, no draw list).
    void LogicFrame() {
        const float step = backend.Step();
        engine.SetRealtime(engine.Time().time + step);
        engine.Step(step);
    }
};

}  // namespace bench
