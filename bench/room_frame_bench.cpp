// The cost of whole frames of a room, through the engine as the game runs them: the
// room's pointer handling, every object's per-frame update, the scrolling view, the camera,
// then the frame tasks.
//
// A room 60 units wide holds N simple props scattered over its floor, on shelves, and in
// the air, each a BoxCollider with its touch collider, registered in the room. After the
// props have come to rest:
//
// - Drag: one finger holds a prop and sweeps back and forth across the screen, moving every
//   frame, so that the held prop follows, searches for a hover target under it every frame
//   and scrolls the room near the screen's edges.
// - Idle: nothing touches the room.
//
// One benchmark iteration is one whole frame as a backend runs it (PointerMove, then the
// headless backend's frame: Engine::Step, the voices, the draw list); results are the
// medians of repetitions, in milliseconds per frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "framework/entities/i_object.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"
#include "platform/headless/headless_backend.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/ground/i_e_main_ground.h"
#include "world/props/i_o_simple.h"

namespace {

constexpr float ROOM_WIDTH = 60.0f;
constexpr float STEP = 1.0f / 60.0f;

/// A room of `props` simple props, live and settled.
class BenchRoom {
public:
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, STEP};
    Core::Systems::InteractiveSystem* room = nullptr;

    explicit BenchRoom(int props) {
        engine.SetScreenSize({1920, 1080});
        std::unique_ptr<engine::Node> detached = engine.CreateDetachedNode("Room");
        engine::Node* roomNode = detached.get();
        roomNode->AddComponent<engine::BoxCollider>()->SetSize({ROOM_WIDTH, 10});
        engine::Node* camNode = engine.CreateNode("Camera", roomNode);
        camNode->SetLocalPosition({0, 0, -50});
        camNode->AddComponent<engine::Camera>();
        engine::Node* floorNode = engine.CreateNode("Main Ground", roomNode);
        floorNode->SetLocalPosition({0, -3.5f, 0});
        floorNode->AddComponent<engine::BoxCollider>()->SetSize({ROOM_WIDTH, 3});
        auto* ground = floorNode->AddComponent<Restaurant::IEMainGround>();
        ground->width = ROOM_WIDTH;
        ground->height = 3;
        ground->depth = 10;
        for (int i = 0; i < 8; ++i) {
            engine::Node* shelf = engine.CreateNode("Shelf", roomNode);
            shelf->SetLocalPosition({-26.0f + 7.0f * i, 1.5f, 4});
            shelf->AddComponent<engine::BoxCollider>()->SetSize({3, 0.2f});
            shelf->AddComponent<Core::Enitites::IEGroundSurface>();
        }
        room = roomNode->AddComponent<Core::Systems::InteractiveSystem>();
        room->mainGround = ground;

        engine::Random& random = engine.GetRandom();
        random.Seed(7);
        for (int i = 0; i < props; ++i) {
            engine::Node* node = engine.CreateNode("Prop", roomNode);
            float x = random.Range(-ROOM_WIDTH * 0.5f + 0.5f, ROOM_WIDTH * 0.5f - 0.5f);
            // Most stand on the floor; some on or near the shelves' height.
            float y = i % 5 == 0 ? random.Range(1.4f, 1.6f) : random.Range(-4.7f, -2.3f);
            node->SetLocalPosition({x, y, random.Range(-9.0f, 0.0f)});
            node->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f});
            node->AddComponent<Core::Enitites::IOSimple>();
        }
        engine.Adopt(std::move(detached));
        backend.RunSeconds(1.5f);
    }

    engine::Vector2 Screen(engine::Vector2 world) const {
        return room->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }
};

/// Puts a finger on the floor prop nearest the screen's centre; true when the finger holds
/// a prop (with props piled up, that may be one lying in front of the chosen one).
bool PickProp(BenchRoom& bench, engine::Vector2& finger) {
    Core::Enitites::IObject* best = nullptr;
    float bestDistance = 1e9f;
    for (auto& [key, ref] : bench.room->iObjects) {
        Core::Enitites::IObject* object = ref.Get();
        if (!object) continue;
        engine::Vector3 p = object->Position();
        float d = p.x * p.x + (p.y + 3.5f) * (p.y + 3.5f);
        if (d < bestDistance) {
            bestDistance = d;
            best = object;
        }
    }
    if (!best) return false;
    finger = bench.Screen({best->Position().x, (best->Bottom() + best->Top()) * 0.5f});
    bench.backend.PointerDown(0, finger);
    bench.backend.RunFrame();
    Core::Enitites::IObject* held = bench.room->InputSystem()->GetPointerEventListener(0);
    return held && held != bench.room->ScrollingListner() && held->IsSelected();
}

void BM_DragFrame(benchmark::State& state) {
    BenchRoom bench(static_cast<int>(state.range(0)));
    engine::Vector2 finger;
    if (!PickProp(bench, finger)) {
        state.SkipWithError("the finger could not pick a prop");
        return;
    }
    float direction = 1.0f;
    for (auto _ : state) {
        finger.x += direction * 12.0f;
        if (finger.x > 1900 || finger.x < 20) direction = -direction;
        bench.backend.PointerMove(0, finger);
        bench.backend.RunFrame();
    }
    state.counters["props"] = static_cast<double>(bench.room->iObjects.size());
}

void BM_IdleFrame(benchmark::State& state) {
    BenchRoom bench(static_cast<int>(state.range(0)));
    for (auto _ : state) bench.backend.RunFrame();
    state.counters["props"] = static_cast<double>(bench.room->iObjects.size());
}

BENCHMARK(BM_DragFrame)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_IdleFrame)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
