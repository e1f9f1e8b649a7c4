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

#include "bench/play_screen.h"
#include "characters/i_e_hand.h"
#include "framework/entities/i_object.h"
#include "game_flow/kept_world/kept_world.h"
#include "platform/engine/device/atomic_file.h"
#include "world/chairs/i_o_chair.h"

namespace {

using Core::Enitites::IObject;

class BusyStation {
public:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mps-kept-world-bench-" + std::to_string(::getpid()));
    bench::PlayScreen screen;
    std::vector<Core::Systems::InteractiveSystem*> rooms;

    ~BusyStation() { std::filesystem::remove_all(folder); }

    bool Load() {
        std::filesystem::create_directories(folder);
        if (!screen.Load(folder / "prefs.json")) return false;
        for (const std::string& name : bench::RoomNames()) {
            rooms.push_back(screen.Room(name));
            if (!rooms.back()) return false;
        }
        Core::Enitites::IEPalette* palette = screen.palette;
        for (size_t r = 0; r < rooms.size(); ++r) {
            Core::SceneManager::SetScene(rooms[r]);
            screen.backend.RunSeconds(1.0f);
            for (int n = 0; n < (r < 4 ? 2 : 1) && !palette->List().empty(); ++n) Crowd(*rooms[r], *palette);
        }
        screen.backend.RunSeconds(1.0f);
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
        screen.backend.RunSeconds(0.5f);
    }
};

BusyStation& Station() {
    static BusyStation station;
    static const bool loaded = station.Load();
    if (!loaded) std::abort();
    return station;
}

GameFlow::KeptWorldData CaptureOf(BusyStation& s) {
    return s.screen.manager->Kept()->Capture(s.rooms, s.screen.palette, s.screen.Current());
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
    for (auto _ : state) s.screen.manager->KeepWorld();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(GameFlow::KeptWorldFile::PathOf(s.screen.engine)));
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
