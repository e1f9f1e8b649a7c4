// The cost of a logic frame of the front office full of monsters: the real scene from
// content/, with the seven character templates it lacks placed beside its two monsters
// (nine characters, one of each template) and 100 more props cloned from its own, scattered
// over the floor and the shelves. After everything has come to rest:
//
// - DragCharacter: one finger holds the Purple Monster (in the middle of the view) by its
//   torso and sweeps it back and forth across the screen, moving every frame: the held
//   monster follows, its arms swing
//   with the drag, it searches for a place to land under it every frame, and the room
//   scrolls near the screen's edges. The other monsters swing and blink idly.
// - Idle: nothing touches the room; the monsters swing and blink.
//
// Each runs two ways, by its argument:
// - 0, the logic frame: the pointer queued as the headless backend queues it, then
//   Engine::Step (fixed steps, input, starts, updates, tasks, destruction), nothing else;
// - 1, the whole frame room_frame_bench times: PointerMove, then the headless backend's
//   frame (Engine::Step, the voices, the draw list); no pixels are drawn.
// Results are the medians of repetitions, in milliseconds per frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "characters/i_o_character.h"
#include "framework/entities/i_object.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/content_check.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/document.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"

namespace {

constexpr int EXTRA_PROPS = 100;
const char* const MORE_CHARACTERS[] = {"Dark Pink Monster", "Green Monster", "Jailer Monster", "Purple Monster",
                                       "Red Monster 1",     "Red Monster 2", "Yellow Monster"};
// Authored props of the front office that the extra ones are copied from.
const char* const PROP_MODELS[] = {"Mug", "Red Book", "Stapler", "Pen Cup", "Folder"};

class BenchOffice {
public:
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::Systems::InteractiveSystem* room = nullptr;
    int characters = 0;

    bool Load() {
        engine.SetScreenSize({1920, 1080});
        app::RegisterComponents();
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        engine.Screens().SetBuildList({"Scenes/FrontOffice"});
        if (!engine.Screens().LoadScreen(0)) return false;
        engine::Node* roomNode = engine.ActiveScene().FindRoot("Front Office");
        room = roomNode ? roomNode->GetComponent<Core::Systems::InteractiveSystem>() : nullptr;
        if (!room) return false;
        backend.RunSeconds(0.5f);

        engine::Documents documents(engine);
        std::vector<engine::Node*> added;
        float x = -14.0f;
        for (const char* name : MORE_CHARACTERS) {
            engine::LoadResult made = documents.Instantiate(std::string("Characters/") + name, roomNode);
            if (!made) return false;
            made.node->SetLocalPosition({x, -4.4f, 0});
            added.push_back(made.node);
            x += 4.5f;
        }
        std::vector<engine::Node*> models;
        for (const char* name : PROP_MODELS)
            if (engine::Node* model = roomNode->FindPath(std::string("Props/") + name)) models.push_back(model);
        if (models.empty()) return false;
        engine::Random& random = engine.GetRandom();
        random.Seed(7);
        for (int i = 0; i < EXTRA_PROPS; ++i) {
            engine::Node* copy = documents.Clone(*models[static_cast<size_t>(i) % models.size()], roomNode);
            if (!copy) return false;
            // Most on the floor, a few let go high in front of the wall.
            float y = i % 5 == 0 ? random.Range(1.0f, 3.0f) : random.Range(-4.8f, -2.3f);
            copy->SetLocalPosition({random.Range(-20.0f, 20.0f), y, random.Range(-9.0f, 0.0f)});
            added.push_back(copy);
        }
        backend.RunFrame();
        // Let go once, so that they come to rest as the authored ones did before the first frame.
        for (engine::Node* node : added)
            if (auto* object = node->GetComponent<Core::Enitites::IObject>()) object->OnReleased();
        backend.RunSeconds(2.0f);
        for (auto& [key, ref] : room->iObjects)
            if (dynamic_cast<Core::Enitites::Character::IOCharacter*>(ref.Get())) ++characters;
        return characters == 9;
    }

    engine::Vector2 Screen(engine::Vector2 world) const {
        return room->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }

    /// One frame, the logic only or as the backend runs it whole.
    void Frame(bool whole) {
        if (whole) {
            backend.RunFrame();
            return;
        }
        const float step = backend.Step();
        engine.SetRealtime(engine.Time().time + step);
        engine.Step(step);
    }
};

void DragCharacter(benchmark::State& state) {
    BenchOffice bench;
    if (!bench.Load()) {
        state.SkipWithError("the front office with nine characters did not load");
        return;
    }
    engine::Node* purple = bench.room->GetNode()->FindPath("Purple Monster");
    auto* character = purple ? purple->GetComponent<Core::Enitites::Character::IOCharacter>() : nullptr;
    if (!character) {
        state.SkipWithError("no Purple Monster");
        return;
    }
    engine::Vector2 finger = bench.Screen({character->Position().x, character->Bottom() + 0.7f});
    bench.backend.PointerDown(0, finger);
    bench.backend.RunFrame();
    if (!character->IsSelected()) {
        state.SkipWithError("the finger did not pick the Purple Monster");
        return;
    }
    const bool whole = state.range(0) != 0;
    float direction = 1.0f;
    for (auto _ : state) {
        finger.x += direction * 12.0f;
        if (finger.x > 1900 || finger.x < 20) direction = -direction;
        bench.backend.PointerMove(0, finger);
        bench.Frame(whole);
    }
    state.counters["characters"] = bench.characters;
    state.counters["objects"] = static_cast<double>(bench.room->iObjects.size());
}

void Idle(benchmark::State& state) {
    BenchOffice bench;
    if (!bench.Load()) {
        state.SkipWithError("the front office with nine characters did not load");
        return;
    }
    const bool whole = state.range(0) != 0;
    for (auto _ : state) bench.Frame(whole);
    state.counters["characters"] = bench.characters;
    state.counters["objects"] = static_cast<double>(bench.room->iObjects.size());
}

}  // namespace

BENCHMARK(DragCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Idle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
