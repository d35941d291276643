/*
 * A linear congruential generator: each draw replaces the seed, and ranges and fractions are
 * scaled from that draw. Equal seeds therefore give equal sequences.
 */
#include "framework/core/qel_random.h"

#include <cstdlib>
#include <ctime>

namespace qel {
namespace {

constexpr int32_t Modulus = 233280;

constexpr int32_t Wrap(int64_t number) {
    return static_cast<int32_t>(number);
}

int32_t Step(int64_t seed) {
    // Seed 1 gives 58,598 and then 127,215. Seeds near the modulus push the product past 32 bits,
    // and abs brings a negative remainder back into range.
    return std::abs(Wrap(seed * 9301 + 49297) % Modulus);
}

int32_t LocalSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Wrap(now + local.tm_gmtoff);
}

}  // namespace

QelRandom::QelRandom() : _randomSeed(Step(LocalSeconds())) {}

QelRandom::QelRandom(int32_t seed0) : _randomSeed(Step(std::abs(int64_t{seed0}))) {}

int32_t QelRandom::Next() {
    return _randomSeed = Step(_randomSeed);
}

int32_t QelRandom::Next(int32_t maxNum) {
    return Next(1, maxNum);
}

int32_t QelRandom::Next(int32_t minNum, int32_t maxNum) {
    const int64_t count = int64_t{maxNum} - minNum + 1;
    // For 1 to 6, a draw of 127,215 gives 763,290 / 233,280 = 3, so the result is 4. Up to 9,205
    // values the product cannot wrap.
    return Wrap(int64_t{minNum} + Wrap(Next() * count) / Modulus);
}

double QelRandom::Sample() {
    return static_cast<double>(Next()) / Modulus;
}

}  // namespace qel
