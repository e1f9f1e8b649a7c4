#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>

#include "app/state_dump.h"
#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/scene_manager.h"
#include "game_flow/kept_world/kept_world.h"
#include "game_flow_fixture.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/physics/box_collider.h"
#include "world/palette/i_e_palette.h"

namespace scenario_testing {

/// The program on its real screens over a preference folder of its own (GameFlow), with the
/// consent given, and the means to play the play screen: the rooms' entities by their path
/// from the scene root, and a finger in world units of the current room.
class KeptWorldScreens : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        AcceptConsent();
    }

    std::filesystem::path WorldFile() const { return folder / "world.json"; }
    std::string WorldText() const {
        std::ifstream in(WorldFile(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    Core::SceneManager* Manager() const { return Core::SceneManager::Instance(); }
    Core::Enitites::IEPalette* Palette() const { return Manager()->palette.Get(); }
    Core::Systems::InteractiveSystem* Current() const { return Manager()->currentISystem.Get(); }

    /// Play pressed on the home screen; returns once the play screen is in place and its
    /// rooms have come to rest.
    void Play() {
        Game()->StartGameScene();
        RunUntilScreen("MainScene");
        ASSERT_NE(Manager(), nullptr);
        for (int i = 0; i < 120 && Manager()->IsRestoring(); ++i) backend->RunFrame();
        ASSERT_FALSE(Manager()->IsRestoring());
        backend->RunSeconds(1.0f);
    }

    /// The component of type T on the node at `path` from the scene root; for an entity,
    /// the path it had when the screen was loaded, wherever it is now.
    template <class T>
    T* At(const std::string& path) {
        T* component = nullptr;
        if constexpr (std::is_base_of_v<Core::Enitites::IEntity, T>) {
            component = dynamic_cast<T*>(Manager()->Kept()->Find(path));
        } else {
            engine::Node* node = Find(path);
            component = node ? node->GetComponent<T>() : nullptr;
        }
        EXPECT_NE(component, nullptr) << path;
        return component;
    }

    void GoTo(const std::string& room) {
        Core::SceneManager::SetScene(At<Core::Systems::InteractiveSystem>(room));
        backend->RunSeconds(1.0f);
    }

    engine::Vector2 ScreenOf(engine::Vector2 world) const {
        return Current()->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }

    /// A finger pulls the character nearest the middle of the view up out of the shown
    /// strip and lets go of it in the room, where it lands on the floor.
    Core::Enitites::IObject* PullOutOfPalette() {
        Core::Enitites::IEPalette* strip = Palette();
        if (!strip->IsShowing()) {
            strip->TogglePalette(false);
            backend->RunSeconds(0.5f);
        }
        const float middle = Current()->Camera()->GetNode()->Position().x;
        Core::Enitites::IObject* best = nullptr;
        for (const auto& ref : strip->List())
            if (Core::Enitites::IObject* o = ref.Get();
                o && (!best || std::abs(o->Position().x - middle) < std::abs(best->Position().x - middle)))
                best = o;
        EXPECT_NE(best, nullptr);
        if (!best) return nullptr;
        const engine::Rect box = best->TouchCollider()->Bounds();
        const engine::Vector2 from{(box.min.x + box.max.x) * 0.5f, box.min.y + 1.0f};
        backend->PointerDown(0, ScreenOf(from));
        backend->RunFrame();
        // Up past the strip, then the finger rests while the character catches up with it.
        for (int i = 1; i <= 50; ++i) {
            backend->PointerMove(0, ScreenOf({from.x, from.y + 0.25f * static_cast<float>(std::min(i, 20))}));
            backend->RunFrame();
        }
        backend->PointerUp(0, ScreenOf({from.x, from.y + 5.0f}));
        backend->RunSeconds(2.0f);
        EXPECT_EQ(best->GetISystem(), Current()) << best->GetNode()->Name();
        return best;
    }
};

}  // namespace scenario_testing
