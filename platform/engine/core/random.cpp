#include "platform/engine/core/random.h"

#include <cmath>

namespace engine {
namespace {

constexpr uint32_t VALUE_STEPS = (1u << 24) - 1;

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    state[0] = static_cast<uint32_t>(a);
    state[1] = static_cast<uint32_t>(a >> 32);
    state[2] = static_cast<uint32_t>(b);
    state[3] = static_cast<uint32_t>(b >> 32);
    // xoshiro never leaves the all-zero state; it is practically unreachable from splitmix.
    if ((state[0] | state[1] | state[2] | state[3]) == 0) {
        state[0] = 1;
    }
}

uint32_t Random::NextUInt32() {
    const uint32_t result = RotateLeft(state[1] * 5u, 7) * 9u;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 11);
    return result;
}

float Random::Value() {
    // The top 24 bits fit a float mantissa exactly, so every step is representable.
    const uint32_t bits = NextUInt32() >> 8;
    return static_cast<float>(static_cast<double>(bits) / VALUE_STEPS);
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    uint64_t product = static_cast<uint64_t>(NextUInt32()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt32()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) {
        return min;
    }
    const double lo = min < max ? min : max;
    const double hi = min < max ? max : min;
    const double t = Value();
    // Done in double so that wide ranges do not overflow and the ends come out exact.
    double v = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    if (v < lo) {
        v = lo;
    } else if (v > hi) {
        v = hi;
    }
    return static_cast<float>(v);
}

bool Random::Chance(float p) {
    const uint32_t bits = NextUInt32() >> 8;
    // NaN fails this comparison and so never succeeds.
    return static_cast<double>(bits) < static_cast<double>(p) * (1u << 24);
}

}  // namespace engine
