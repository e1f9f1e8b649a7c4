// The five furnished rooms of the play screen (the real MainScene: every room loaded, one
// current, the palette of nine monsters), one benchmark argument per room in the manager's
// order: 0 front office, 1 jail, 2 break room, 3 photo room, 4 garage.
//
// - DragInRoom: a monster pulled out of the palette is swept back and forth across the room
//   by one finger, moving every frame. Logic frame only (the pointer queued, then
//   Engine::Step), in milliseconds. Counters: the room's objects, its enabled colliders
//   and its sprites, so the busiest room shows.
// - SoftwareFrameInRoom: one frame's drawing of the room at rest at 1280 x 720 with SDL's
//   software renderer: the engine builds the draw list, DrawListRenderer draws it into a
//   surface. Frames per second = 1000 / the median in ms. Counter: the items drawn.
//
// Results are the medians of repetitions.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/play_screen.h"
#include "bench/software_frames.h"
#include "platform/engine/core/log.h"
#include "platform/engine/drawing/sprite_renderer.h"

namespace {

/// Counts what the current room holds that a frame may touch.
void CountRoom(benchmark::State& state, bench::PlayScreen& screen) {
    Core::Systems::InteractiveSystem* room = screen.Current();
    std::vector<engine::BoxCollider*> colliders;
    room->GetNode()->GetComponentsInChildren(colliders);
    size_t enabled = 0;
    for (const engine::BoxCollider* box : colliders) enabled += box->Enabled() ? 1 : 0;
    std::vector<engine::SpriteRenderer*> sprites;
    room->GetNode()->GetComponentsInChildren(sprites);
    state.counters["objects"] = static_cast<double>(room->iObjects.size());
    state.counters["colliders"] = static_cast<double>(enabled);
    state.counters["sprites"] = static_cast<double>(sprites.size());
}

/// Loads the play screen and makes the room of the benchmark's argument current.
bool EnterRoom(benchmark::State& state, bench::PlayScreen& screen) {
    const std::string& name = bench::RoomNames()[static_cast<size_t>(state.range(0))];
    if (!screen.Load() || !screen.Enter(name)) {
        state.SkipWithError("the play screen did not load with this room");
        return false;
    }
    state.SetLabel(name);
    return true;
}

void DragInRoom(benchmark::State& state) {
    bench::PlayScreen screen;
    if (!EnterRoom(state, screen)) return;
    engine::Vector2 finger;
    if (!screen.PullMonster(finger)) {
        state.SkipWithError("the finger did not pull a monster out of the palette");
        return;
    }
    float direction = 1.0f;
    for (auto _ : state) {
        bench::PlayScreen::Sweep(finger, direction);
        screen.backend.PointerMove(0, finger);
        screen.LogicFrame();
    }
    CountRoom(state, screen);
}

void SoftwareFrameInRoom(benchmark::State& state) {
    bench::PlayScreen screen;
    if (!EnterRoom(state, screen)) return;
    bench::TimeSoftwareFrames(state, screen.engine);
    CountRoom(state, screen);
}

}  // namespace

BENCHMARK(DragInRoom)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SoftwareFrameInRoom)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
