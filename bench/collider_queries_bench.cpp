// Collider query workloads W1 (hover), W2 (point) and W3 (ray), on the tree index and on the
// linear scan. The layout and query stream are defined in docs/physics.md.
//
// One benchmark iteration is one full run of F frames, back to back. Each frame's queries
// (and the sorting of their hits) are timed on their own; the counters give the mean and
// median milliseconds per frame over every frame run, and per run the total hits, the
// order-sensitive checksum and the sum of hit indices (see ChecksumOf).
//
// Before any benchmark runs, every workload is run once on both indexes; the program stops
// with a message if their hits or checksums differ.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/engine/collider_scan.h"
#include "platform/engine/collider_tree.h"

namespace {

using engine::ColliderScan;
using engine::ColliderTree;
using engine::Rect;
using engine::Vector2;
using Hit = ColliderTree::Hit;

constexpr int FRAMES = 2000;
constexpr int POINTS_PER_FRAME = 10;
constexpr int RAY_HIT_LIMIT = 10;
constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
constexpr double PI = 3.14159265358979323846;

// Park-Miller "minstd": s = s * 48271 mod (2^31 - 1), next = s / (2^31 - 1).
class Minstd {
public:
    explicit Minstd(uint64_t seed) : state(seed) {}
    double Next() {
        state = state * 48271u % 2147483647u;
        return static_cast<double>(state) / 2147483647.0;
    }

private:
    uint64_t state;
};

struct Layout {
    std::vector<ColliderTree::Entry> boxes;  // box i has user id i
};

// Geometry is drawn and combined in double and rounded to float once per coordinate.
Layout MakeLayout(int count) {
    Layout layout;
    Minstd rng(12345);
    for (int i = 0; i < count; ++i) {
        const double w = 0.5 + 2.5 * rng.Next();
        const double h = 0.5 + 2.5 * rng.Next();
        const double cx = w / 2 + (60 - w) * rng.Next();
        const double cy = h / 2 + (10 - h) * rng.Next();
        const double z = rng.Next();
        ColliderTree::Entry e;
        e.bounds = {{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2)},
                    {static_cast<float>(cx + w / 2), static_cast<float>(cy + h / 2)}};
        e.z = static_cast<float>(z);
        e.userId = i;
        e.layerBits = 1u;
        layout.boxes.push_back(e);
    }
    return layout;
}

const Layout& LayoutOf(int count) {
    static std::map<int, Layout> layouts;
    auto it = layouts.find(count);
    if (it == layouts.end()) it = layouts.emplace(count, MakeLayout(count)).first;
    return it->second;
}

// The query stream: per frame the hover box and ten points (their y depends on the workload).
struct Stream {
    std::vector<Rect> hover;            // W1, one per frame
    std::vector<Vector2> roomPoints;    // W2, POINTS_PER_FRAME per frame
    std::vector<Vector2> rayOrigins;    // W3, POINTS_PER_FRAME per frame
};

const Stream& TheStream() {
    static const Stream stream = [] {
        Stream s;
        Minstd rng(777);
        for (int f = 0; f < FRAMES; ++f) {
            const double t = static_cast<double>(f) / (FRAMES - 1);
            const Vector2 c{static_cast<float>(0.5 + 59 * t),
                            static_cast<float>(5 + 4 * std::sin(6 * PI * t))};
            s.hover.push_back(Rect::FromCenter(c, {1, 1}));
            for (int k = 0; k < POINTS_PER_FRAME; ++k) {
                const double rx = rng.Next();
                const double ry = rng.Next();
                s.roomPoints.push_back({static_cast<float>(60 * rx), static_cast<float>(10 * ry)});
                s.rayOrigins.push_back(
                    {static_cast<float>(60 * rx), static_cast<float>(10.5 + 1.5 * ry)});
            }
        }
        return s;
    }();
    return stream;
}

enum class Workload { Hover, Point, Ray };

struct Totals {
    uint64_t hits = 0;
    // Sum over every result of (box index) x (position in that result, counting from 1).
    uint64_t checksum = 0;
    // Sum of the box indices of every hit; checksum - indexSum is the same checksum with
    // positions counted from 0.
    uint64_t indexSum = 0;

    bool operator==(const Totals&) const = default;
};

