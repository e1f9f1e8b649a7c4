// Building a frame's draw list for a room of sprites: N sprites spread over a 60-unit room
// that the camera sees a third of, at mixed sorting orders and depths, one in four of them
// held under a sorting group of four (the hands' 21, the hats' 50, the glasses' 49), plus
// a small overlay canvas (back button, palette button, a label). Each frame moves every
// eighth sprite a little, so the sort sees a changing scene, and builds the list.
//
// Run with --benchmark_repetitions=10 to read medians; the three sizes (500, 2,000, 8,000)
// show how the cost grows with the room. BuildDrawListSparse is a room of 8,000 nodes of
// which only 500 carry a sprite, the rest plain nodes (anchors, colliders' holders, empty
// state nodes) beside and beneath them, as rooms of props look.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/engine/ui/button.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/drawing/draw_list_builder.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/sorting_group.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/ui/text.h"

namespace {

using engine::Node;
using engine::Vector3;

// A small deterministic generator, so that every run draws the same room.
struct Lcg {
    uint64_t state;
    float Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct Room {
    engine::Engine engine;
    std::vector<Node*> moving;
    size_t visible = 0;

    /// `sprites` nodes with a sprite, and `plain` nodes without, spread evenly among them:
    /// half beneath the sprite just made, half beside it in the room.
    explicit Room(int sprites, int plain = 0) {
        engine.GetResources().RegisterTexture("Sprites/Bench", 100, 150);
        Node* eye = engine.CreateNode("Main Camera");
        eye->SetPosition({0, 0, -50});
        eye->AddComponent<engine::Camera>();
        Node* root = engine.CreateNode("room");
        Lcg random{42};
        const int groupOrders[] = {21, 49, 50};
        Node* group = nullptr;
        for (int i = 0; i < sprites; ++i) {
            Node* parent = root;
            if (i % 4 == 0 && (i / 4) % 4 == 0) {
                // Every fourth block of four sprites is one held unit under a sorting group.
                group = engine.CreateNode("held", root);
                group->SetPosition({random.Range(-30, 30), random.Range(-4, 4), random.Range(-5, 10)});
                group->AddComponent<engine::SortingGroup>()->sortingOrder = groupOrders[(i / 16) % 3];
            }
            if (group && (i / 4) % 4 == 0) parent = group;
            Node* node = engine.CreateNode("sprite", parent);
            node->SetPosition({parent == root ? random.Range(-30, 30) : group->Position().x + random.Range(-1, 1),
                               random.Range(-4, 4), random.Range(-5, 10)});
            node->SetLocalRotation(i % 5 == 0 ? random.Range(-30, 30) : 0.0f);
            auto* sprite = node->AddComponent<engine::SpriteRenderer>();
            sprite->sprite = "Sprites/Bench";
            sprite->sortingOrder = static_cast<int32_t>(random.Range(0, 6));
            sprite->flipX = i % 7 == 0;
            if (i % 8 == 0) moving.push_back(node);
            const int extra = plain * (i + 1) / sprites - plain * i / sprites;
            for (int k = 0; k < extra; ++k) {
                Node* holder = engine.CreateNode("anchor", k % 2 ? root : node);
                holder->SetLocalPosition({random.Range(-1, 1), random.Range(-1, 1), 0});
            }
        }

        auto* canvas = engine.CreateNode("Canvas")->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1920, 1080};
        for (int i = 0; i < 2; ++i) {
            Node* button = engine.CreateNode(i ? "Back" : "Palette", canvas->GetNode());
            auto* rect = button->AddComponent<engine::RectTransform>();
            rect->anchorMin = rect->anchorMax = {static_cast<float>(i), 1};
            rect->sizeDelta = {150, 150};
            button->AddComponent<engine::Image>()->sprite = "Sprites/Bench";
            button->AddComponent<engine::Button>();
        }
        auto* label = engine.CreateNode("Label", canvas->GetNode())->AddComponent<engine::Text>();
        label->text = "<b>Front office</b><br><size=60%>Police station";
    }

    void Move(int frame) {
        const float step = (frame % 2 ? 0.01f : -0.01f);
        for (Node* node : moving) {
            Vector3 p = node->LocalPosition();
            node->SetLocalPosition({p.x + step, p.y, p.z - step});
        }
    }
};

void RunFrames(benchmark::State& state, int sprites, int plain) {
    Room room(sprites, plain);
    engine::DrawListBuilder builder(room.engine);
    const size_t items = builder.Build().items.size();
    if (items < 3) {
        std::fprintf(stderr, "draw list bench: only %zu items drawn\n", items);
        std::exit(1);
    }
    int frame = 0;
    for (auto _ : state) {
        room.Move(frame++);
        const engine::DrawList& list = builder.Build();
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["sprites"] = static_cast<double>(sprites);
    state.counters["plain"] = static_cast<double>(plain);
}

void BM_BuildDrawList(benchmark::State& state) { RunFrames(state, static_cast<int>(state.range(0)), 0); }

void BM_BuildDrawListSparse(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

}  // namespace

BENCHMARK(BM_BuildDrawList)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDrawListSparse)->Args({500, 7500})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
