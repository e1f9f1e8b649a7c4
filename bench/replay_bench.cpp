// The cost of a headless replay: N scripted inputs spread evenly over F frames, scheduled
// at once as a recorded session is, then played frame by frame. The engine holds only a
// camera, so what grows with the session is the backend's handling of its pending input:
// each frame takes the inputs due and leaves the rest waiting.
//
// One iteration is the whole replay (scheduling and every frame), in milliseconds. The
// sizes keep ten inputs a frame and grow the session tenfold each time: a cost that grows
// tenfold per step is linear in the session, a hundredfold would be pending inputs x frames.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/headless/headless_backend.h"

namespace {

/// A finger that goes down, moves and lifts within each frame, `perFrame` inputs a frame.
std::vector<headless::ScriptedInput> Session(int64_t inputs, int64_t frames) {
    std::vector<headless::ScriptedInput> script;
    script.reserve(static_cast<size_t>(inputs));
    const int64_t perFrame = inputs / frames;
    for (int64_t i = 0; i < inputs; ++i) {
        headless::ScriptedInput input;
        input.frame = static_cast<int>(1 + i / perFrame);
        const int64_t inFrame = i % perFrame;
        input.pointer.type = inFrame == 0                ? engine::PointerEvent::Type::Down
                             : inFrame == perFrame - 1 ? engine::PointerEvent::Type::Up
                                                       : engine::PointerEvent::Type::Move;
        input.pointer.pointerId = 0;
        input.pointer.screenPosition = {static_cast<float>(inFrame * 10), 540.0f};
        script.push_back(input);
    }
    return script;
}

/// An engine that holds only a camera, and its backend.
struct Player {
    engine::Engine engine;
    headless::HeadlessBackend backend{engine};
    Player() { engine.CreateNode("Main Camera")->AddComponent<engine::Camera>(); }
};

void BM_Replay(benchmark::State& state) {
    const int64_t inputs = state.range(0);
    const int64_t frames = state.range(1);
    const std::vector<headless::ScriptedInput> script = Session(inputs, frames);
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<Player>();
        state.ResumeTiming();

        player->backend.Schedule(script);
        player->backend.RunFrames(static_cast<int>(frames));

        state.PauseTiming();
        if (player->backend.PendingInputCount() != 0) state.SkipWithError("inputs were left over");
        player.reset();
        state.ResumeTiming();
    }
    state.counters["inputs"] = static_cast<double>(inputs);
    state.counters["frames"] = static_cast<double>(frames);
}

BENCHMARK(BM_Replay)
    ->Args({10'000, 1'000})
    ->Args({100'000, 10'000})
    ->Args({1'000'000, 100'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
