// What a playing video costs a frame: a 480x270 MPEG-4 video at 30 frames a second,
// played in frames of 1/60 s, so that every other frame decodes and converts a picture;
// and the cost of opening it (Prepare: probing, the decoder, the first picture).

#include <benchmark/benchmark.h>

#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/video/video_player.h"

#ifndef MPS_BENCH_VIDEO
#error "MPS_BENCH_VIDEO names the video the tests' folder makes; build with the tests"
#endif

namespace {

void BM_PlayingFrame(benchmark::State& state) {
    engine::Engine engine;
    auto* player = engine.CreateNode("screen")->AddComponent<engine::VideoPlayer>();
    player->targetTexture = "Video/Bench";
    player->SetSourceFile(MPS_BENCH_VIDEO);
    if (!player->Prepare()) {
        state.SkipWithError("the benchmark video does not open");
        return;
    }
    player->Play();
    const uint64_t decoded = player->DecodedCount();
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["pictures/frame"] =
        static_cast<double>(player->DecodedCount() - decoded) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMicrosecond);

void BM_Prepare(benchmark::State& state) {
    engine::Engine engine;
    auto* player = engine.CreateNode("screen")->AddComponent<engine::VideoPlayer>();
    player->SetSourceFile(MPS_BENCH_VIDEO);
    for (auto _ : state) {
        if (!player->Prepare()) state.SkipWithError("the benchmark video does not open");
    }
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
