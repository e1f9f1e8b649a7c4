// Loading the play screen from the home screen, as the play button does: the background
// load, the frames it is spread over and the swap, until the play screen's first frame has
// run. Also the home screen's own load, the first step of a cold start.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app.h"
#include "game_flow/game_manager.h"
#include "platform/engine/content_check.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/web/web_request.h"
#include "platform/headless/headless_backend.h"

namespace {

struct Program {
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};

    Program() {
        app::RegisterComponents();
        engine.SetScreenSize({1920, 1080});
        engine.Web().SetReachability(engine::NetworkReachability::NotReachable);
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        engine.Screens().SetBuildList({"Scenes/Home", "Scenes/MainScene", "Scenes/Credits"});
    }
};

void HomeScreenLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        state.ResumeTiming();
        program->engine.Screens().LoadScreen(0);
        program->backend.RunFrame();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(HomeScreenLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

void PlayScreenFromHome(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        program->engine.Screens().LoadScreen(0);
        program->backend.RunFrame();
        state.ResumeTiming();
        Core::GameManager::Instance()->StartGameScene();
        frames = 0;
        while (program->engine.Screens().ActiveScreenName() != "MainScene" && frames < 1000) {
            program->backend.RunFrame();
            ++frames;
        }
        program->backend.RunFrame();  // the play screen's first frame
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(PlayScreenFromHome)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