void ChecksumOf(const Hit* hits, int count, Totals& totals) {
    for (int k = 0; k < count; ++k) {
        const uint64_t index = static_cast<uint64_t>(hits[k].userId);
        totals.hits += 1;
        totals.checksum += index * static_cast<uint64_t>(k + 1);
        totals.indexSum += index;
    }
}

// Runs the workload's F frames on one index, timing each frame; frame times go to `frameMs`
// when it is given. Result buffers are sized before the first frame, so frames allocate
// nothing once the index's own scratch has grown.
template <typename Index>
class Runner {
public:
    Runner(Workload workload, int boxCount) : workload(workload) {
        for (const ColliderTree::Entry& e : LayoutOf(boxCount).boxes) index.Insert(e);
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
            const auto start = std::chrono::steady_clock::now();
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
            const auto end = std::chrono::steady_clock::now();
            if (frameMs) {
                frameMs->push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
            switch (workload) {
                case Workload::Hover: ChecksumOf(overlapBuffer.data(), overlapCount, totals); break;
                case Workload::Point:
                    for (const std::vector<Hit>& r : pointResults) {
                        ChecksumOf(r.data(), static_cast<int>(r.size()), totals);
                    }
                    break;
                case Workload::Ray:
                    for (int k = 0; k < POINTS_PER_FRAME; ++k) {
                        ChecksumOf(rayBuffers.data() + k * RAY_HIT_LIMIT, rayCounts[k], totals);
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
    runner.Run(nullptr);  // warm-up: grows the scratch storage, touches the caches
    std::vector<double> frameMs;
    Totals totals;
    for (auto _ : state) {
        totals = runner.Run(&frameMs);
    }
    if (frameMs.empty()) return;
    double sum = 0;
    for (double ms : frameMs) sum += ms;
    const auto middle = frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2);
    std::nth_element(frameMs.begin(), middle, frameMs.end());
    double median = *middle;
    if (frameMs.size() % 2 == 0) {
        median = (median + *std::max_element(frameMs.begin(), middle)) / 2;
    }
    state.counters["ms_per_frame_mean"] = sum / static_cast<double>(frameMs.size());
    state.counters["ms_per_frame_median"] = median;
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["hits"] = static_cast<double>(totals.hits);
    state.counters["checksum"] = static_cast<double>(totals.checksum);
    state.counters["index_sum"] = static_cast<double>(totals.indexSum);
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

// --- Engine variant: TO BE WRITTEN once box colliders on scene nodes exist ------------------
//
// BM_W1_Engine (N = 200, 5000, 10000), BM_W2_Engine, BM_W3_Engine: the same layout as box
// colliders on scene nodes (box i on node i, its z from the node, layer mask filtering, hits
// into the caller's buffer through the engine's 2D physics queries), the same query stream
// and the same Totals; their checksums must equal the raw ones above (check them in
// VerifySameAnswers). Not written yet: scene nodes have no box colliders so far.

// -------------------------------------------------------------------------------------------

struct Check {
    const char* name;
    Workload workload;
    int boxCount;
};

void VerifySameAnswers() {
    const Check checks[] = {
        {"W1 hover N=200", Workload::Hover, 200},  {"W1 hover N=5000", Workload::Hover, 5000},
        {"W1 hover N=10000", Workload::Hover, 10000}, {"W2 point N=10000", Workload::Point, 10000},
        {"W3 ray N=10000", Workload::Ray, 10000},
    };
    std::printf("%-18s %12s %16s %14s\n", "workload", "hits", "checksum", "index_sum");
    for (const Check& c : checks) {
        const Totals tree = Runner<ColliderTree>(c.workload, c.boxCount).Run(nullptr);
        const Totals scan = Runner<ColliderScan>(c.workload, c.boxCount).Run(nullptr);
        if (!(tree == scan)) {
            std::fprintf(stderr,
                         "%s: tree and scan disagree: tree hits %llu checksum %llu, scan hits %llu "
                         "checksum %llu\n",
                         c.name, static_cast<unsigned long long>(tree.hits),
                         static_cast<unsigned long long>(tree.checksum),
                         static_cast<unsigned long long>(scan.hits),
                         static_cast<unsigned long long>(scan.checksum));
            std::abort();
        }
        std::printf("%-18s %12llu %16llu %14llu   (tree = scan)\n", c.name,
                    static_cast<unsigned long long>(tree.hits),
                    static_cast<unsigned long long>(tree.checksum),
                    static_cast<unsigned long long>(tree.indexSum));
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    VerifySameAnswers();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
