// Collider query workloads W1 (hover), W2 (point) and W3 (ray), on the tree index and on the
// linear scan. The layout and query stream are in collider_workloads.h (see docs/physics.md).
//
// One benchmark iteration is one full run of F frames, back to back. Each frame's queries
// (and the sorting of their hits) are timed on their own; the counters give the mean and
// median milliseconds per frame over every frame run, and per run the total hits, the
// order-sensitive checksum and the sum of hit indices (see Totals in collider_workloads.h).
//
// Before any benchmark runs, every workload is run once on both indexes; the program stops
// with a message if their hits or checksums differ.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "bench/collider_workloads.h"
#include "platform/engine/physics/collider_scan.h"
#include "platform/engine/physics/collider_tree.h"

namespace {

using namespace bench_workloads;
using engine::ColliderScan;
using engine::ColliderTree;
using engine::Vector2;
using Hit = ColliderTree::Hit;

// The layout as index entries: box i has user id i, on layer bit 1.
const std::vector<ColliderTree::Entry>& EntriesOf(int count) {
    static std::map<int, std::vector<ColliderTree::Entry>> layouts;
    auto it = layouts.find(count);
    if (it == layouts.end()) {
        std::vector<ColliderTree::Entry> entries;
        const std::vector<Box> boxes = MakeLayout(count);
        for (size_t i = 0; i < boxes.size(); ++i) {
            ColliderTree::Entry e;
            e.bounds = boxes[i].bounds;
            e.z = boxes[i].z;
            e.userId = static_cast<int32_t>(i);
            e.layerBits = 1u;
            entries.push_back(e);
        }
        it = layouts.emplace(count, std::move(entries)).first;
    }
    return it->second;
}

// Runs the workload's F frames on one index, timing each frame; frame times go to `frameMs`
// when it is given. Result buffers are sized before the first frame, so frames allocate
// nothing once the index's own scratch has grown.
template <typename Index>
class Runner {
public:
    Runner(Workload workload, int boxCount) : workload(workload) {
        for (const ColliderTree::Entry& e : EntriesOf(boxCount)) index.Insert(e);
        overlapBuffer.resize(static_cast<size_t>(boxCount));
        pointResults.resize(POINTS_PER_FRAME);
        for (std::vector<Hit>& r : pointResults) r.reserve(static_cast<size_t>(boxCount));
        rayBuffers.resize(POINTS_PER_FRAME * RAY_HIT_LIMIT);
    }

    Totals Run(std::vector<double>* frameMs) {
        const Stream& stream = TheStream();
        Totals totals;
        int rayCounts[POINTS_PER_FRAME];
        for (int f = 0; f < FRAMES; ++f) {
            FrameTimer timer(frameMs);
            int overlapCount = 0;
            switch (workload) {
                case Workload::Hover:
                    overlapCount = index.QueryOverlap(stream.hover[f], ALL_LAYERS, -1,
                                                      overlapBuffer.data(),
                                                      static_cast<int>(overlapBuffer.size()));
                    break;
                case Workload::Point:
                    for (int k = 0; k < POINTS_PER_FRAME; ++k) {
                        index.QueryPoint(stream.roomPoints[f * POINTS_PER_FRAME + k], ALL_LAYERS,
                                         pointResults[k]);
                    }
                    break;
                case Workload::Ray:
                    for (int k = 0; k < POINTS_PER_FRAME; ++k) {
                        const Vector2 o = stream.rayOrigins[f * POINTS_PER_FRAME + k];
                        rayCounts[k] = index.RayCast(o, {0, -1}, o.y + 0.5f, ALL_LAYERS,
                                                     rayBuffers.data() + k * RAY_HIT_LIMIT,
                                                     RAY_HIT_LIMIT);
                    }
                    break;
            }
            timer.Stop();
            switch (workload) {
                case Workload::Hover: CountHits(overlapBuffer.data(), overlapCount, totals); break;
                case Workload::Point:
                    for (const std::vector<Hit>& r : pointResults) {
                        CountHits(r.data(), static_cast<int>(r.size()), totals);
                    }
                    break;
                case Workload::Ray:
                    for (int k = 0; k < POINTS_PER_FRAME; ++k) {
                        CountHits(rayBuffers.data() + k * RAY_HIT_LIMIT, rayCounts[k], totals);
                    }
                    break;
            }
        }
        return totals;
    }

private:
    Workload workload;
    Index index;
    std::vector<Hit> overlapBuffer;
    std::vector<std::vector<Hit>> pointResults;
    std::vector<Hit> rayBuffers;
};

template <typename Index>
void RunWorkload(benchmark::State& state, Workload workload, int boxCount) {
    Runner<Index> runner(workload, boxCount);
    Measure(state, runner);
}

// --- Raw index: ColliderTree against the linear scan ----------------------------------------

void BM_W1_Tree(benchmark::State& s) { RunWorkload<ColliderTree>(s, Workload::Hover, static_cast<int>(s.range(0))); }
void BM_W1_Scan(benchmark::State& s) { RunWorkload<ColliderScan>(s, Workload::Hover, static_cast<int>(s.range(0))); }
void BM_W2_Tree(benchmark::State& s) { RunWorkload<ColliderTree>(s, Workload::Point, 10000); }
void BM_W2_Scan(benchmark::State& s) { RunWorkload<ColliderScan>(s, Workload::Point, 10000); }
void BM_W3_Tree(benchmark::State& s) { RunWorkload<ColliderTree>(s, Workload::Ray, 10000); }
void BM_W3_Scan(benchmark::State& s) { RunWorkload<ColliderScan>(s, Workload::Ray, 10000); }

BENCHMARK(BM_W1_Tree)->Arg(200)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_W1_Scan)->Arg(200)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_W2_Tree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_W2_Scan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_W3_Tree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_W3_Scan)->Unit(benchmark::kMillisecond);

// The same workloads through box colliders on scene nodes are collider_queries_engine_bench.

void VerifySameAnswers() {
    std::printf("%-18s %12s %16s %14s\n", "workload", "hits", "checksum", "index_sum");
    for (const Check& c : CHECKS) {
        const Totals tree = Runner<ColliderTree>(c.workload, c.boxCount).Run(nullptr);
        const Totals scan = Runner<ColliderScan>(c.workload, c.boxCount).Run(nullptr);
        StopIfDifferent(c.name, "tree", tree, "scan", scan);
        PrintTotals(c.name, tree);
        std::printf("   (tree = scan)\n");
    }
}

}  // namespace

int main(int argc, char** argv) { return RunProgram(argc, argv, VerifySameAnswers); }
