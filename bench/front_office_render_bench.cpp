// What the desktop backend costs on the front office, drawn by SDL's software renderer
// (the renderer of screenshots, and the slowest one a window may get):
//
// - SoftwareFrame: one frame's drawing at 1280 x 720: the engine builds the draw list of
//   the room, DrawListRenderer draws it into a surface. Frames per second = 1000 / the
//   median in ms.
// - StartToFirstFrame: from nothing to the end of the first frame that takes input: the
//   engine made, every component type registered, the content roots set, the front office
//   document read and placed, and one frame run (the frame in which a finger's down is
//   handled).
//
// The front office comes from content/ and its art from the build's content folder, as
// the program has them.

#include <benchmark/benchmark.h>

#include "app/app.h"
#include "bench/software_frames.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/headless/headless_backend.h"

namespace {

bool LoadFrontOffice(engine::Engine& engine) {
    app::RegisterComponents();
    engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
    engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
    engine.Screens().SetBuildList({"Scenes/FrontOffice"});
    return static_cast<bool>(engine.Screens().LoadScreen(0));
}

void SoftwareFrame(benchmark::State& state) {
    engine::Engine engine;
    if (!LoadFrontOffice(engine)) {
        state.SkipWithError("the front office did not load");
        return;
    }
    headless::HeadlessBackend backend(engine);
    backend.RunFrames(30);  // the props come to rest
    bench::TimeSoftwareFrames(state, engine);
}

void StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine engine;
        if (!LoadFrontOffice(engine)) {
            state.SkipWithError("the front office did not load");
            return;
        }
        headless::HeadlessBackend backend(engine);
        backend.PointerDown(0, {960, 540});
        backend.RunFrame();
        benchmark::DoNotOptimize(engine.Time().frameCount);
    }
}

}  // namespace

BENCHMARK(SoftwareFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
