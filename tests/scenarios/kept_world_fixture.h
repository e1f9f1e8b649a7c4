#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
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

using Json = engine::DocumentJson;

/// What the state dump says of each entity that the kept world is about, by path: where it
/// is, what holds it, whether it is on, and its run-time state but for what lasts only
/// moments (a mouth's chewing, a hand's nearby prop, a glass being drunk) or is not kept
/// (the palette's strip order, its scroll and whether it is shown).
inline std::map<std::string, Json> Kept(const Json& dump) {
    static const std::set<std::string> PASSING = {"counter", "eatable", "nearbyInteractee", "drinking", "strip",
                                                  "showing", "liquidCarrier"};
    std::map<std::string, Json> out;
    for (const Json& e : dump.at("entities")) {
        const std::string cls = e.at("class").get<std::string>();
        if (cls == "IOScrollingObject") continue;  // made at run time for each room
        Json state = e.at("state");
        for (const std::string& key : PASSING) state.erase(key);
        Json kept = Json::object();
        kept["parent"] = e.at("parent");
        kept["active"] = e.at("active");
        kept["state"] = state;
        if (e.at("fields").contains("currentState")) kept["look"] = e.at("fields").at("currentState");
        Json position = Json::array();
        // To the millimetre: the file keeps floats exactly, the dump prints them rounded.
        for (const Json& v : e.at("position")) position.push_back(std::lround(v.get<double>() * 1000.0));
        const std::string path = e.at("path").get<std::string>();
        // In the strip, a place follows its scroll, which is not kept.
        if (path.find("/Character Palette/Contents/") == std::string::npos) kept["position"] = position;
        out[path] = kept;
    }
    return out;
}

inline void ExpectSameWorld(const Json& before, const Json& after) {
    const std::map<std::string, Json> a = Kept(before), b = Kept(after);
    for (const auto& [path, entity] : a) {
        auto it = b.find(path);
        if (it == b.end()) {
            ADD_FAILURE() << path << " is gone after the relaunch";
            continue;
        }
        EXPECT_EQ(entity.dump(), it->second.dump()) << path;
    }
    for (const auto& [path, entity] : b)
        if (!a.count(path)) ADD_FAILURE() << path << " appeared after the relaunch";
}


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
