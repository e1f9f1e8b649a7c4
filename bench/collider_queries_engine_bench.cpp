// Collider query workloads W1 (hover), W2 (point) and W3 (ray) made the way the game makes
// them: every box is a BoxCollider on its own scene node under one room root, its depth is
// the node's world z, the queries go through Engine::Physics() with a layer mask, and hits
// land in the caller's buffers. The layout, query stream, per-frame timing and totals are
// those of collider_queries_bench.cpp (the raw index), both from collider_workloads.h, so the
// two programs' checksums can be set side by side and the cost of the engine's layer read off.
//
// W1 moves a 1 x 1 probe collider (the held object) to the frame's hover box before its
// overlap query, as a dragged prop does; that move and the re-fit it causes are timed with
// the query.
//
// Before any benchmark runs, every workload is run once on the engine and once on a bare
// ColliderTree holding the same boxes; the program stops with a message if their hits or
// checksums differ.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/collider_workloads.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/collider_tree.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/physics_2d.h"

namespace {

using namespace bench_workloads;
using engine::BoxCollider;
using engine::ColliderTree;
using engine::RaycastHit;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// Collider geometry for a box from `lo` to `hi` on one axis: the node's coordinate and the
// collider's offset and size. The node stands at one end with the collider reaching to the
// other, the size nudged by an ulp or two, so that the float corners come out as the raw box
// wherever float addition allows; where it does not (an exact sum that always ties), the box
// is an ulp off on that edge.
struct Axis {
    float position, offset, size;
};

Axis FitAxis(float lo, float hi) {
    const float span = hi - lo;
    for (int nudge = 0; nudge <= 4; ++nudge)
        for (int sign = -1; sign <= 1; sign += 2) {
            float s = span;
            for (int i = 0; i < nudge; ++i) s = std::nextafter(s, sign > 0 ? INFINITY : 0.0f);
            const float h = s * 0.5f;
            if (lo + (h - h) == lo && lo + (h + h) == hi) return {lo, h, s};
            if (hi + (-h - h) == lo && hi + (-h + h) == hi) return {hi, -h, s};
        }
    return {lo, span * 0.5f, span};
}

// The scene: one room root, box i on node i under it (see FitAxis for the geometry).
class EngineRunner {
public:
    EngineRunner(Workload workload, int boxCount) : workload(workload), eng(std::make_unique<engine::Engine>()) {
        const int layer = eng->NameToLayer("Layer_8");
        mask = eng->LayerMask({"Layer_8"});
        engine::Node* room = eng->CreateNode("room");
        const std::vector<Box> layout = MakeLayout(boxCount);
        std::vector<BoxCollider*> colliders;
        for (const Box& b : layout) {
            engine::Node* node = eng->CreateNode("box", room);
            node->SetLayer(layer);
            const Axis x = FitAxis(b.bounds.min.x, b.bounds.max.x);
            const Axis y = FitAxis(b.bounds.min.y, b.bounds.max.y);
            node->SetLocalPosition({x.position, y.position, b.z});
            BoxCollider* box = node->AddComponent<BoxCollider>();
            box->SetSize({x.size, y.size});
            box->SetOffset({x.offset, y.offset});
            colliders.push_back(box);
        }
        engine::Node* held = eng->CreateNode("held", room);
        held->SetLayer(layer);
        probe = held->AddComponent<BoxCollider>();
        held->SetLocalPosition({-100, -100, -45});

        // Box index by collider instance id, for the checksums (outside the timed part).
        minId = colliders.front()->GetInstanceID();
        indexOfId.assign(static_cast<size_t>(colliders.back()->GetInstanceID() - minId + 1), -1);
        for (size_t i = 0; i < colliders.size(); ++i)
            indexOfId[static_cast<size_t>(colliders[i]->GetInstanceID() - minId)] = static_cast<int>(i);
        for (size_t i = 0; i < colliders.size(); ++i) {
            const Rect r = colliders[i]->Bounds();
            worldBoxes.push_back({r, colliders[i]->Depth()});
            if (r.min != layout[i].bounds.min || r.max != layout[i].bounds.max) ++boxDrift;
        }

        overlapBuffer.resize(static_cast<size_t>(boxCount));
        pointResults.resize(POINTS_PER_FRAME);
        for (std::vector<BoxCollider*>& r : pointResults) r.reserve(static_cast<size_t>(boxCount));
        rayBuffers.resize(POINTS_PER_FRAME * RAY_HIT_LIMIT);
        eng->Step(0.02f);  // one frame, as the game would have run before the first query
    }

    Totals Run(std::vector<double>* frameMs) {
        const Stream& stream = TheStream();
        engine::Physics2D& physics = eng->Physics();
        Totals totals;
        int overlapCount = 0;
        int rayCounts[POINTS_PER_FRAME];
        for (int f = 0; f < FRAMES; ++f) {
            FrameTimer timer(frameMs);
            switch (workload) {
                case Workload::Hover:
                    probe->GetNode()->SetLocalPosition(Vector3(stream.hover[static_cast<size_t>(f)].Center(), -45.0f));
                    overlapCount = physics.Overlap(*probe, mask, overlapBuffer.data(), static_cast<int>(overlapBuffer.size()));
                    break;
                case Workload::Point:
                    for (int k = 0; k < POINTS_PER_FRAME; ++k)
                        physics.OverlapPointAll(stream.roomPoints[static_cast<size_t>(f * POINTS_PER_FRAME + k)], mask,
                                                pointResults[static_cast<size_t>(k)]);
                    break;
                case Workload::Ray:
                    for (int k = 0; k < POINTS_PER_FRAME; ++k) {
                        const Vector2 o = stream.rayOrigins[static_cast<size_t>(f * POINTS_PER_FRAME + k)];
                        rayCounts[k] = physics.Raycast(o, {0, -1}, o.y + 0.5f, mask, rayBuffers.data() + k * RAY_HIT_LIMIT,
                                                       RAY_HIT_LIMIT);
                    }
                    break;
            }
            timer.Stop();
            switch (workload) {
                case Workload::Hover:
                    for (int i = 0; i < overlapCount; ++i) Count(IndexOf(overlapBuffer[static_cast<size_t>(i)]), i, totals);
                    break;
                case Workload::Point:
                    for (const std::vector<BoxCollider*>& r : pointResults)
                        for (size_t i = 0; i < r.size(); ++i) Count(IndexOf(r[i]), static_cast<int>(i), totals);
                    break;
                case Workload::Ray:
                    for (int k = 0; k < POINTS_PER_FRAME; ++k)
                        for (int i = 0; i < rayCounts[k]; ++i)
                            Count(IndexOf(rayBuffers[static_cast<size_t>(k * RAY_HIT_LIMIT + i)].collider), i, totals);
                    break;
            }
        }
        return totals;
    }

