// The cost of keeping the play world: the real MainScene from content/ made as busy as the
// station gets. Every room has been current (so every authored prop counts), the nine
// monsters are out of the palette, two in each of the first four rooms and one in the
// garage, each seated on a free chair or standing on the floor, and every hand holds a
// prop of its room where one is free.
//
// - Capture: walking the five rooms and the palette into the kept world's record.
// - Encode: that record as the file's text.
// - Save: capture, text, and the atomic replace of "world.json" (written, flushed to the
//   disk, renamed over the old file, folder flushed), as the pause and quit paths do.
// - ReplaceOnly: the atomic replace alone with the same text, the disk's share of Save.
// The "bytes" counter is the size of the file. Results are medians of repetitions.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "characters/i_e_hand.h"
#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/kept_world/kept_world.h"
#include "game_flow/scene_manager.h"
#include "platform/engine/content_check.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/atomic_file.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "world/chairs/i_o_chair.h"
#include "world/palette/i_e_palette.h"

namespace {

using Core::Enitites::IObject;

constexpr const char* ROOMS[] = {"Front Office", "Jail", "Break Room", "Photo Room", "Garage"};

class BusyStation {
public:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mps-kept-world-bench-" + std::to_string(::getpid()));
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::SceneManager* manager = nullptr;
    std::vector<Core::Systems::InteractiveSystem*> rooms;

    ~BusyStation() { std::filesystem::remove_all(folder); }

    bool Load() {
        std::filesystem::create_directories(folder);
        engine.Prefs().Load(folder / "prefs.json");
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
        for (const char* name : ROOMS) {
            engine::Node* room = engine.ActiveScene().FindRoot(name);
            rooms.push_back(room ? room->GetComponent<Core::Systems::InteractiveSystem>() : nullptr);
            if (!rooms.back()) return false;
        }
        Core::Enitites::IEPalette* palette = manager->palette.Get();
        for (size_t r = 0; r < rooms.size(); ++r) {
            Core::SceneManager::SetScene(rooms[r]);
            backend.RunSeconds(1.0f);
            for (int n = 0; n < (r < 4 ? 2 : 1) && !palette->List().empty(); ++n) Crowd(*rooms[r], *palette);
        }
        backend.RunSeconds(1.0f);
        return palette->List().empty();
    }

private:
    /// Takes the next monster out of the palette into `room`, seats it on a free chair (or
    /// stands it on the floor) and fills its hands with the room's free props.
    void Crowd(Core::Systems::InteractiveSystem& room, Core::Enitites::IEPalette& palette) {
        IObject* monster = palette.List().front().Get();
        palette.TakeOut(monster);
        std::vector<Core::Enitites::IOChair*> chairs;
        room.GetNode()->GetComponentsInChildren(chairs, false);
        bool seated = false;
        for (auto* chair : chairs)
            if (!seated && chair->GetISystem() == &room && chair->OnHandleInteractee(monster)) seated = true;
        if (!seated) monster->OnReleased();
        std::vector<Core::Enitites::Character::IEHand*> hands;
        monster->GetNode()->GetComponentsInChildren(hands, false);
        std::vector<IObject*> props;
        room.GetNode()->GetComponentsInChildren(props, false);
        for (auto* hand : hands)
            for (IObject* prop : props)
                if (!prop->IsStatic() && !prop->Parent() && prop->id != monster->id && prop->OnHandleInteractor(hand)) break;
        backend.RunSeconds(0.5f);
    }
};

BusyStation& Station() {
    static BusyStation station;
    static const bool loaded = station.Load();
    if (!loaded) std::abort();
    return station;
}

GameFlow::KeptWorldData CaptureOf(BusyStation& s) {
    return s.manager->Kept()->Capture(s.rooms, s.manager->palette.Get(), s.manager->currentISystem.Get());
}

void Capture(benchmark::State& state) {
    BusyStation& s = Station();
    size_t objects = 0;
    for (auto _ : state) {
        GameFlow::KeptWorldData data = CaptureOf(s);
        objects = data.objects.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(Capture)->Unit(benchmark::kMillisecond);

void Encode(benchmark::State& state) {
    BusyStation& s = Station();
    const GameFlow::KeptWorldData data = CaptureOf(s);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = GameFlow::KeptWorldFile::Encode(data);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Encode)->Unit(benchmark::kMillisecond);

void Save(benchmark::State& state) {
    BusyStation& s = Station();
    for (auto _ : state) s.manager->KeepWorld();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(GameFlow::KeptWorldFile::PathOf(s.engine)));
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReplaceOnly(benchmark::State& state) {
    BusyStation& s = Station();
    const std::string text = GameFlow::KeptWorldFile::Encode(CaptureOf(s));
    const std::filesystem::path file = s.folder / "replace-only.json";
    for (auto _ : state) benchmark::DoNotOptimize(engine::ReplaceFile(file, text));
}
BENCHMARK(ReplaceOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
