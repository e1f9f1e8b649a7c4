// The cost of the play screen: the real MainScene from content/, five rooms loaded and the
// front office current, the palette of nine monsters in it.
//
// - DragCharacter: a monster pulled out of the shown palette is swept back and forth across
//   the front office by one finger, moving every frame (it follows, swings its arms,
//   searches for a place to land; the room scrolls near the edges). Logic frame only: the
//   pointer queued, then Engine::Step.
// - Idle: nothing touches the room; argument 0 with the four other rooms loaded and
//   inactive, 1 with them destroyed, so the two medians show what inactive rooms cost.
// - RoomSwitch: one SetScene between the front office and the jail (argument 0; the logic
//   frame after it runs untimed), or that and the next logic frame (argument 1). Each
//   room has woken once before timing starts, so its authored props are at rest.
// Results are the medians of repetitions, in milliseconds.

#include <benchmark/benchmark.h>

#include "bench/play_screen.h"

namespace {

using BenchPlayScreen = bench::PlayScreen;

void DragCharacter(benchmark::State& state) {
    BenchPlayScreen bench;
    if (!bench.Load()) {
        state.SkipWithError("the play screen did not load with its nine monsters");
        return;
    }
    engine::Vector2 finger;
    if (!bench.PullMonster(finger)) {
        state.SkipWithError("the finger did not pull a monster out of the palette");
        return;
    }
    float direction = 1.0f;
    for (auto _ : state) {
        BenchPlayScreen::Sweep(finger, direction);
        bench.backend.PointerMove(0, finger);
        bench.LogicFrame();
    }
    state.counters["objects"] = static_cast<double>(bench.Current()->iObjects.size());
}

void Idle(benchmark::State& state) {
    BenchPlayScreen bench;
    if (!bench.Load()) {
        state.SkipWithError("the play screen did not load with its nine monsters");
        return;
    }
    if (state.range(0) != 0) {
        for (const char* name : {"Jail", "Break Room", "Photo Room", "Garage"})
            if (auto* room = bench.Room(name)) bench.engine.Destroy(room->GetNode());
        bench.backend.RunFrame();
    }
    for (auto _ : state) bench.LogicFrame();
    state.counters["objects"] = static_cast<double>(bench.Current()->iObjects.size());
}

void RoomSwitch(benchmark::State& state) {
    BenchPlayScreen bench;
    if (!bench.Load()) {
        state.SkipWithError("the play screen did not load with its nine monsters");
        return;
    }
    Core::Systems::InteractiveSystem* rooms[] = {bench.Room("Front Office"), bench.Room("Jail")};
    if (!rooms[0] || !rooms[1]) {
        state.SkipWithError("no front office or jail");
        return;
    }
    for (int i = 0; i < 2; ++i) {
        Core::SceneManager::SetScene(rooms[(i + 1) % 2]);
        bench.backend.RunSeconds(1.0f);
    }
    const bool withFrame = state.range(0) != 0;
    int next = 1;
    for (auto _ : state) {
        Core::SceneManager::SetScene(rooms[next]);
        // The frame after runs either way, so that the switches' half-second mutes end as
        // they do in play rather than piling up.
        if (!withFrame) state.PauseTiming();
        bench.LogicFrame();
        if (!withFrame) state.ResumeTiming();
        next = 1 - next;
    }
}

}  // namespace

BENCHMARK(DragCharacter)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Idle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RoomSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
