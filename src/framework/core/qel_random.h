#pragma once

#include <cstdint>

namespace qel {

/// The small deterministic generator behind the per-device A/B numbers.
///
/// All its arithmetic wraps around at 32 bits. Devices are sorted into experiments by these very numbers, so
/// widening it would move players between groups.
class QelRandom {
public:
    /// Seeded from the local clock.
    QelRandom();
    explicit QelRandom(int32_t seed0);

    int32_t Next();                                ///< 0 to 233,279.
    int32_t Next(int32_t maxNum);                  ///< 1 to `maxNum`, unless the product wraps.
    int32_t Next(int32_t minNum, int32_t maxNum);  ///< Both ends included, unless the product wraps.
    double Sample();                               ///< From 0 to below 1.
    double NextDouble() { return Sample(); }

private:
    int32_t _randomSeed;
};

}  // namespace qel