    /// The colliders' world boxes and depths, as the queries see them.
    std::vector<Box> worldBoxes;
    /// Colliders whose world box is not bit for bit the raw box.
    int boxDrift = 0;

private:
    uint64_t IndexOf(const BoxCollider* c) const {
        return static_cast<uint64_t>(indexOfId[static_cast<size_t>(c->GetInstanceID() - minId)]);
    }

    Workload workload;
    std::unique_ptr<engine::Engine> eng;
    uint32_t mask = 0;
    BoxCollider* probe = nullptr;
    engine::InstanceId minId = 0;
    std::vector<int> indexOfId;
    std::vector<BoxCollider*> overlapBuffer;
    std::vector<std::vector<BoxCollider*>> pointResults;
    std::vector<RaycastHit> rayBuffers;
};

// The same workload on a bare ColliderTree holding `layout` (user id = box index).
Totals RawTotals(Workload workload, const std::vector<Box>& layout) {
    const int boxCount = static_cast<int>(layout.size());
    ColliderTree tree;
    for (size_t i = 0; i < layout.size(); ++i) {
        ColliderTree::Entry e;
        e.bounds = layout[i].bounds;
        e.z = layout[i].z;
        e.userId = static_cast<int32_t>(i);
        tree.Insert(e);
    }
    const Stream& stream = TheStream();
    std::vector<ColliderTree::Hit> hits(static_cast<size_t>(boxCount));
    Totals totals;
    for (int f = 0; f < FRAMES; ++f) {
        switch (workload) {
            case Workload::Hover: {
                const int n = tree.QueryOverlap(stream.hover[static_cast<size_t>(f)], ALL_LAYERS, -1, hits.data(), boxCount);
                CountHits(hits.data(), n, totals);
                break;
            }
            case Workload::Point:
                for (int k = 0; k < POINTS_PER_FRAME; ++k) {
                    std::vector<ColliderTree::Hit> out;
                    tree.QueryPoint(stream.roomPoints[static_cast<size_t>(f * POINTS_PER_FRAME + k)], ALL_LAYERS, out);
                    CountHits(out.data(), static_cast<int>(out.size()), totals);
                }
                break;
            case Workload::Ray:
                for (int k = 0; k < POINTS_PER_FRAME; ++k) {
                    const Vector2 o = stream.rayOrigins[static_cast<size_t>(f * POINTS_PER_FRAME + k)];
                    const int n = tree.RayCast(o, {0, -1}, o.y + 0.5f, ALL_LAYERS, hits.data(), RAY_HIT_LIMIT);
                    CountHits(hits.data(), n, totals);
                }
                break;
        }
    }
    return totals;
}

void RunWorkload(benchmark::State& state, Workload workload, int boxCount) {
    EngineRunner runner(workload, boxCount);
    Measure(state, runner);
}

void BM_W1_Engine(benchmark::State& s) { RunWorkload(s, Workload::Hover, static_cast<int>(s.range(0))); }
void BM_W2_Engine(benchmark::State& s) { RunWorkload(s, Workload::Point, 10000); }
void BM_W3_Engine(benchmark::State& s) { RunWorkload(s, Workload::Ray, 10000); }

BENCHMARK(BM_W1_Engine)->Arg(200)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_W2_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_W3_Engine)->Unit(benchmark::kMillisecond);

// The engine must answer exactly like a bare tree holding the colliders' own world boxes;
// that is checked, and the program stops if not. Its totals are also set beside the raw
// layout's (those of collider_queries_bench), which can differ where a box edge is an ulp off.
void VerifySameAnswers() {
    std::printf("%-18s %12s %16s %14s  %s\n", "workload", "hits", "checksum", "index_sum", "raw layout (collider_queries_bench)");
    for (const Check& c : CHECKS) {
        EngineRunner runner(c.workload, c.boxCount);
        const Totals scene = runner.Run(nullptr);
        const Totals same = RawTotals(c.workload, runner.worldBoxes);
        StopIfDifferent(c.name, "engine", scene, "raw index", same);
        const Totals raw = RawTotals(c.workload, MakeLayout(c.boxCount));
        PrintTotals(c.name, scene);
        std::printf("  ");
        if (scene == raw)
            std::printf("same (%d of %d boxes an ulp off)\n", runner.boxDrift, c.boxCount);
        else
            std::printf("hits %llu checksum %llu (%d of %d boxes an ulp off)\n", static_cast<unsigned long long>(raw.hits),
                        static_cast<unsigned long long>(raw.checksum), runner.boxDrift, c.boxCount);
    }
}

}  // namespace

int main(int argc, char** argv) { return RunProgram(argc, argv, VerifySameAnswers); }
