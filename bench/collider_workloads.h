#pragma once

// The collider query workloads W1 (hover), W2 (point) and W3 (ray) that both collider
// benchmark programs run: the box layout, the query stream, the totals and checksum that let
// two implementations be set side by side, and the per-frame figures each benchmark reports.
// The workloads themselves are described in docs/physics.md.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/engine/physics/collider_tree.h"
#include "platform/engine/core/math.h"

namespace bench_workloads {

/// Frames in one run of a workload.
constexpr int FRAMES = 2000;
/// Points (W2) and ray origins (W3) per frame.
constexpr int POINTS_PER_FRAME = 10;
/// W3 keeps the first this many boxes each ray hits.
constexpr int RAY_HIT_LIMIT = 10;
/// A layer mask that sees every layer.
constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
constexpr double PI = 3.14159265358979323846;

/// Park-Miller "minstd": s = s * 48271 mod (2^31 - 1), next = s / (2^31 - 1).
class Minstd {
public:
    explicit Minstd(uint64_t seed) : state(seed) {}

    /// The next draw, in (0, 1).
    double Next() {
        state = state * 48271u % 2147483647u;
        return static_cast<double>(state) / 2147483647.0;
    }

private:
    uint64_t state;
};

/// One static box of the layout.
struct Box {
    /// World-space box.
    engine::Rect bounds;
    /// Depth; smaller is nearer the camera.
    float z = 0.0f;
};

/// The first `count` boxes of the layout, box i the i-th drawn. Geometry is drawn and combined
/// in double and rounded to float once per coordinate.
inline std::vector<Box> MakeLayout(int count) {
    std::vector<Box> boxes;
    boxes.reserve(static_cast<size_t>(count));
    Minstd rng(12345);
    for (int i = 0; i < count; ++i) {
        const double w = 0.5 + 2.5 * rng.Next();
        const double h = 0.5 + 2.5 * rng.Next();
        const double cx = w / 2 + (60 - w) * rng.Next();
        const double cy = h / 2 + (10 - h) * rng.Next();
        const double z = rng.Next();
        boxes.push_back({{{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2)},
                          {static_cast<float>(cx + w / 2), static_cast<float>(cy + h / 2)}},
                         static_cast<float>(z)});
    }
    return boxes;
}

/// The query stream: per frame the hover box and ten points (their y depends on the workload).
struct Stream {
    /// W1, one per frame.
    std::vector<engine::Rect> hover;
    /// W2, POINTS_PER_FRAME per frame.
    std::vector<engine::Vector2> roomPoints;
    /// W3, POINTS_PER_FRAME per frame.
    std::vector<engine::Vector2> rayOrigins;
};

/// The one query stream every run uses, drawn on first use.
inline const Stream& TheStream() {
    static const Stream stream = [] {
        Stream s;
        Minstd rng(777);
        for (int f = 0; f < FRAMES; ++f) {
            const double t = static_cast<double>(f) / (FRAMES - 1);
            const engine::Vector2 c{static_cast<float>(0.5 + 59 * t),
                                    static_cast<float>(5 + 4 * std::sin(6 * PI * t))};
            s.hover.push_back(engine::Rect::FromCenter(c, {1, 1}));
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

/// One workload at one box count, as the start-up checks run it.
struct Check {
    const char* name;
    Workload workload;
    int boxCount;
};

/// Every workload the benchmarks run, in the order the start-up checks print them.
inline constexpr Check CHECKS[] = {
    {"W1 hover N=200", Workload::Hover, 200},     {"W1 hover N=5000", Workload::Hover, 5000},
    {"W1 hover N=10000", Workload::Hover, 10000}, {"W2 point N=10000", Workload::Point, 10000},
    {"W3 ray N=10000", Workload::Ray, 10000},
};

/// What a run's hits add up to.
struct Totals {
    /// Number of hits over every result.
    uint64_t hits = 0;
    /// Sum over every result of (box index) x (position in that result, counting from 1).
    uint64_t checksum = 0;
    /// Sum of the box indices of every hit; checksum - indexSum is the same checksum with
    /// positions counted from 0.
    uint64_t indexSum = 0;

    bool operator==(const Totals&) const = default;
};

/// Counts one hit: box `index` at `position` (from 0) in its result.
inline void Count(uint64_t index, int position, Totals& totals) {
    totals.hits += 1;
    totals.checksum += index * static_cast<uint64_t>(position + 1);
    totals.indexSum += index;
}

/// Counts a result of `count` index hits whose user ids are box indices.
inline void CountHits(const engine::ColliderTree::Hit* hits, int count, Totals& totals) {
    for (int k = 0; k < count; ++k) Count(static_cast<uint64_t>(hits[k].userId), k, totals);
}

/// Times one frame's queries: started on construction, its milliseconds appended to
/// `frameMs` (when given) by Stop().
class FrameTimer {
public:
    explicit FrameTimer(std::vector<double>* frameMs)
        : frameMs(frameMs), start(std::chrono::steady_clock::now()) {}

    void Stop() {
        const auto end = std::chrono::steady_clock::now();
        if (frameMs) frameMs->push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }

private:
    std::vector<double>* frameMs;
    std::chrono::steady_clock::time_point start;
};

/// Runs `runner` (anything with `Totals Run(std::vector<double>* frameMs)`) once untimed, then
/// once per benchmark iteration, and reports the mean and median milliseconds per frame over
/// every frame run and the last run's totals.
template <typename Runner>
void Measure(benchmark::State& state, Runner& runner) {
    runner.Run(nullptr);  // warm-up: grows the scratch storage, touches the caches
    std::vector<double> frameMs;
    Totals totals;
    for (auto _ : state) totals = runner.Run(&frameMs);
    if (frameMs.empty()) return;
    double sum = 0;
    for (double ms : frameMs) sum += ms;
    const auto middle = frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2);
    std::nth_element(frameMs.begin(), middle, frameMs.end());
    double median = *middle;
    if (frameMs.size() % 2 == 0) median = (median + *std::max_element(frameMs.begin(), middle)) / 2;
    state.counters["ms_per_frame_mean"] = sum / static_cast<double>(frameMs.size());
    state.counters["ms_per_frame_median"] = median;
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["hits"] = static_cast<double>(totals.hits);
    state.counters["checksum"] = static_cast<double>(totals.checksum);
    state.counters["index_sum"] = static_cast<double>(totals.indexSum);
}

/// Stops the program with a message when two runs of the check `name` disagree; `aName` and
/// `bName` say what ran them.
inline void StopIfDifferent(const char* name, const char* aName, const Totals& a,
                            const char* bName, const Totals& b) {
    if (a == b) return;
    std::fprintf(stderr, "%s: %s and %s disagree: %s hits %llu checksum %llu, %s hits %llu checksum %llu\n",
                 name, aName, bName, aName, static_cast<unsigned long long>(a.hits),
                 static_cast<unsigned long long>(a.checksum), bName,
                 static_cast<unsigned long long>(b.hits), static_cast<unsigned long long>(b.checksum));
    std::abort();
}

/// Prints the start of a check's row: its name, hits, checksum and index sum.
inline void PrintTotals(const char* name, const Totals& totals) {
    std::printf("%-18s %12llu %16llu %14llu", name, static_cast<unsigned long long>(totals.hits),
                static_cast<unsigned long long>(totals.checksum),
                static_cast<unsigned long long>(totals.indexSum));
}

/// A benchmark program's main: reads the benchmark flags, runs `verify` (the start-up checks,
/// which stop the program when answers differ), then the benchmarks the flags select.
inline int RunProgram(int argc, char** argv, void (*verify)()) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    verify();
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_workloads
