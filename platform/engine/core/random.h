#pragma once

#include <cstdint>

namespace engine {

/// Seedable random numbers that give the same sequence on every platform, compiler and
/// standard library: the generator (xoshiro128**, seeded through splitmix64) and every
/// mapping to a range are written out here rather than taken from <random>, whose
/// distributions differ between libraries.
///
/// Every draw below consumes exactly one 32-bit output, except integer ranges whose size
/// is not a power of two, which occasionally draw again to stay unbiased.
class Random {
public:
    /// Starts the sequence of `seed`.
    explicit Random(uint64_t seed);

    /// Restarts at the beginning of the sequence of `seed`.
    void Seed(uint64_t seed);

    /// The next raw 32 bits.
    uint32_t NextUInt32();

    /// A float in [0, 1], both ends included, on a grid of 2^24 - 1 equal steps.
    float Value();

    /// An integer in [min, maxExclusive); min when maxExclusive <= min.
    int32_t Range(int32_t min, int32_t maxExclusive);

    /// A float in [min, max], both ends included. The bounds may come in either order.
    float Range(float min, float max);

    /// True with probability p: never for p <= 0 (or NaN), always for p >= 1.
    bool Chance(float p);

private:
    uint32_t state[4] = {};
};

}  // namespace engine
